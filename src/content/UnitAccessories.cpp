/*
 * Turns a unit's data entry into components on its template, and registers the weapon and ragdoll
 * templates those components refer to by path. One function walks the entry and calls a builder
 * for each extra it asks for; the builders hang objects on the figure or the root and leave
 * pointers to their pickers in the Character. Sizes come from one drawn size per unit, so extras
 * and ragdoll stay in proportion to the figure. Body choices for a unit and for its ragdoll come
 * from the same list, which lets the ragdoll take over the unit's pick. The Character's weapon
 * must already be set when the extras are added.
 */
#include "content/UnitAccessories.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/FigureShapes.h"
#include "content/Ragdolls.h"
#include "content/UnitData.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"
#include "units/AddRandomMeleeWeaponTemplates.h"
#include "units/BloodyMesh.h"
#include "units/Character.h"
#include "units/EnemyTail.h"
#include "units/EnemyTailMain.h"
#include "units/RandomSprite.h"
#include "units/SetRandomMaterial.h"
#include "units/SetRandomSkinnedMesh.h"
#include "units/ShootArrowAnimationEvent.h"
#include "units/SpikesRotateOnAttack.h"
#include "units/archer.h"

namespace game {

namespace {

using FigureMesh = SetRandomSkinnedMesh::FigureMesh;

// The position is local to the parent, so whatever hangs on the figure moves and turns with it,
// and the object is created in the parent's own world.
engine::Object& Child(engine::Object& parent, const char* name,
                      const glm::vec3& at = glm::vec3(0)) {
    engine::Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// The bodies a kind's figure may have: its plain one first, then a stockier and a leaner one
// (scale against the kind's own size, girth of the limbs).
std::vector<FigureMesh> BodiesOf(UnitLook look) {
    // The looks that break out below have a single body and give an empty list, which callers read
    // as "no picker needed". The cases are spelled out without a default, so a compiler that warns
    // on unhandled enumerators can point here when a look is added.
    switch (look) {
        case UnitLook::StickFigure:
            return {{"StickFigure", 1.f, 1.f},
                    {"StickFigure Stocky", 1.04f, 1.25f},
                    {"StickFigure Lean", 1.02f, 0.8f}};
        case UnitLook::Zombie:
            return {{"Zombie", 1.f, 1.f},
                    {"Zombie Bloated", 1.02f, 1.45f},
                    {"Zombie Thin", 1.04f, 0.75f}};
        case UnitLook::Giant:
            return {{"Giant", 1.f, 1.f}, {"Giant Heavy", 1.f, 1.2f}};
        case UnitLook::Spider:
        case UnitLook::Wasp:
        case UnitLook::Fly:
        case UnitLook::Robot:
        case UnitLook::Rider:
            break;
    }
    return {};
}

// Indexed by the numeric value of UnitLook, so the order must match the enumerators, and a new
// look needs its name at the same place.
constexpr const char* kLookNames[] = {"StickFigure", "Spider", "Wasp",  "Fly",
                                      "Giant",       "Zombie", "Robot", "Rider"};

// A unit of scale 1.5 is drawn at 1.5 × 2 = 3. Every offset and extent below is a fraction of
// this, so changing kUnitLookScale moves and resizes the extras with the figures.
float LookSize(const UnitData& u) {
    return u.scale * kUnitLookScale;
}

// Both the registration and the units' weapon lists build their paths here; the two must agree for
// a weapon to be found.
std::string WeaponTemplatePath(const std::string& prop) {
    return "Weapons/" + prop;
}

// Gives the figure a random choice of body, and the Character a pointer to the picker so that its
// pick can be read at death. With fewer than two bodies there is nothing to choose, and the
// Character's pointer is left as it was.
void AddBodies(const UnitData& u, engine::Object& figureObj, engine::StickFigureRenderer& figure,
               Character& c) {
    std::vector<FigureMesh> bodies = BodiesOf(u.figure);
    if (bodies.size() < 2) {
        return;
    }
    // The list holds scales relative to the kind, while the figure needs drawn ones: a stocky
    // stick figure of unit scale 1 gets 1.04 × 2 = 2.08. The girth is a ratio and stays as it is.
    for (FigureMesh& b : bodies) {
        b.scale *= LookSize(u);
    }
    auto& picker = figureObj.AddComponent<SetRandomSkinnedMesh>();
    picker._meshFilter = &figure;
    picker._meshes = std::move(bodies);
    c._setRandomSkinnedMesh = &picker;
}

// A soft metallic whirr, looped while the blades spin.
std::shared_ptr<const engine::SoundClip> BladesClip() {
    // Synthesised on the first call and then shared by every ring of blades, so later units pay
    // nothing for it.
    static const std::shared_ptr<const engine::SoundClip> clip = [] {
        using namespace engine::synth;
        // Full sustain with no attack or decay keeps the level flat from end to end, so the loop
        // does not pulse at each repeat. The two filters leave roughly the band from 300 to 1800
        // Hz.
        Samples whirr = Noise(0.6f, {.attack = 0.f, .decay = 0.f, .sustain = 1.f}, 11);
        LowPass(whirr, 1800.f);
        HighPass(whirr, 300.f);
        Samples hum =
            Tone(180.f, 0.6f, Wave::Square, {.attack = 0.f, .decay = 0.f, .sustain = 1.f});
        LowPass(hum, 700.f);
        MixInto(whirr, hum, 0.f, 0.35f);
        // Levelled after mixing, because adding the hum changes the peak.
        Normalize(whirr, 0.6f);
        return engine::SoundLibrary::Add(ToClip("Units/Blades", std::move(whirr)));
    }();
    return clip;
}

// One shared set for all units: the blades start with the first entry, and each unit's picker gets
// the whole list to choose from.
const std::vector<engine::MaterialRef>& BladeMaterials() {
    static const std::vector<engine::MaterialRef> m = {
        engine::MakeMaterial({0.8f, 0.82f, 0.86f, 1.f}, "Blades Steel"),
        engine::MakeMaterial({0.55f, 0.35f, 0.22f, 1.f}, "Blades Rust"),
        engine::MakeMaterial({0.88f, 0.85f, 0.74f, 1.f}, "Blades Bone"),
    };
    return m;
}

// A ring of blades round the body's middle (on a spider's back), spinning while it attacks.
void AddSpikes(const UnitData& u, engine::Object& figureObj, Character& c) {
    // At unit scale 1 the size is 2: a spider's ring sits 1.5 up and 0.4 back, other kinds' 2.3 up
    // and centred.
    const float size = LookSize(u);
    const bool low = u.figure == UnitLook::Spider;
    engine::Object& ring =
        Child(figureObj, "Spikes",
              glm::vec3(0.f, (low ? 0.75f : 1.15f) * size, low ? -0.2f * size : 0.f));
    auto& spin = ring.AddComponent<SpikesRotateOnAttack>();
    spin._character = &c;
    spin._direction = {0.f, 720.f, 0.f};
    auto& whirr = ring.AddComponent<engine::SoundSource>();
    whirr.SetClip(BladesClip());
    whirr.SetLoop(true);
    // The loop starts playing at once but silent. The spin component holds the source and the 0.5
    // ceiling, so the sound can be brought up without starting the clip anew.
    whirr.SetVolume(0.f);
    whirr.SetPlayOnAwake(true);
    spin._audioSource = &whirr;
    spin._maxVolme = 0.5f;

    auto& metal = ring.AddComponent<SetRandomMaterial>();
    metal._materialsToSet = BladeMaterials();
    constexpr int kBlades = 6;
    const float radius = (low ? 0.3f : 0.28f) * size;
    for (int i = 0; i < kBlades; ++i) {
        // Six blades stand 60 degrees apart; blade 1 points to (0.5, 0, 0.87). The float factor
        // comes first, so the division is not an integer one.
        const float a = 6.2831853f * static_cast<float>(i) / kBlades;
        // This stays horizontal, so its cross product with the up axis is never zero and can be
        // normalised below. A quarter turn about that product carries +y exactly onto this
        // direction.
        const glm::vec3 out{std::cos(a), 0.f, std::sin(a)};
        engine::Object& blade = Child(ring, "Blade", out * radius);
        // Cones point along their local +y: turn each to point outward.
        blade.GetTransform().SetLocalRotation(
            glm::angleAxis(1.5707963f, glm::normalize(glm::cross(glm::vec3(0, 1, 0), out))));
        auto& mesh = blade.AddComponent<engine::MeshRenderer>();
        mesh.SetKind(engine::MeshKind::Cone);
        mesh.SetSize(glm::vec3(0.12f, 0.4f, 0.04f) * size);
        mesh.SetSharedMaterial(BladeMaterials().front());
        // Each blade has to be listed here, or the material picker would not reach it.
        metal._meshRenderers.push_back(mesh);
    }
    c._setRandomMaterials = &metal;
}

// Segments behind the body that follow it one jump at a time.
void AddTail(engine::Object& root, const UnitData& u, engine::Object& figureObj) {
    const float size = LookSize(u);
    auto& clock = root.AddComponent<EnemyTailMain>();
    const bool low = u.figure == UnitLook::Spider || u.figure == UnitLook::Zombie;
    engine::Object& base =
        Child(figureObj, "TailRoot", glm::vec3(0.f, (low ? 0.55f : 0.9f) * size, -0.3f * size));
    auto skin = engine::MakeMaterial(engine::Color(u.colour * 0.7f, 1.f), "Tail");
    engine::Object* head = &base;
    for (int i = 0; i < u.tail; ++i) {
        // Segments taper towards the tip: with four of them the factors are 1, 0.85, 0.7 and 0.55.
        // The count cannot be zero here, since the loop would not run.
        const float k = 1.f - 0.6f * static_cast<float>(i) / static_cast<float>(u.tail);
        engine::Object& seg =
            Child(root, "TailSegment",
                  glm::vec3(0.f, (low ? 0.55f : 0.9f) * size, -(0.3f + 0.25f * (i + 1)) * size));
        auto& tail = seg.AddComponent<EnemyTail>();
        tail._head = head;
        tail._tailMain = &clock;
        // Equal to the spacing the segments are placed at, so the chain starts out just at its
        // full length: at size 2 they stand 0.5 apart and may trail by 0.5.
        tail._maxDist = 0.25f * size;
        auto& mesh = seg.AddComponent<engine::MeshRenderer>();
        mesh.SetKind(engine::MeshKind::Sphere);
        mesh.SetSize(glm::vec3(0.22f * k * size));
        mesh.SetSharedMaterial(skin);
        mesh.SetCastShadows(false);
        head = &seg;
    }
}

// Emblems on a kite shield, clean and bloodied.
const std::vector<engine::SpriteRef>& ShieldSprites(bool bloody) {
    // Builds one whole set. Clean and bloodied sets are made by the same loop, so the same index
    // shows the same emblem in both, and only the name's suffix and the red parts differ.
    static const auto make = [](bool blood) {
        const engine::Color rim{0.3f, 0.3f, 0.34f, 1.f};
        const engine::Color faces[3] = {
            {0.75f, 0.75f, 0.78f, 1.f}, {0.7f, 0.55f, 0.2f, 1.f}, {0.45f, 0.5f, 0.6f, 1.f}};
        const engine::Color marks[3] = {
            {0.7f, 0.1f, 0.1f, 1.f}, {0.15f, 0.15f, 0.4f, 1.f}, {0.9f, 0.85f, 0.3f, 1.f}};
        std::vector<engine::SpriteRef> out;
        for (int i = 0; i < 3; ++i) {
            // The rim fills the whole rectangle and the face is inset by 0.08 at the sides and
            // 0.06 at the ends, which leaves the rim showing as a border.
            std::vector<engine::SpritePart> parts = {
                {engine::SpriteShape::RoundedRectangle, {0.f, 0.f, 1.f, 1.f}, rim},
                {engine::SpriteShape::RoundedRectangle, {0.08f, 0.06f, 0.84f, 0.88f}, faces[i]},
            };
            if (i == 0) {
                parts.push_back(
                    {engine::SpriteShape::Rectangle, {0.42f, 0.12f, 0.16f, 0.76f}, marks[i]});
                parts.push_back(
                    {engine::SpriteShape::Rectangle, {0.18f, 0.55f, 0.64f, 0.14f}, marks[i]});
            } else if (i == 1) {
                parts.push_back({engine::SpriteShape::Circle, {0.25f, 0.3f, 0.5f, 0.4f}, marks[i]});
            } else {
                parts.push_back(
                    {engine::SpriteShape::Rectangle, {0.08f, 0.45f, 0.84f, 0.14f}, marks[i]});
            }
            if (blood) {
                const engine::Color red{0.55f, 0.02f, 0.02f, 1.f};
                parts.push_back({engine::SpriteShape::Circle, {0.15f, 0.5f, 0.35f, 0.3f}, red});
                parts.push_back({engine::SpriteShape::Circle, {0.5f, 0.2f, 0.3f, 0.25f}, red});
                parts.push_back({engine::SpriteShape::Rectangle, {0.3f, 0.1f, 0.06f, 0.45f}, red});
            }
            out.push_back(engine::MakeSprite(
                std::string("Units/Shield") + std::to_string(i) + (blood ? " Bloody" : ""),
                {60.f, 90.f}, std::move(parts)));
        }
        return out;
    };
    // Both sets are made on the first call, whichever one is asked for, and the returned
    // references stay valid for the rest of the program.
    static const std::vector<engine::SpriteRef> clean = make(false);
    static const std::vector<engine::SpriteRef> red = make(true);
    return bloody ? red : clean;
}

void AddShield(const UnitData& u, engine::Object& figureObj, Character& c) {
    const float size = LookSize(u);
    engine::Object& shield =
        Child(figureObj, "Shield", glm::vec3(-0.28f * size, 1.05f * size, 0.3f * size));
    auto& sprite = shield.AddComponent<engine::SpriteRenderer>();
    shield.GetTransform().SetLocalScale(glm::vec3(size * 0.9f));
    // The picker needs both lists in the same order, so that blood appears on the emblem already
    // chosen. The Character reaches it through _randomMeleeWeapon, although it belongs to the
    // shield.
    auto& emblem = shield.AddComponent<RandomSprite>();
    emblem._spriteRenderer = &sprite;
    emblem._sprites = ShieldSprites(false);
    emblem._spritesBloody = ShieldSprites(true);
    c._randomMeleeWeapon = &emblem;
}

// Sets the clean prop and its bloodied counterpart by name; the counterpart's name is derived from
// the first, so a weapon needs only one name in the data.
void BuildWeapon(engine::Object& root, const std::string& prop) {
    auto& look = root.AddComponent<BloodyMesh>();
    look._mesh.prop = prop;
    look._meshBloody.prop = content::BloodyPropName(prop);
}

}  // namespace

std::string FigureShapeName(const UnitData& u) {
    return kLookNames[static_cast<int>(u.figure)];
}

std::string UnitRagdollTemplatePath(const UnitData& u) {
    return "Ragdolls/" + u.kind;
}

// Extras the entry does not ask for add no objects or components. The weapon lookup at the end
// reads what the Character already holds, so the caller has to attach an archer before calling
// this.
void AddUnitAccessories(engine::Object& root, const UnitData& u, engine::Object& figureObj,
                        engine::StickFigureRenderer& figure, Character& c) {
    AddBodies(u, figureObj, figure, c);
    if (!u.weapons.empty()) {
        auto& pick = figureObj.AddComponent<AddRandomMeleeWeaponTemplates>();
        for (const std::string& w : u.weapons) {
            pick._templates.push_back(WeaponTemplatePath(w));
        }
    }
    if (!u.gun.empty()) {
        figure.SetProp(u.gun, engine::FigurePropMode::InAction);
    }
    if (u.spikes) {
        AddSpikes(u, figureObj, c);
    }
    if (u.tail > 0) {
        AddTail(root, u, figureObj);
    }
    if (u.shield) {
        AddShield(u, figureObj, c);
    }
    // A ranged unit's shot leaves at the frame its firing clip names ("OnShoot"), not on a timer.
    // Each shot takes a round, and so does each attack start before the clip's shots: a magazine
    // of N shots holds N + 1.
    if (archer* weapon = c._archer.Get()) {
        // The relay goes on the figure object. With a magazine of 5 both ammunition counts become
        // 6, one round for the attack start and five for the shots.
        figureObj.AddComponent<ShootArrowAnimationEvent>()._archer = weapon;
        weapon->_activateShootOverride = false;
        c.AmmoMaxCount = c.AmmoCurrent = u.magazine + 1;
    }
}

// Builders run later, when a template is instantiated, so they capture their values by copy and do
// not depend on the data set staying alive.
void RegisterAccessoryTemplates(const UnitDataSet& data) {
    for (const std::string& prop : content::MeleePropNames()) {
        engine::RegisterTemplate(WeaponTemplatePath(prop),
                                 [prop](engine::Object& root) { BuildWeapon(root, prop); });
    }
    for (const UnitData& u : data.units) {
        if (u.death != DeathKind::Ragdoll) {
            continue;
        }
        const auto body = static_cast<RagdollBody>(u.ragdoll);
        const float size = LookSize(u);
        // Unlike the figure's list, this one is not multiplied by the drawn size: BuildRagdoll
        // already receives that size, and applying it again would double the enlargement.
        std::vector<FigureMesh> bodies = BodiesOf(u.figure);
        engine::RegisterTemplate(
            UnitRagdollTemplatePath(u), [body, size, bodies](engine::Object& root) {
                BuildRagdoll(root, body, size);
                if (bodies.size() < 2) {
                    return;
                }
                // The ragdoll takes the body its unit had: the unit copies its pick at death.
                auto& picker = root.AddComponent<SetRandomSkinnedMesh>();
                // A pick of its own at start would replace the body copied from the dying unit.
                picker._setRandomOnStart = false;
                picker._meshes = bodies;
                // Collects the renderers BuildRagdoll has just made, so it must run after that
                // call; the picker changes the body through these parts.
                for (auto* part : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
                    picker._bodyParts.push_back(part);
                }
            });
    }
}

}  // namespace game
