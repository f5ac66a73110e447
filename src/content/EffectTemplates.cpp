/*
 * Builds the short-lived visuals and battlefield objects that units and weapons put into the
 * world. RegisterEffectTemplates ties each template name to a builder, which is handed a root
 * object and fills it with components and children. Most builders take their particle settings
 * from Burst, adjust them, pass them to AddEffect and end with RemoveAfter, whose delay has to
 * outlast the longest particle. Builders with extra parameters serve several names through small
 * lambdas. The ignore-raycast layer is set object by object, on the root and again on its
 * children.
 */
#include "content/EffectTemplates.h"

#include <string>

#include "audio/AmbientSounds.h"
#include "audio/GameSounds.h"
#include "audio/ShotSounds.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderers.h"
#include "fx/DeactivateAfterTime.h"
#include "model/PhysicsLayers.h"
#include "units/DestroyAfterTime.h"
#include "units/EnergyBall.h"
#include "units/Grenade.h"
#include "units/HealthBarsVisuals.h"
#include "units/HealthLookAt.h"

namespace game {

namespace {

// The new object joins its parent's world, and `at` is relative to the parent. No layer is set
// here, so the builders call NoRaycasts on each child as well as on the root.
engine::Object& Child(engine::Object& parent, const char* name,
                      const glm::vec3& at = glm::vec3(0)) {
    engine::Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// The delay must cover the latest particle, its burst time plus its lifetimeMax, or the effect is
// cut off in mid-air.
void RemoveAfter(engine::Object& root, float seconds) {
    root.AddComponent<DestroyAfterTime>().TimerMax = seconds;
}

// A one-shot burst of `count` particles that plays as soon as the effect exists.
engine::ParticleSettings Burst(int count, const glm::vec4& a, const glm::vec4& b) {
    // With rate 0 and a single burst at time 0, all particles appear at once. maxParticles equals
    // `count`, so a builder that replaces `bursts` has to stay within the count it passed here.
    engine::ParticleSettings s;
    s.duration = 0.2f;
    s.loop = false;
    s.playOnAwake = true;
    s.rate = 0.f;
    s.bursts = {{0.f, count}};
    s.colorA = a;
    s.colorB = b;
    s.shape = engine::ParticleShape::Sphere;
    s.maxParticles = count;
    return s;
}

// Settings come in by value and are moved on, so a builder that passes them with std::move must
// not read them afterwards.
engine::ParticleEffect& AddEffect(engine::Object& o, engine::ParticleSettings s) {
    auto& fx = o.AddComponent<engine::ParticleEffect>();
    fx.SetSettings(std::move(s));
    return fx;
}

// The bang of a blast, heard once when the effect appears.
class ExplosionSound : public engine::Component {
public:
    void OnStart() override {
        // Without a GameSounds instance the blast still shows, only without this sound.
        if (GameSounds* sounds = GameSounds::Instance.Get()) {
            sounds->PlayExplosion();
        }
    }
};

// Effects never stop a ray or a tap.
void NoRaycasts(engine::Object& root) {
    root.SetLayer(engine::Physics::kIgnoreRaycastLayer);
}

void BuildBlood(engine::Object& root) {
    NoRaycasts(root);
    // The last droplets die after 1.2 s, inside the 2 s the root is given below. The end colour
    // has alpha 0, so they fade out instead of vanishing.
    auto s = Burst(40, {0.45f, 0.02f, 0.02f, 1.f}, {0.3f, 0.f, 0.f, 1.f});
    s.lifetimeMin = 0.6f;
    s.lifetimeMax = 1.2f;
    // Sized to the figures, which are drawn at twice their bodies' size.
    s.speedMin = 3.f;
    s.speedMax = 9.f;
    s.sizeMin = 0.3f;
    s.sizeMax = 0.7f;
    s.endSize = 1.4f;
    s.endColor = {0.8f, 0.8f, 0.8f, 0.f};
    s.gravity = {0.f, -9.81f, 0.f};
    s.drag = 0.5f;
    AddEffect(root, std::move(s));
    RemoveAfter(root, 2.f);
}

// A row of segments on a dark plate one border wider all round, so the bar reads on grass and on
// the pavement alike; the unit lifts it over its head and colours it in its side's colours.
void BuildHealthBars(engine::Object& root) {
    NoRaycasts(root);
    auto& bars = root.AddComponent<HealthBarsVisuals>();
    root.AddComponent<HealthLookAt>();
    // One material serves the whole row, so a colour change made through it reaches every segment
    // of this bar.
    auto fill = engine::MakeMaterial({0.55f, 0.75f, 1.f, 1.f}, "HealthSegment");
    constexpr float kWidth = 0.2f;
    constexpr float kGap = 0.035f;
    constexpr float kHeight = 0.38f;
    constexpr float kBorder = 0.08f;
    // Ten segments have nine gaps between them, hence the gap taken off again: 10 * 0.235 - 0.035
    // = 2.315.
    const float rowWidth = kHealthBarSegments * (kWidth + kGap) - kGap;
    // Centre of the first segment, chosen so that the row is centred on the root: -1.1575 + 0.1 =
    // -1.0575, which puts the tenth at -1.0575 + 9 * 0.235 = 1.0575.
    const float left = -0.5f * rowWidth + 0.5f * kWidth;
    // The plate is shifted in z by 0.03, the thickness of both boxes, so plate and segments do not
    // share the same depth and fight for the same pixels.
    engine::Object& plate = Child(root, "Outline", {0.f, 0.f, 0.03f});
    NoRaycasts(plate);
    auto& plateMesh = plate.AddComponent<engine::MeshRenderer>();
    plateMesh.SetKind(engine::MeshKind::Box);
    // One border on either side gives 2.315 + 0.16 = 2.475 wide and 0.38 + 0.16 = 0.54 high.
    plateMesh.SetSize({rowWidth + 2.f * kBorder, kHeight + 2.f * kBorder, 0.03f});
    plateMesh.SetSharedMaterial(engine::MakeMaterial({0.05f, 0.07f, 0.12f, 1.f}, "HealthOutline"));
    plateMesh.SetCastShadows(false);
    bars._outline = plate;
    for (int i = 0; i < kHealthBarSegments; ++i) {
        engine::Object& seg = Child(root, "Segment", {left + i * (kWidth + kGap), 0.f, 0.f});
        NoRaycasts(seg);
        auto& mesh = seg.AddComponent<engine::MeshRenderer>();
        mesh.SetKind(engine::MeshKind::Box);
        mesh.SetSize({kWidth, kHeight, 0.03f});
        mesh.SetSharedMaterial(fill);
        mesh.SetCastShadows(false);
        // Segments are stored in order of rising x, so index 0 is the one at the low-x end.
        bars._healthBars.push_back(seg);
    }
}

void BuildGrenade(engine::Object& root) {
    // This is the one builder here that leaves the layer alone and gives its object a physical
    // body. It also sets no removal timer, so the grenade's end is not decided here.
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1.f);
    body.SetDrag(0.1f);
    body.SetAngularDrag(0.5f);
    // Continuous collision keeps a small, fast body from passing through thin colliders between
    // two physics steps.
    body.SetContinuous(true);
    auto& shape = root.AddComponent<engine::SphereCollider>();
    shape.SetRadius(0.15f);
    shape.SetBounciness(0.35f);
    shape.SetFriction(0.8f);
    auto& mesh = root.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(engine::MeshKind::Sphere);
    // The drawn ball is 0.3 across, twice the collider's 0.15 radius, so change the two together.
    mesh.SetSize(glm::vec3(0.3f));
    mesh.SetSharedMaterial(engine::MakeMaterial({0.25f, 0.3f, 0.15f, 1.f}, "Grenade"));
    root.AddComponent<Grenade>();
}

// Seen from the battle camera, some 80 away: a white-hot flash, a ball of fire and a rising cloud
// of smoke, with its bang.
void BuildExplosion(engine::Object& root, float scale) {
    NoRaycasts(root);
    // `scale` stretches counts, speeds and sizes but not lifetimes, so the removal time at the end
    // fits every scale. Counts are cut to whole numbers: at 1.6 there are 96 fire particles, 25
    // chunks (from 25.6) and 44 smoke puffs (from 44.8).
    auto fire =
        Burst(static_cast<int>(60 * scale), {1.f, 0.9f, 0.4f, 1.f}, {1.f, 0.42f, 0.05f, 1.f});
    fire.lifetimeMin = 0.35f;
    fire.lifetimeMax = 0.8f;
    fire.speedMin = 4.f * scale;
    fire.speedMax = 10.f * scale;
    fire.sizeMin = 1.3f * scale;
    fire.sizeMax = 2.8f * scale;
    fire.endSize = 1.6f;
    fire.endColor = {0.6f, 0.3f, 0.2f, 0.f};
    fire.drag = 2.5f;
    AddEffect(root, std::move(fire));

    engine::Object& flash = Child(root, "Flash", {0.f, 0.8f * scale, 0.f});
    NoRaycasts(flash);
    auto& ball = flash.AddComponent<engine::MeshRenderer>();
    ball.SetKind(engine::MeshKind::Sphere);
    ball.SetSize(glm::vec3(4.f * scale));
    // Made on the first explosion and shared by all later ones of either size, so changing it
    // would change every flash. The lambda lets the emission be set before the reference becomes
    // const.
    static const engine::MaterialRef hot = [] {
        auto m = engine::MakeMaterial({1.f, 0.95f, 0.7f, 1.f}, "ExplosionFlash");
        m->emission = {1.f, 0.85f, 0.5f, 1.f};
        return m;
    }();
    ball.SetSharedMaterial(hot);
    ball.SetCastShadows(false);
    // The flash has its own short timer and goes after 0.1 s, while the rest of the blast plays on
    // under the root's 3 s.
    RemoveAfter(flash, 0.1f);

    // Clods and splinters thrown up and falling back.
    engine::Object& debris = Child(root, "Debris", {0.f, 0.4f * scale, 0.f});
    NoRaycasts(debris);
    auto chunks =
        Burst(static_cast<int>(16 * scale), {0.3f, 0.24f, 0.18f, 1.f}, {0.12f, 0.1f, 0.09f, 1.f});
    chunks.lifetimeMin = 0.8f;
    chunks.lifetimeMax = 1.5f;
    chunks.speedMin = 6.f * scale;
    chunks.speedMax = 14.f * scale;
    chunks.sizeMin = 0.25f * scale;
    chunks.sizeMax = 0.55f * scale;
    chunks.endSize = 0.8f;
    // More than twice normal gravity, so the chunks come down while still visible. At scale 1 and
    // without drag, one thrown straight up at 14 is back after 2 * 14 / 22, about 1.27 s, within
    // the longest life of 1.5 s.
    chunks.gravity = {0.f, -22.f, 0.f};
    // Upward: the cone opens round the object's forward, turned to point up.
    chunks.shape = engine::ParticleShape::Cone;
    chunks.coneAngle = 40.f;
    // A turn of -90 degrees about x carries +z onto +y.
    debris.GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    AddEffect(debris, std::move(chunks));

    engine::Object& smoke = Child(root, "Smoke", {0.f, 0.8f, 0.f});
    NoRaycasts(smoke);
    // The cloud rises once the fireball has shown.
    auto s = Burst(static_cast<int>(28 * scale), {0.42f, 0.4f, 0.38f, 0.75f},
                   {0.62f, 0.6f, 0.56f, 0.6f});
    // Burst's own duration of 0.2 would end just as the delayed burst is due, so it is lengthened
    // along with the new burst time.
    s.duration = 0.5f;
    // The count repeats the expression given to Burst, which also set maxParticles; a larger
    // number here would run into that cap.
    s.bursts = {{0.2f, static_cast<int>(28 * scale)}};
    s.lifetimeMin = 1.4f;
    s.lifetimeMax = 2.6f;
    s.speedMin = 0.8f * scale;
    s.speedMax = 3.f * scale;
    s.sizeMin = 1.5f * scale;
    s.sizeMax = 3.f * scale;
    s.endSize = 2.5f;
    // Positive y makes the smoke climb, and the drag below soon takes away its outward speed.
    s.gravity = {0.f, 1.5f, 0.f};
    s.drag = 1.f;
    AddEffect(smoke, std::move(s));
    root.AddComponent<ExplosionSound>();
    root.AddComponent<PlayExplosionSound>();
    // The last smoke is born at 0.2 s and lives up to 2.6 s, ending at 2.8 s. Longer smoke or a
    // later burst needs a longer time here.
    RemoveAfter(root, 3.f);
}

void BuildEnergyBall(engine::Object& root) {
    NoRaycasts(root);
    // Each ball whooshes off with the wizards' magic.
    root.AddComponent<PlayPlayAttackSoundGroup>()._soundsGroup =
        GameSounds::AttackGroupIndex("Magic");
    auto& mesh = root.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(engine::MeshKind::Sphere);
    mesh.SetSize(glm::vec3(0.45f));
    auto glow = engine::MakeMaterial({0.55f, 0.7f, 1.f, 1.f}, "EnergyBall");
    glow->emission = {0.4f, 0.6f, 1.f, 1.f};
    mesh.SetSharedMaterial(glow);
    mesh.SetCastShadows(false);

    engine::Object& trail = Child(root, "Trail");
    NoRaycasts(trail);
    // Burst is not used because the trail has to flow steadily. At 40 particles a second living at
    // most 0.6 s, about 24 exist at once, below the cap of 40.
    engine::ParticleSettings s;
    s.rate = 40.f;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.6f;
    s.speedMin = 0.1f;
    s.speedMax = 0.5f;
    s.sizeMin = 0.15f;
    s.sizeMax = 0.3f;
    s.endSize = 0.2f;
    s.colorA = {0.5f, 0.7f, 1.f, 0.9f};
    s.colorB = {0.8f, 0.9f, 1.f, 0.7f};
    s.shape = engine::ParticleShape::Sphere;
    s.radius = 0.15f;
    s.maxParticles = 40;
    AddEffect(trail, std::move(s));
    root.AddComponent<EnergyBall>();
}

// Shared by the hit effects. `speed` is the top speed, and the slowest particles get 0.4 of it: 6
// gives 2.4 to 6. `gravity` counts downwards, so a negative value makes the particles rise.
void BuildHit(engine::Object& root, int count, const glm::vec4& a, const glm::vec4& b, float speed,
              float gravity) {
    NoRaycasts(root);
    auto s = Burst(count, a, b);
    s.lifetimeMin = 0.15f;
    s.lifetimeMax = 0.4f;
    s.speedMin = 0.4f * speed;
    s.speedMax = speed;
    s.sizeMin = 0.05f;
    s.sizeMax = 0.15f;
    s.endSize = 0.5f;
    s.gravity = {0.f, -gravity, 0.f};
    AddEffect(root, std::move(s));
    RemoveAfter(root, 1.f);
}

// A bullet's strike on the ground: a few sparks and a low puff of dust.
void BuildBulletHit(engine::Object& root) {
    // BuildHit also sets the root's layer and its 1 s removal. The dust below lives up to 0.9 s,
    // so it just fits under that timer.
    BuildHit(root, 10, {1.f, 0.9f, 0.5f, 1.f}, {1.f, 0.6f, 0.2f, 1.f}, 6.f, 9.81f);
    engine::Object& dust = Child(root, "Dust");
    NoRaycasts(dust);
    auto s = Burst(8, {0.55f, 0.5f, 0.4f, 0.8f}, {0.4f, 0.35f, 0.3f, 0.7f});
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.9f;
    s.speedMin = 0.5f;
    s.speedMax = 1.8f;
    s.sizeMin = 0.3f;
    s.sizeMax = 0.6f;
    s.endSize = 2.f;
    s.gravity = {0.f, 0.5f, 0.f};
    s.drag = 1.5f;
    AddEffect(dust, std::move(s));
}

// An arrow standing in the ground, leaning the way arrows come down; it stays a while.
void BuildArrowStuck(engine::Object& root) {
    NoRaycasts(root);
    engine::Object& shaft = Child(root, "Shaft", {0.f, 0.3f, 0.f});
    NoRaycasts(shaft);
    // The 0.8 long shaft has its centre at 0.3. Tilted by 35 degrees, its half length covers 0.4 *
    // cos 35 = 0.33 in height, so the lower end sits about 0.03 under the ground and the upper end
    // at about 0.63.
    shaft.GetTransform().SetLocalEulerAngles({-35.f, 0.f, 0.f});
    auto& mesh = shaft.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(engine::MeshKind::Cylinder);
    mesh.SetSize({0.06f, 0.8f, 0.06f});
    // One material for all stuck arrows, made with the first of them.
    static const engine::MaterialRef wood =
        engine::MakeMaterial({0.45f, 0.3f, 0.15f, 1.f}, "ArrowStuck");
    mesh.SetSharedMaterial(wood);
    mesh.SetCastShadows(false);
    engine::Object& dust = Child(root, "Dust");
    NoRaycasts(dust);
    auto s = Burst(6, {0.55f, 0.5f, 0.4f, 0.7f}, {0.45f, 0.4f, 0.35f, 0.6f});
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.6f;
    s.speedMin = 0.3f;
    s.speedMax = 1.2f;
    s.sizeMin = 0.15f;
    s.sizeMax = 0.3f;
    s.endSize = 1.5f;
    AddEffect(dust, std::move(s));
    RemoveAfter(root, 4.f);
}

void BuildMuzzleFlash(engine::Object& root, const glm::vec4& a, const glm::vec4& b) {
    NoRaycasts(root);
    engine::ParticleSettings s;
    s.duration = 0.05f;
    s.loop = false;
    s.playOnAwake = true;
    s.rate = 0.f;
    s.bursts = {{0.f, 5}};
    // Every particle lives exactly 0.06 s, shorter than the time the flash stays lit, so none is
    // left over when it goes out.
    s.lifetimeMin = s.lifetimeMax = 0.06f;
    s.speedMin = 1.f;
    s.speedMax = 3.f;
    s.sizeMin = 0.15f;
    s.sizeMax = 0.3f;
    s.colorA = a;
    s.colorB = b;
    s.coneAngle = 15.f;
    s.maxParticles = 10;
    AddEffect(root, std::move(s));
    auto& cone = root.AddComponent<engine::MeshRenderer>();
    cone.SetKind(engine::MeshKind::Cone);
    cone.SetSize({0.12f, 0.12f, 0.25f});
    cone.SetCenter({0.f, 0.f, 0.12f});
    // Built inside the call, since the colour depends on the caller: gun and laser flashes do not
    // share it.
    auto m = engine::MakeMaterial(a, "MuzzleFlash");
    m->emission = a;
    cone.SetSharedMaterial(m);
    cone.SetCastShadows(false);
    // Out again a moment after each shot, so that the next shot lights (and sounds) it anew.
    root.AddComponent<DeactivateAfterTime>();
    // Comes last, once all components are in place, so the flash starts dark and waits for a shot
    // to activate it.
    root.SetActive(false);
}

}  // namespace

void RegisterEffectTemplates() {
    // Layers are registered before any template, so they are known by the time a builder runs.
    game::PhysicsLayers::Register();
    engine::RegisterTemplate(std::string(kBloodTemplate), BuildBlood);
    engine::RegisterTemplate(std::string(kHealthBarsTemplate), BuildHealthBars);
    engine::RegisterTemplate(std::string(kGrenadeTemplate), BuildGrenade);
    // A template builder takes only the root, so the lambda supplies the scale. Both explosion
    // names run the same code, the grenade's at 1.6 times the size.
    engine::RegisterTemplate(std::string(kExplosionTemplate),
                             [](engine::Object& root) { BuildExplosion(root, 1.f); });
    engine::RegisterTemplate(std::string(kGrenadeExplosionTemplate),
                             [](engine::Object& root) { BuildExplosion(root, 1.6f); });
    engine::RegisterTemplate(std::string(kEnergyBallTemplate), BuildEnergyBall);
    engine::RegisterTemplate(std::string(kHitSparksTemplate), [](engine::Object& root) {
        BuildHit(root, 12, {1.f, 0.9f, 0.5f, 1.f}, {1.f, 0.6f, 0.2f, 1.f}, 6.f, 9.81f);
    });
    engine::RegisterTemplate(std::string(kHitDustTemplate), [](engine::Object& root) {
        BuildHit(root, 10, {0.55f, 0.5f, 0.4f, 0.8f}, {0.4f, 0.35f, 0.3f, 0.7f}, 2.f, 2.f);
    });
    // No gravity: the laser's particles fly straight out from the hit.
    engine::RegisterTemplate(std::string(kHitLaserTemplate), [](engine::Object& root) {
        BuildHit(root, 14, {0.4f, 0.95f, 1.f, 1.f}, {0.8f, 1.f, 1.f, 1.f}, 4.f, 0.f);
    });
    // Gravity of -1.5 becomes +1.5 on y in BuildHit, so the flames lick upwards.
    engine::RegisterTemplate(std::string(kHitFlameTemplate), [](engine::Object& root) {
        BuildHit(root, 16, {1.f, 0.6f, 0.1f, 1.f}, {1.f, 0.3f, 0.f, 1.f}, 2.5f, -1.5f);
    });
    engine::RegisterTemplate(std::string(kHitBloodTemplate), [](engine::Object& root) {
        BuildHit(root, 10, {0.5f, 0.03f, 0.03f, 1.f}, {0.3f, 0.f, 0.f, 1.f}, 3.f, 9.81f);
    });
    engine::RegisterTemplate(std::string(kBulletHitTemplate), BuildBulletHit);
    engine::RegisterTemplate(std::string(kArrowStuckTemplate), BuildArrowStuck);
    engine::RegisterTemplate(std::string(kMuzzleFlashTemplate), [](engine::Object& root) {
        BuildMuzzleFlash(root, {1.f, 0.85f, 0.3f, 1.f}, {1.f, 0.6f, 0.1f, 1.f});
    });
    engine::RegisterTemplate(std::string(kLaserFlashTemplate), [](engine::Object& root) {
        BuildMuzzleFlash(root, {0.4f, 0.95f, 1.f, 1.f}, {0.8f, 1.f, 1.f, 1.f});
    });
}

}  // namespace game
