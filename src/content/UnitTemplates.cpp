#include "content/UnitTemplates.h"
#include "model/PhysicsLayers.h"

#include <iterator>

#include <glm/common.hpp>

#include "audio/AmbientSounds.h"
#include "audio/GameSounds.h"
#include "audio/PlaySoundsAtInterval.h"
#include "audio/ShotSounds.h"
#include "content/ArmyColours.h"
#include "content/EffectTemplates.h"
#include "content/FigureShapes.h"
#include "content/GoldTemplates.h"
#include "content/SoundClips.h"
#include "content/UnitAccessories.h"
#include "content/UnitClips.h"
#include "content/UnitData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderers.h"
#include "engine/render/SpriteFigure.h"
#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/Arrow.h"
#include "units/Character.h"
#include "units/CharacterFigure.h"
#include "units/ExplodeNearEnemy.h"
#include "units/HitFlash.h"
#include "units/SetAgentRadiusOnAttack.h"
#include "units/ShootEnergyBall.h"
#include "units/UnitColors.h"
#include "units/archer.h"

namespace game {

namespace {

// A figure is about this tall at scale 1.
constexpr float kFigureHeight = 1.8f;
// Figures are drawn larger than their bodies: the battle camera stands far enough back to show
// the whole 4-unit grid, and life-size figures read as specks from there. Only the look grows;
// the agent, collider and ranges keep the body's size.
constexpr float kLookScale = kUnitLookScale;

// Each side wears its army colour (ArmyColours.h); a unit keeps a touch of its kind's own colour
// so kinds still differ within a side.
constexpr float kKindTint = 0.25f;
// The third army (from level 7) fights both: charcoal, which no army colour comes near.
constexpr glm::vec3 kThirdArmyColour{0.2f, 0.2f, 0.22f};

glm::vec3 PlayerColour() {
    return glm::vec3(content::ArmyColour(GameModel::PlayerColor()));
}
glm::vec3 OpponentColour() {
    return glm::vec3(content::ArmyColour(GameModel::EnemyUnitColor));
}
constexpr const char* kSkeletonTemplate = "Units/Skeleton";

// Two soft, dull steps per half second: the loop a running unit plays.
std::shared_ptr<const engine::SoundClip> FootstepsClip() {
    static const std::shared_ptr<const engine::SoundClip> clip = [] {
        using namespace engine::synth;
        Samples steps = Silence(0.5f);
        Samples step = Noise(0.06f, {.attack = 0.002f, .decay = 0.05f, .sustain = 0.f}, 3);
        LowPass(step, 900.f);
        MixInto(steps, step, 0.05f, 0.5f);
        MixInto(steps, step, 0.3f, 0.4f);
        return engine::SoundLibrary::Add(ToClip("Units/Footsteps", std::move(steps)));
    }();
    return clip;
}

engine::Object& Child(engine::Object& parent, const char* name,
                      const glm::vec3& at = glm::vec3(0)) {
    engine::Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

engine::ParticleEffect& AddDust(engine::Object& root, float scale) {
    engine::Object& dust = Child(root, "dust", {0.f, 0.1f, -0.3f * scale});
    auto& fx = dust.AddComponent<engine::ParticleEffect>();
    engine::ParticleSettings s;
    // Shown when the unit runs, and playing from then on.
    s.playOnAwake = true;
    s.rate = 6.f;
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.8f;
    s.speedMin = 0.3f;
    s.speedMax = 0.8f;
    s.sizeMin = 0.2f * scale;
    s.sizeMax = 0.4f * scale;
    s.endSize = 2.f;
    s.colorA = {0.6f, 0.55f, 0.45f, 0.5f};
    s.colorB = {0.5f, 0.45f, 0.4f, 0.4f};
    s.shape = engine::ParticleShape::Sphere;
    s.maxParticles = 16;
    fx.SetSettings(std::move(s));
    return fx;
}

// The nav-mesh agent and the trigger capsule: the body's size, not the drawn one.
engine::NavMeshAgent& AddBody(engine::Object& root, const UnitData& u, float height) {
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetSpeed(u.speed);
    agent.SetRadius(u.radius);
    agent.SetHeight(height);
    agent.SetAcceleration(4.f * u.speed);
    agent.SetAngularSpeed(540.f);
    agent.SetStoppingDistance(std::min(0.5f * u.attackRange, 1.f));

    auto& body = root.AddComponent<engine::CapsuleCollider>();
    body.SetTrigger(true);
    body.SetRadius(u.radius);
    body.SetHeight(std::max(height, 2.f * u.radius));
    body.SetCenter({0.f, u.figureHeight + 0.5f * height, 0.f});
    return agent;
}

// What the rifle's shots hit: the figure as drawn (kLookScale times the body), on the aim layer,
// where it pairs with nothing and plain rays (taps, the ground finders) pass through it.
void AddAimBox(engine::Object& root, const UnitData& u, float height) {
    engine::Object& box = Child(root, "Aim Box");
    box.SetLayer(game::PhysicsLayers::kAimLayer);
    auto& shape = box.AddComponent<engine::CapsuleCollider>();
    shape.SetTrigger(true);
    const float drawnHeight = kLookScale * std::max(height, 2.f * u.radius);
    shape.SetRadius(kLookScale * u.radius);
    shape.SetHeight(drawnHeight);
    shape.SetCenter({0.f, u.figureHeight + 0.5f * drawnHeight, 0.f});
}

struct Figure {
    engine::Object& object;
    engine::ClipPlayer& clips;
    engine::StickFigureRenderer& renderer;
    CharacterFigure& poser;
};

}  // namespace

engine::SpriteFigure UnitPortrait(const UnitData& u) {
    engine::SpriteFigure f;
    f.shape = FigureShapeName(u);
    f.color = engine::Color(glm::mix(PlayerColour(), u.colour, kKindTint), 1.f);
    // Caught mid-attack, so the weapon the clip holds shows.
    if (!u.attackClips.empty()) {
        f.pose = UnitClipLibraryName(u.clips, u.attackClips.front());
        if (const auto* clips = GetUnitData().Clips(u.clips)) {
            for (const ClipData& c : *clips) {
                if (c.name == u.attackClips.front()) {
                    f.poseTime = 0.4f * c.length;
                }
            }
        }
    }
    return f;
}

namespace {

// The figure, its clips and how it is drawn.
Figure AddFigure(engine::Object& root, const UnitData& u) {
    engine::Object& figureObj = Child(root, "Figure", {0.f, u.figureHeight, 0.f});
    auto& clips = figureObj.AddComponent<engine::ClipPlayer>();
    AddUnitClips(clips, u.clips);
    auto& figure = figureObj.AddComponent<engine::StickFigureRenderer>();
    figure.SetShape(FigureShapeName(u));
    figure.SetScale(u.scale * kLookScale);
    figure.SetBodyColor(engine::Color(glm::mix(PlayerColour(), u.colour, kKindTint), 1.f));
    auto& poser = figureObj.AddComponent<CharacterFigure>();
    poser.clipSet = u.clips;
    poser.clips = &clips;
    poser.figure = &figure;
    return {figureObj, clips, figure, poser};
}

// The unit's fighting data from its entry.
Character& AddCharacter(engine::Object& root, const UnitData& u, engine::NavMeshAgent& agent,
                        Figure& figure) {
    auto& c = root.AddComponent<Character>();
    c.UnitType = u.type;
    c.lives = u.lives;
    c.damage = u.damage;
    c.minAttackDistance = u.attackRange;
    c.agent = &agent;
    figure.poser.character = &c;
    c._animation = &figure.clips;
    c._renderers = {engine::Ref<engine::StickFigureRenderer>(&figure.renderer)};
    c._enemyMaterial = engine::Color(glm::mix(OpponentColour(), u.colour, kKindTint), 1.f);
    c._armyMaterial = engine::Color(glm::mix(kThirdArmyColour, u.colour, kKindTint * 0.5f), 1.f);
    auto& colours = root.AddComponent<UnitColors>();
    colours._renderers = {engine::Ref<engine::StickFigureRenderer>(&figure.renderer)};
    colours._kindColor = engine::Color(u.colour, 1.f);
    colours._kindTint = kKindTint;
    auto& flash = root.AddComponent<HitFlash>();
    flash.character = &c;
    flash.figure = &figure.renderer;
    c._attackingAnimNames = u.attackClips;
    c.ATTACKING = u.attackClips.front();
    c._walkingAnimNames = u.runClips;
    c._attackSoundsGroupA = u.attackSound;
    c._attackSoundsPitch = u.attackPitch;
    c._particlesDelay = u.particlesDelay;
    c._useBlood = u.blood;
    c._unitDamageFactors = u.damageFactors;
    switch (u.death) {
        case DeathKind::Ragdoll:
            c._ragdollTemplate = UnitRagdollTemplatePath(u);
            break;
        case DeathKind::Clip:
            c.DEATH = "Death";
            break;
        case DeathKind::Vanish:
            break;
    }
    return c;
}

// The legacy bar, the selection marker, the dust the unit kicks up while it runs and its steps.
void AddMarkersAndSteps(engine::Object& root, const UnitData& u, float height, Character& c) {
    engine::Object& healthObj =
        Child(root, "Health", {0.f, kLookScale * height + u.figureHeight + 0.4f, 0.f});
    Child(healthObj, "Healthbar");
    engine::Object& marker = Child(root, "selected object", {0.f, 0.05f, 0.f});
    auto& ring = marker.AddComponent<engine::MeshRenderer>();
    ring.SetKind(engine::MeshKind::Cylinder);
    ring.SetSize({2.2f * u.radius, 0.02f, 2.2f * u.radius});
    ring.SetSharedMaterial(engine::MakeMaterial(engine::colors::kGreen, "Selection"));
    AddDust(root, u.scale);
    auto& steps = root.AddComponent<engine::SoundSource>();
    steps.SetClip(FootstepsClip());
    steps.SetLoop(true);
    steps.SetVolume(0.3f);
    c._walkAudioSource = &steps;
}

// The flash lights for each shot, and its lighting is the shot's sound: a firearm's own voice, a
// beam's zap. Bows, rockets and flames sound through their attack group instead.
void AddShotSound(engine::Object& flash, const UnitData& u) {
    if (u.projectile == ProjectileKind::Beam) {
        flash.AddComponent<PlayLazerRifleSound>();
    } else if (u.weaponSound >= 0) {
        flash.AddComponent<PlayRifleSound>()._weaponType = static_cast<WeaponTypes>(u.weaponSound);
    }
}

// A flamer's jet burns while it attacks (its attack effect), and roars while it burns.
void AddFlameJet(engine::Object& figureObj, const glm::vec3& at, Character& c) {
    engine::Object& jet = Child(figureObj, "FlameJet", at);
    auto& fx = jet.AddComponent<engine::ParticleEffect>();
    engine::ParticleSettings s;
    s.playOnAwake = false;
    s.rate = 40.f;
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.4f;
    s.speedMin = 8.f;
    s.speedMax = 12.f;
    s.sizeMin = 0.2f;
    s.sizeMax = 0.4f;
    s.endSize = 2.5f;
    s.colorA = {1.f, 0.7f, 0.2f, 0.9f};
    s.colorB = {1.f, 0.35f, 0.05f, 0.8f};
    s.endColor = {0.3f, 0.3f, 0.3f, 0.f};
    s.gravity = {0.f, 1.5f, 0.f};
    s.coneAngle = 8.f;
    s.maxParticles = 40;
    fx.SetSettings(std::move(s));
    fx.SetEmission(false);
    c._particles.emplace_back(&fx);

    RegisterSoundClips();
    auto& roar = jet.AddComponent<engine::SoundSource>();
    roar.SetClip(engine::SoundLibrary::Find(clips::kFlameRoar));
    roar.SetLoop(true);
    roar.SetPlayOnAwake(true);
    roar.SetDistances(35.f, 400.f);
    auto& follow = jet.AddComponent<SoundsWhenParticlesEmitting>();
    follow._particleSystem = &fx;
    follow._audioSource = &roar;
    follow._maxVolume = 0.6f;
}

// Creatures that growl or buzz when they attack also do so now and then on their own.
void AddCalls(engine::Object& root, const UnitData& u) {
    if (u.attackSound >= 0 && (u.attackSound == GameSounds::AttackGroupIndex("Growl") ||
                               u.attackSound == GameSounds::AttackGroupIndex("Buzz"))) {
        root.AddComponent<PlaySoundsAtInterval>()._soundsGroup = u.attackSound;
    }
}

// How far the drawn gun reaches beyond the hand, in figure units.
float BarrelLength(const std::string& gun) {
    if (gun == "Pistol") {
        return 0.22f;
    }
    if (gun == "Bow") {
        return 0.05f;
    }
    if (gun == "Shotgun" || gun == "Launcher") {
        return 0.62f;
    }
    return 0.55f;
}

// A ranged unit's magazine, its firing hand, the flash and the archer that shoots.
void AddFirearm(engine::Object& root, const UnitData& u, Figure& figure, Character& c) {
    c.AmmoMaxCount = u.magazine;
    c.AmmoCurrent = u.magazine;
    c._attackCooldownMax = u.cooldown;
    c._needsReload = u.reloads;
    c._canCrouchAttack = u.crouches;
    if (u.crouches) {
        c.CROUCH_SHOOT = "CrouchShoot";
    }
    c._canThrowGrenade = u.grenades;
    c._alwaysStopsWhenShoots = u.alwaysStops;

    engine::Object& figureObj = figure.object;
    const glm::vec3 hand{0.2f * u.scale, 1.35f * u.scale, 0.5f * u.scale};
    engine::Object& spawner = Child(figureObj, "ArrowSpawner", hand);
    engine::Object& grenadePos = Child(figureObj, "GrenadePos", hand + glm::vec3(0, 0.3f, 0));
    const bool laser = u.projectile == ProjectileKind::Beam;
    engine::Object* flash = root.GetWorld().Instantiate(
        laser ? kLaserFlashTemplate : kMuzzleFlashTemplate, glm::vec3(0.f), glm::quat(1, 0, 0, 0),
        &figureObj.GetTransform());
    if (flash) {
        // The flash is only seen, so it sits at the muzzle of the drawn gun; shots keep the body's
        // hand.
        flash->GetTransform().SetLocalPosition(
            kLookScale * (hand + glm::vec3(0.f, 0.f, BarrelLength(u.gun) * u.scale)));
        AddShotSound(*flash, u);
    }
    auto& weapon = root.AddComponent<archer>();
    weapon.arrow = ProjectileTemplatePath(u.projectile);
    weapon.arrowSpawner = &spawner;
    weapon._grenadePos = &grenadePos;
    weapon._muzzleFlash = flash;
    weapon._animation = &figure.clips;
    weapon._character = &c;
    c._archer = &weapon;
    if (u.projectile == ProjectileKind::Flame) {
        AddFlameJet(figureObj, kLookScale * hand + glm::vec3(0, 0, 0.3f * u.scale), c);
    }
}

// A wizard's skeletons: where they rise, the glow while they do, and the animator whose first
// flags ("Attacking", "Spawning") the summoning reads.
void AddSummoning(engine::Object& root, const UnitData& u, Figure& figure, Character& c) {
    c.wizard = true;
    c.skeleton = kSkeletonTemplate;
    c.skeletonAmount = u.skeletonAmount;
    c.newSkeletonsWaitTime = u.skeletonWait;
    c._skeletonSpawnPos = &Child(root, "SkeletonSpawn", {0.f, 0.f, 2.f});
    engine::Object& glow = Child(root, "SpawnEffect", {0.f, 0.2f, 2.f});
    auto& fx = glow.AddComponent<engine::ParticleEffect>();
    engine::ParticleSettings s;
    s.playOnAwake = false;
    s.rate = 30.f;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.f;
    s.speedMin = 0.5f;
    s.speedMax = 2.f;
    s.sizeMin = 0.1f;
    s.sizeMax = 0.3f;
    s.colorA = {0.5f, 0.4f, 1.f, 1.f};
    s.colorB = {0.8f, 0.6f, 1.f, 1.f};
    s.shape = engine::ParticleShape::Sphere;
    s.radius = 0.8f;
    s.maxParticles = 60;
    fx.SetSettings(std::move(s));
    c.spawnEffect = &fx;
    auto& animator = figure.object.AddComponent<engine::Animator>();
    animator.SetController(UnitAnimatorController(u.clips));
    figure.poser.animator = &animator;
}

// The special abilities a kind may have besides its weapon.
void AddAbilities(engine::Object& root, const UnitData& u, float height,
                  engine::NavMeshAgent& agent, Character& c) {
    if (u.energyBalls) {
        engine::Object& staff = Child(root, "EnergyBallEmitter", {0.f, height + 0.3f, 0.3f});
        staff.AddComponent<ShootEnergyBall>()._character = &c;
    }
    if (u.selfDestruct) {
        auto& bomb = root.AddComponent<ExplodeNearEnemy>();
        bomb._character = &c;
        bomb._explosion = std::string(kExplosionTemplate);
    }
    if (u.role == "miner") {
        AddGoldMinerParts(root, c);
    }
    if (u.attackRadius > 0.f) {
        auto& widen = root.AddComponent<SetAgentRadiusOnAttack>();
        widen._agent = &agent;
        widen._character = &c;
        widen._radiusNormal = u.radius;
        widen._radiusAttack = u.attackRadius;
    }
}

// A unit of one kind: body, figure, fighting data, markers, weapon, summoning and abilities.
void BuildUnit(engine::Object& root, const UnitData& u) {
    root.SetLayer(game::PhysicsLayers::kUnitLayer);
    const float height = kFigureHeight * u.scale;

    engine::NavMeshAgent& agent = AddBody(root, u, height);
    AddAimBox(root, u, height);
    Figure figure = AddFigure(root, u);
    Character& c = AddCharacter(root, u, agent, figure);
    AddMarkersAndSteps(root, u, height, c);
    if (u.ranged) {
        AddFirearm(root, u, figure, c);
    } else {
        // Melee units never reload; their magazine count simply runs down.
        c.AmmoMaxCount = 1;
        c.AmmoCurrent = 1;
    }
    if (u.wizard) {
        AddSummoning(root, u, figure, c);
    }
    AddAbilities(root, u, height, agent, c);
    AddCalls(root, u);
    AddUnitAccessories(root, u, figure.object, figure.renderer, c);
}

struct ProjectileLook {
    ProjectileKind kind;
    const char* path;
    engine::MeshKind mesh;
    glm::vec3 size;
    engine::Color color;
    bool destroyOnHit;
    bool splash;
    std::string_view hitFx;        // on the ground
    std::string_view hitFxUnit;    // on a unit that bleeds
    std::string_view hitFxArmour;  // on a unit that does not bleed, or a base
};

constexpr ProjectileLook kProjectiles[] = {
    {ProjectileKind::Arrow,
     "Projectiles/Arrow",
     engine::MeshKind::Cylinder,
     {0.04f, 0.04f, 0.8f},
     {0.45f, 0.3f, 0.15f, 1.f},
     false,
     false,
     kArrowStuckTemplate,
     kHitBloodTemplate,
     kHitSparksTemplate},
    {ProjectileKind::Bullet,
     "Projectiles/Bullet",
     engine::MeshKind::Capsule,
     {0.05f, 0.05f, 0.3f},
     {1.f, 0.85f, 0.4f, 1.f},
     true,
     false,
     kBulletHitTemplate,
     kHitBloodTemplate,
     kHitSparksTemplate},
    {ProjectileKind::Rocket,
     "Projectiles/Rocket",
     engine::MeshKind::Cylinder,
     {0.12f, 0.12f, 0.6f},
     {0.35f, 0.4f, 0.3f, 1.f},
     true,
     true,
     kExplosionTemplate,
     kExplosionTemplate,
     kExplosionTemplate},
    {ProjectileKind::Beam,
     "Projectiles/Beam",
     engine::MeshKind::Capsule,
     {0.06f, 0.06f, 0.9f},
     {0.3f, 0.9f, 1.f, 1.f},
     true,
     false,
     kHitLaserTemplate,
     kHitLaserTemplate,
     kHitLaserTemplate},
    {ProjectileKind::Flame,
     "Projectiles/Flame",
     engine::MeshKind::Sphere,
     {0.35f, 0.35f, 0.35f},
     {1.f, 0.5f, 0.1f, 0.8f},
     true,
     false,
     kHitFlameTemplate,
     kHitFlameTemplate,
     kHitFlameTemplate},
};

void BuildProjectile(engine::Object& root, const ProjectileLook& look) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1.f);
    body.SetContinuous(true);
    body.SetFreezeRotation(true);
    auto& hit = root.AddComponent<engine::SphereCollider>();
    hit.SetTrigger(true);
    hit.SetRadius(0.15f);
    auto& mesh = root.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(look.mesh);
    mesh.SetSize(look.size);
    mesh.SetSharedMaterial(engine::MakeMaterial(look.color, look.path));
    auto& arrow = root.AddComponent<Arrow>();
    arrow._destroyOnEnemyCollision = look.destroyOnHit;
    arrow._hitFx = std::string(look.hitFx);
    arrow._hitFxUnit = std::string(look.hitFxUnit);
    arrow._hitFxArmour = std::string(look.hitFxArmour);
    if (look.splash) {
        arrow._splashDamage = true;
        arrow._splashDamageRadius = 6.f;
        arrow._splashDamageAmount = 20.f;
    }
}

}  // namespace

std::string ProjectileTemplatePath(ProjectileKind kind) {
    for (const ProjectileLook& p : kProjectiles) {
        if (p.kind == kind) {
            return p.path;
        }
    }
    return {};
}

void RegisterUnitTemplates() {
    RegisterUnitTemplates(GetUnitData());
}

void RegisterUnitTemplates(const UnitDataSet& data) {
    game::PhysicsLayers::Register();
    RegisterUnitClips(data);
    content::RegisterFigureShapes();
    RegisterAccessoryTemplates(data);
    for (const UnitData& u : data.units) {
        // Templates outlive this call; they keep their own copy of the entry.
        engine::RegisterTemplate("Units/" + u.kind,
                                 [u](engine::Object& root) { BuildUnit(root, u); });
    }
    for (const ProjectileLook& p : kProjectiles) {
        engine::RegisterTemplate(p.path, [p](engine::Object& root) { BuildProjectile(root, p); });
    }
}

}  // namespace game
