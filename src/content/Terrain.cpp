/*
 * Dresses a battle field: under a given root, BuildTerrain puts the ground and light settings, a
 * road, far ground, scattered props, a lake and the enemy's house. LookOf turns a background kind
 * and variant into colours and light, MakePalette turns part of that into shared materials, and
 * the kind's table entry lists the prop builders that Prop may call. One Scatter, seeded by the
 * field, is handed through the props and then places the lake, so the order of its draws decides
 * the layout. Builders place their parts relative to an object of their own, with y up from the
 * ground at 0 and larger z farther behind the strip.
 */
#include "content/Terrain.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "fx/AnimatedSprite.h"
#include "fx/RandomFlipX.h"
#include "fx/RotateOnStart.h"
#include "fx/RotateTransformLocal.h"
#include "fx/SetRandomHeight.h"
#include "fx/SetRandomMesh.h"
#include "fx/SetRandomScale.h"
#include "fx/SimpleRotation.h"
#include "fx/SortingOrderScript.h"
#include "scenery/AmbientLightSettings.h"
#include "scenery/SetEnemyHouseGameImage.h"
#include "scenery/TerrainVisuals.h"
#include "scenery/WaterFade.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::MeshKind;
using engine::Object;
using game::BackgroundTypes;
using glm::vec3;

// A small generator of its own, so a field's layout is the same every time whatever the battle
// drew; the props' random turns and sizes come from the battle's generator when they start.
class Scatter {
public:
    // Neighbouring seeds are spread apart by the multiplication, and the added constant gives seed
    // 0 a nonzero state. Overflow is intended: unsigned arithmetic wraps.
    explicit Scatter(uint32_t seed) : _state(seed * 2654435761u + 12345u) {}
    // Advances the state once per call, so an added, removed or reordered call changes everything
    // drawn after it for the same seed.
    float Next(float lo, float hi) {
        _state = _state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so `u` runs from 0 up to but not including 1.
        // Dropping the low bits also avoids the weakest ones of this kind of generator.
        const float u = static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
        return lo + (hi - lo) * u;
    }
    // Uses up one draw whatever the result. As the draw stays below 1, a chance of 1 always
    // succeeds and a chance of 0 never does.
    bool Chance(float p) { return Next(0.f, 1.f) < p; }

private:
    uint32_t _state;
};

// Scales brightness and leaves alpha alone.
Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// `at` is relative to the parent, so a prop's parts move, turn and scale with it.
Object& Child(Object& parent, const std::string& name, const vec3& at) {
    Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Gives the shape an object of its own under `parent`, so that one part can be turned without the
// others. The renderer is returned for callers that go on to tilt it or switch its shadows off.
engine::MeshRenderer& Mesh(Object& parent, const std::string& name, MeshKind kind, const vec3& at,
                           const vec3& size, const engine::MaterialRef& material) {
    Object& o = Child(parent, name, at);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(material);
    return mesh;
}

// Materials shared by every prop of one field, so the renderer draws them as a few batches.
struct Palette {
    engine::MaterialRef trunk, leaves, leavesDark, snow, hill, rock, rockDark, ice, building,
        window, lamp, crystal, crystalB, dome, hay, metal, farGround;
};

// Built once per field after its look is known, because hills and far ground take their colour
// from it and so follow the scorched variant as well.
Palette MakePalette(BackgroundTypes kind, const TerrainLook& look) {
    Palette p;
    const bool snowy = kind == BackgroundTypes::Ice || kind == BackgroundTypes::IceSpikes;
    p.trunk = engine::MakeMaterial(ColorFromHex(0x6b4a2b), "Trunk");
    p.leaves =
        engine::MakeMaterial(snowy ? ColorFromHex(0x3d6b52) : ColorFromHex(0x2f7a32), "Leaves");
    p.leavesDark =
        engine::MakeMaterial(snowy ? ColorFromHex(0x2e5646) : ColorFromHex(0x255f2a), "Pine");
    p.snow = engine::MakeMaterial(ColorFromHex(0xf4f8fc), "Snow");
    // Slightly darker than the far ground, so that hills stand out from it while keeping its tint.
    p.hill = engine::MakeMaterial(Scaled(look.farGround, 0.94f), "Hill");
    p.rock = engine::MakeMaterial(ColorFromHex(0x8c8378), "Rock");
    p.rockDark = engine::MakeMaterial(ColorFromHex(0x6e655c), "Cliff");
    p.ice = engine::MakeMaterial(ColorFromHex(0xa6e4ff), "Ice");
    // Emission is set on the material after it is made, so it applies to every prop that shares
    // it.
    p.ice->emission = ColorFromHex(0x143040);
    p.building = engine::MakeMaterial(ColorFromHex(0x77736e), "Building");
    p.window = engine::MakeMaterial(ColorFromHex(0x30343a), "Windows");
    p.window->emission = ColorFromHex(0x2a2410);
    p.lamp = engine::MakeMaterial(ColorFromHex(0xffe9a0), "Lamp");
    p.lamp->emission = ColorFromHex(0x806a30);
    p.crystal = engine::MakeMaterial(ColorFromHex(0x7fe0ff), "Crystal");
    p.crystal->emission = ColorFromHex(0x264450);
    p.crystalB = engine::MakeMaterial(ColorFromHex(0xd07fff), "Crystal");
    p.crystalB->emission = ColorFromHex(0x3e2650);
    p.dome = engine::MakeMaterial(ColorFromHex(0xb0b8d0), "Dome");
    p.hay = engine::MakeMaterial(ColorFromHex(0xd9bf63), "Hay");
    p.metal = engine::MakeMaterial(ColorFromHex(0xd8d8d0), "Metal");
    p.farGround = engine::MakeMaterial(look.farGround, "Far ground");
    return p;
}

// The random turn and size a prop takes when it starts.
void Vary(Object& prop, float minScale, float maxScale) {
    // Both components go on the prop's root object, so trunk, crown and the rest vary together.
    // Sizes given by the builders are those before this scaling.
    prop.AddComponent<game::RotateOnStart>();
    auto& scale = prop.AddComponent<game::SetRandomScale>();
    scale._minScale = minScale;
    scale._maxScale = maxScale;
}

void Tree(Object& root, const Palette& p, const vec3& at, bool pine, bool snowy) {
    Object& tree = Child(root, pine ? "Pine" : "Tree", at);
    Vary(tree, 0.75f, 1.45f);
    // Centred at half its height, so the trunk stands on the ground from 0 to 3. The crowns below
    // begin at 2 or 2.5 and overlap its top, leaving no gap.
    Mesh(tree, "Trunk", MeshKind::Cylinder, {0.f, 1.5f, 0.f}, {0.7f, 3.f, 0.7f}, p.trunk);
    if (pine) {
        Mesh(tree, "Crown", MeshKind::Cone, {0.f, 5.5f, 0.f}, {4.2f, 7.f, 4.2f}, p.leavesDark);
        // Snow is added to pines alone; a round tree ignores `snowy`.
        if (snowy) {
            Mesh(tree, "Snow cap", MeshKind::Cone, {0.f, 8.f, 0.f}, {2.2f, 2.6f, 2.2f}, p.snow);
        }
    } else {
        Mesh(tree, "Crown", MeshKind::Sphere, {0.f, 5.f, 0.f}, {5.f, 5.f, 5.f}, p.leaves);
    }
}

void Hill(Object& root, const Palette& p, const vec3& at, Scatter& r, bool snowCap) {
    // The braces fix the order of the three draws, left to right: width, height, depth. Plain
    // function arguments would not promise that.
    const vec3 size{r.Next(30.f, 60.f), r.Next(8.f, 18.f), r.Next(18.f, 30.f)};
    Object& hill = Child(root, "Hill", at);
    // The sphere's centre lies at ground level, so its lower half is buried and a height of 18
    // shows as a mound of 9.
    Mesh(hill, "Hill", MeshKind::Sphere, {0.f, 0.f, 0.f}, size, snowCap ? p.snow : p.hill);
}

void Boulder(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Object& rock = Child(root, "Boulder", at);
    Vary(rock, 0.6f, 1.8f);
    auto& mesh = Mesh(rock, "Stone", MeshKind::Sphere, {0.f, 0.6f, 0.f},
                      {r.Next(2.f, 4.f), r.Next(1.5f, 3.f), r.Next(2.f, 4.f)},
                      r.Chance(0.5f) ? p.rock : p.rockDark);
    auto& pick = rock.AddComponent<game::SetRandomMesh>();
    // The component sits on the boulder but changes the shape of its child, so it needs the
    // pointer to that renderer.
    pick._meshFilter = &mesh;
    pick._meshes = {MeshKind::Sphere, MeshKind::Sphere, MeshKind::Box};
}

void Cliff(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Object& cliff = Child(root, "Cliff", at);
    // Drawn once and kept, since both boxes depend on it. With h = 20 the mesa is centred at 10
    // and stands on the ground, and the 2-high slab spans 19 to 21, sunk halfway into its top.
    const float h = r.Next(10.f, 26.f);
    Mesh(cliff, "Mesa", MeshKind::Box, {0.f, 0.5f * h, 0.f},
         {r.Next(16.f, 34.f), h, r.Next(10.f, 18.f)}, p.rockDark);
    Mesh(cliff, "Mesa top", MeshKind::Box, {0.f, h, 0.f}, {r.Next(10.f, 16.f), 2.f, 9.f}, p.rock);
    cliff.AddComponent<game::RandomFlipX>();
}

void IceSpike(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Object& spike = Child(root, "Ice spike", at);
    Vary(spike, 0.7f, 1.6f);
    const float h = r.Next(10.f, 24.f);
    Mesh(spike, "Spike", MeshKind::Cone, {0.f, 0.5f * h, 0.f}, {3.f, h, 3.f}, p.ice);
    // Its height is 0.6 h and its centre 0.3 h, so the shard also stands on the ground, whatever
    // `h` was drawn.
    Mesh(spike, "Shard", MeshKind::Cone, {2.2f, 0.3f * h, 0.8f}, {1.6f, 0.6f * h, 1.6f}, p.ice);
}

void FarBuilding(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Object& b = Child(root, "Building", at);
    // The height is the same for every block here; SetRandomHeight, added at the end, brings the
    // variation.
    const vec3 size{r.Next(8.f, 16.f), 6.f, r.Next(8.f, 14.f)};
    Mesh(b, "Block", MeshKind::Box, {0.f, 0.5f * size.y, 0.f}, size, p.building);
    // Two rows of windows that stretch with the block.
    Mesh(b, "Windows", MeshKind::Box, {0.f, 0.35f * size.y, 0.f},
         {size.x + 0.1f, 0.12f * size.y, size.z + 0.1f}, p.window);
    Mesh(b, "Windows", MeshKind::Box, {0.f, 0.7f * size.y, 0.f},
         {size.x + 0.1f, 0.12f * size.y, size.z + 0.1f}, p.window);
    b.AddComponent<game::SetRandomHeight>();
}

void StreetLamp(Object& root, const Palette& p, const vec3& at) {
    Object& lamp = Child(root, "Street lamp", at);
    Mesh(lamp, "Post", MeshKind::Cylinder, {0.f, 2.5f, 0.f}, {0.25f, 5.f, 0.25f}, p.rockDark);
    Mesh(lamp, "Light", MeshKind::Sphere, {0.f, 5.2f, 0.f}, {0.8f, 0.8f, 0.8f}, p.lamp);
}

void Crystal(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Object& c = Child(root, "Crystal", at);
    Vary(c, 0.7f, 1.6f);
    // A reference into the palette: crystal and floating shard share one material, so their
    // colours match.
    const auto& m = r.Chance(0.5f) ? p.crystal : p.crystalB;
    Mesh(c, "Crystal", MeshKind::Cone, {0.f, 4.f, 0.f}, {2.5f, 8.f, 2.5f}, m);
    if (r.Chance(0.35f)) {
        // A shard that hangs in the air and turns.
        Object& floating = Child(c, "Floating shard", {0.f, 11.f, 0.f});
        Mesh(floating, "Shard", MeshKind::Cone, {0.f, 0.f, 0.f}, {1.2f, 3.f, 1.2f}, m);
        floating.AddComponent<game::RotateTransformLocal>()._rotation = {0.f, 45.f, 20.f};
    }
}

void Dome(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Object& d = Child(root, "Dome", at);
    const float s = r.Next(10.f, 18.f);
    // Half buried like the hills, so the visible height is 0.35 s. The ring at 0.45 s floats above
    // that: for s = 10 the top is at 3.5 and the ring at 4.5.
    Mesh(d, "Dome", MeshKind::Sphere, {0.f, 0.f, 0.f}, {s, 0.7f * s, s}, p.dome);
    // A ring that circles the dome.
    Object& ring = Child(d, "Ring", {0.f, 0.45f * s, 0.f});
    // Much wider in x than in z, so the flat cylinder reads as a bar whose spin can be seen.
    Mesh(ring, "Ring", MeshKind::Cylinder, {0.f, 0.f, 0.f}, {1.25f * s, 0.3f, 0.2f * s}, p.crystal);
    ring.AddComponent<game::SimpleRotation>().speed = 30.f;
}

void HayBale(Object& root, const Palette& p, const vec3& at) {
    Object& bale = Child(root, "Hay bale", at);
    Vary(bale, 0.9f, 1.2f);
    auto& mesh =
        Mesh(bale, "Bale", MeshKind::Cylinder, {0.f, 0.9f, 0.f}, {1.8f, 2.2f, 1.8f}, p.hay);
    // Lays the cylinder on its side. The tilt is on the mesh's own object because the start turn
    // belongs to the parent, which keeps the two rotations apart. A radius of 0.9 at height 0.9
    // rests it on the ground.
    mesh.GetObject().GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});
}

void Windmill(Object& root, const Palette& p, const vec3& at) {
    Object& mill = Child(root, "Windmill", at);
    Mesh(mill, "Tower", MeshKind::Cylinder, {0.f, 7.f, 0.f}, {1.2f, 14.f, 1.2f}, p.metal);
    // The blades turn about the axis that points at the field.
    Object& hub = Child(mill, "Hub", {0.f, 14.f, -0.9f});
    for (int i = 0; i < 3; ++i) {
        Object& arm = Child(hub, "Blade", {0.f, 0.f, 0.f});
        // The arms stand at 0, 120 and 240 degrees. Each arm's origin is the hub, and its 7-long
        // blade is centred 3.5 out, so a blade starts at the hub and turns about it.
        arm.GetTransform().SetLocalEulerAngles({0.f, 0.f, 120.f * static_cast<float>(i)});
        Mesh(arm, "Blade", MeshKind::Box, {0.f, 3.5f, 0.f}, {0.8f, 7.f, 0.2f}, p.metal);
    }
    // One rotation on the hub carries all three arms, while the tower, a sibling, stays still.
    hub.AddComponent<game::RotateTransformLocal>()._rotation = {0.f, 0.f, 40.f};
}

// The builders a kind's props pick from, all of one signature so a kind can list them.
using PropBuilder = void (*)(Object& root, const Palette& p, const vec3& at, Scatter& r);

void GreenHill(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Hill(root, p, at, r, false);
}
void SnowHill(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    Hill(root, p, at, r, true);
}
void WoodTree(Object& root, const Palette& p, const vec3& at, Scatter& r) {
    // Draws from the field's generator, unlike the other two tree builders, so a wood mixes both
    // shapes: about 45% pines.
    Tree(root, p, at, r.Chance(0.45f), false);
}
void MeadowTree(Object& root, const Palette& p, const vec3& at, Scatter&) {
    Tree(root, p, at, false, false);
}
void SnowyPine(Object& root, const Palette& p, const vec3& at, Scatter&) {
    Tree(root, p, at, true, true);
}
void Bale(Object& root, const Palette& p, const vec3& at, Scatter&) {
    HayBale(root, p, at);
}
void Lamp(Object& root, const Palette& p, const vec3& at, Scatter&) {
    StreetLamp(root, p, at);
}

// One kind of prop a field scatters: taken with `chance` when the ones before it were not (the
// last of a kind's list always, drawing nothing), set `back` metres farther from the strip.
struct PropPick {
    // A chance is judged among the picks that are left. In Grass, hills take 0.4, bales 0.35 of
    // the remaining 0.6, which is 0.21, and trees the other 0.39.
    float chance;
    float back;
    PropBuilder build;
};

// What sets one background kind's field apart: its sky, sun, ambient light and fog, the colours
// of its road, far ground and water, and the props behind and beside the strip.
struct Sky {
    uint32_t top, horizon;
};
struct Sun {
    uint32_t color;
    float intensity;
};
struct Fog {
    // Entries that give just a start and an end get linear fog; the exponential one names its mode
    // and density.
    float start, end;
    engine::FogMode mode = engine::FogMode::Linear;
    float density = 0.01f;
};
struct Grounds {
    uint32_t road, far, waterBed;
    bool waterGlows = false;
};
struct KindLook {
    BackgroundTypes kind;
    Sky sky;
    Sun sun;
    float ambient;
    Fog fog;
    Grounds grounds;
    std::vector<PropPick> props;
};

const KindLook& KindLookOf(BackgroundTypes kind) {
    using enum BackgroundTypes;
    // Built on the first call and kept, so the references handed out stay valid. Forest must stay
    // first, as it doubles as the fallback below.
    static const KindLook looks[] = {
        {.kind = Forest,
         .sky = {0x4f86d6, 0xbfd9f2},
         .sun = {0xfff2dc, 0.95f},
         .ambient = 1.f,
         .fog = {110.f, 420.f},
         .grounds = {0x9c7b52, 0x4f8f3c, 0x2f6fb0},
         .props = {{0.12f, 30.f, GreenHill}, {1.f, 0.f, WoodTree}}},
        {.kind = Grass,
         .sky = {0x5b9be6, 0xd6ecff},
         .sun = {0xfff6e0, 1.f},
         .ambient = 1.f,
         .fog = {140.f, 480.f},
         .grounds = {0xc2ad7e, 0x7dbb55, 0x3a82c4},
         .props = {{0.4f, 20.f, GreenHill}, {0.35f, 0.f, Bale}, {1.f, 0.f, MeadowTree}}},
        {.kind = Ice,
         .sky = {0x8fb4d9, 0xe8f0f8},
         .sun = {0xeaf2ff, 0.75f},
         .ambient = 0.85f,
         .fog = {80.f, 360.f},
         .grounds = {0xb4cadb, 0xf0f5fa, 0x7fb6dc},
         .props = {{0.35f, 20.f, SnowHill}, {1.f, 0.f, SnowyPine}}},
        {.kind = IceSpikes,
         .sky = {0x6f8fc0, 0xd6e4f2},
         .sun = {0xdde8ff, 0.75f},
         .ambient = 0.85f,
         .fog =
             {.start = 0.f, .end = 300.f, .mode = engine::FogMode::Exponential, .density = 0.0045f},
         .grounds = {0xa3bfd8, 0xe2ecf6, 0x5fa6d8},
         .props = {{0.25f, 20.f, SnowHill}, {1.f, 0.f, IceSpike}}},
        {.kind = CityZombies,
         .sky = {0x6b6f78, 0xaea99e},
         .sun = {0xf0e6d0, 0.7f},
         .ambient = 1.f,
         .fog = {90.f, 380.f},
         .grounds = {0x3e4146, 0x66696c, 0x3f5a66},
         .props = {{0.2f, 0.f, Lamp}, {1.f, 10.f, FarBuilding}}},
        {.kind = Alien,
         .sky = {0x1e1240, 0x9a7fc0},
         .sun = {0xd0b8ff, 0.8f},
         .ambient = 0.9f,
         .fog = {100.f, 400.f},
         .grounds = {.road = 0x8a8ab8, .far = 0x54406e, .waterBed = 0x28c8a8, .waterGlows = true},
         .props = {{0.2f, 10.f, Dome}, {1.f, 0.f, Crystal}}},
        {.kind = Rocky,
         .sky = {0x6fa0d8, 0xeedcb8},
         .sun = {0xfff0d0, 1.05f},
         .ambient = 0.95f,
         .fog = {130.f, 460.f},
         .grounds = {0xb49a74, 0x8a735a, 0x3f7fa8},
         .props = {{0.3f, 15.f, Cliff}, {1.f, 0.f, Boulder}}},
    };
    for (const KindLook& look : looks) {
        if (look.kind == kind) {
            return look;
        }
    }
    // A kind with no entry gets the first look, so callers need no check.
    return looks[0];
}

// The last zone's scorched land: its own sky, sun and grounds over the kind's ambient and fog.
constexpr Sky kScorchedSky{0x2a0a08, 0xc08a60};
constexpr Sun kScorchedSun{0xffb080, 0.85f};
constexpr Grounds kScorchedGrounds{0x7a5040, 0x5a2e24, 0xff6a1a, true};

// One prop of the kind, at a place behind or beside the strip.
void Prop(Object& root, const std::vector<PropPick>& picks, const Palette& p, Scatter& r,
          const vec3& at) {
    for (size_t i = 0; i < picks.size(); ++i) {
        // Testing for the last pick first skips its draw, so its `chance` is never read. An empty
        // list builds nothing.
        if (i + 1 == picks.size() || r.Chance(picks[i].chance)) {
            picks[i].build(root, p, at + vec3(0.f, 0.f, picks[i].back), r);
            return;
        }
    }
}

// A lake behind the strip: an opaque bed, and ripple lines whose shared material WaterFade pulses
// from clear to white and back.
void Water(Object& root, const TerrainLook& look, const vec3& at, const vec3& size, float speed) {
    Object& water = Child(root, "Water", at);
    // The lake makes materials of its own instead of using the palette, since WaterFade changes
    // the ripples' one over time.
    auto bed = engine::MakeMaterial(look.waterBed, "Water bed");
    if (look.waterGlows) {
        bed->emission = Scaled(look.waterBed, 0.6f);
    }
    Mesh(water, "Water bed", MeshKind::Box, {0.f, 0.f, 0.f}, {size.x, 0.1f, size.z}, bed);
    // Starts fully clear. All ripple lines hold this same material, so one fade moves them
    // together.
    auto ripples = engine::MakeMaterial({1.f, 1.f, 1.f, 0.f}, "Water");
    ripples->transparent = true;
    constexpr int kRipples = 5;
    for (int i = 0; i < kRipples; ++i) {
        // Spreads the lines evenly about the middle: t is -0.4, -0.2, 0, 0.2, 0.4, which for a
        // lake 20 deep gives z from -6.8 to 6.8.
        const float t = (static_cast<float>(i) + 0.5f) / kRipples - 0.5f;
        // Lines shift left and right in turn. A line reaches at most 0.12 + 0.275 = 0.395 of the
        // width from the centre, so it stays within the bed's 0.5.
        const float shift = (i % 2 == 0 ? 0.12f : -0.12f) * size.x;
        // Raised to 0.07–0.09, just over the bed's surface at 0.05, so the bed does not hide them.
        auto& line = Mesh(water, "Ripple", MeshKind::Box, {shift, 0.08f, t * size.z * 0.85f},
                          {size.x * 0.55f, 0.02f, 0.35f}, ripples);
        line.SetCastShadows(false);
    }
    auto& fade = water.AddComponent<game::WaterFade>();
    fade._material = ripples;
    fade._speed = speed;
}

engine::SpriteRef FlagSprite(int frame) {
    using engine::SpritePart;
    using engine::SpriteShape;
    // Each frame moves one edge of the cloth by 0.06 and shortens it by as much, so the opposite
    // edge stays at 0.95. Frame 2 starts at 0.47 and is 0.48 high. The star shrinks the same way,
    // keeping its edge at 0.85.
    const float wave = 0.06f * static_cast<float>(frame);
    std::vector<SpritePart> parts;
    parts.push_back({SpriteShape::Rectangle,
                     {0.f, 0.35f + wave, 1.f, 0.6f - wave},
                     ColorFromHex(0xc0392b),
                     0.f,
                     0.2f});
    parts.push_back({SpriteShape::Star,
                     {0.3f, 0.45f + wave, 0.4f, 0.4f - wave},
                     ColorFromHex(0xf4d03f),
                     0.f,
                     0.2f});
    auto s = std::make_shared<engine::Sprite>();
    s->name = "Enemy flag " + std::to_string(frame);
    s->size = {128.f, 96.f};
    s->pixelsPerUnit = 32.f;
    s->parts = std::move(parts);
    return s;
}

void EnemyHouse(Object& root, BackgroundTypes kind, const TerrainField& field, const Palette& p) {
    // The walls are 9 deep, so their front face lies 3.5 behind the strip and leaves the field
    // itself free.
    const vec3 at{field.houseX, 0.f, field.maxZ + 8.f};
    Object& house = Child(root, "Enemy house", at);
    const bool city = kind == BackgroundTypes::CityZombies;
    auto walls =
        engine::MakeMaterial(city ? ColorFromHex(0x8a6f5a) : ColorFromHex(0xcdb28a), "House walls");
    auto roof = engine::MakeMaterial(ColorFromHex(0x7a2a22), "House roof");
    Mesh(house, "Walls", MeshKind::Box, {0.f, 4.f, 0.f}, {12.f, 8.f, 9.f}, walls);
    auto& top = Mesh(house, "Roof", MeshKind::Box, {0.f, 8.f, 0.f}, {6.6f, 6.6f, 9.6f}, roof);
    // Turned by 45 degrees about z, the square box becomes a gable: its upper corner rises about
    // 4.7 above the walls, and the lower half is hidden inside them.
    top.GetObject().GetTransform().SetLocalEulerAngles({0.f, 0.f, 45.f});
    Mesh(house, "Door", MeshKind::Box, {3.5f, 1.6f, -4.55f}, {1.8f, 3.2f, 0.2f}, p.trunk);

    // The picture over the door faces the battle camera (sprites face -z).
    Object& sign = Child(house, "House picture", {-1.5f, 4.6f, -4.7f});
    auto& sprite = sign.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(DefaultEnemyHouseSprite());
    // The component is on the house while the picture is on a child, hence the pointer. The
    // default sprite set above is what the renderer holds until something replaces it.
    house.AddComponent<game::SetEnemyHouseGameImage>()._spriteRenderer = &sprite;
    sign.AddComponent<game::SortingOrderScript>().sortingOrder = 10;

    // A flag on the roof that waves back and forth.
    Mesh(house, "Flag pole", MeshKind::Cylinder, {4.5f, 12.f, 0.f}, {0.2f, 8.f, 0.2f}, p.metal);
    Object& flag = Child(house, "Flag", {6.5f, 14.6f, 0.f});
    auto& cloth = flag.AddComponent<engine::SpriteRenderer>();
    auto& waving = flag.AddComponent<game::AnimatedSprite>();
    for (int i = 0; i < 3; ++i) {
        waving._sprites.push_back(FlagSprite(i));
    }
    // The frames must be in place first: front() on an empty list is undefined.
    cloth.SetSprite(waving._sprites.front());
    waving._spriteRenderer = &cloth;
    // Playing back and forth joins frame 2 to frame 1 instead of jumping to frame 0, so three
    // frames are enough for a wave.
    waving._pingPong = true;
    waving._timePerFrame = 0.18f;
}

}  // namespace

engine::Color GroundColor(int slot) {
    static const Color colors[kGroundSlots] = {ColorFromHex(0x6aa84f), ColorFromHex(0xb4c3d2),
                                               ColorFromHex(0x74777a), ColorFromHex(0x5a4478),
                                               ColorFromHex(0xa08a6c)};
    // A slot outside the range gets the first colour instead of reading past the array; FogColor
    // does the same.
    return colors[slot >= 0 && slot < kGroundSlots ? slot : 0];
}

engine::Color FogColor(int slot) {
    static const Color colors[kGroundSlots] = {ColorFromHex(0xbfd9f2), ColorFromHex(0xdde7f1),
                                               ColorFromHex(0xa39f96), ColorFromHex(0x9a7fc0),
                                               ColorFromHex(0xdcc8a4)};
    return colors[slot >= 0 && slot < kGroundSlots ? slot : 0];
}

TerrainLook LookOf(BackgroundTypes kind, TerrainVariant variant) {
    // Everything comes from the kind's entry except what the scorched variant replaces: sky, sun
    // and grounds. Ambient light and fog are read from the kind below in both cases.
    const KindLook& k = KindLookOf(kind);
    const bool scorched = variant == TerrainVariant::Scorched;
    const Sky& sky = scorched ? kScorchedSky : k.sky;
    const Sun& sun = scorched ? kScorchedSun : k.sun;
    const Grounds& grounds = scorched ? kScorchedGrounds : k.grounds;
    TerrainLook l;
    l.skyTop = ColorFromHex(sky.top);
    l.skyHorizon = ColorFromHex(sky.horizon);
    l.skyBottom = ColorFromHex(0x707068);
    l.sun = ColorFromHex(sun.color);
    l.sunIntensity = sun.intensity;
    l.ambientIntensity = k.ambient;
    l.fogMode = k.fog.mode;
    l.fogStart = k.fog.start;
    l.fogEnd = k.fog.end;
    l.fogDensity = k.fog.density;
    l.road = ColorFromHex(grounds.road);
    l.farGround = ColorFromHex(grounds.far);
    l.waterBed = ColorFromHex(grounds.waterBed);
    l.waterGlows = grounds.waterGlows;
    return l;
}

// Indices not named here, negative ones included, end up as Rocky. So 7 to 19, 23, 26 to 29 and
// everything from 34 up share that look.
BackgroundTypes BackgroundKindOf(int index) {
    switch (index) {
        // The northern zone: woods and meadows, then the snows.
        case 0:
        case 2:
            return BackgroundTypes::Grass;
        case 1:
        case 3:
        case 6:
            return BackgroundTypes::Forest;
        case 4:
            return BackgroundTypes::Ice;
        case 5:
            return BackgroundTypes::IceSpikes;
        // The eastern zone: its ruined cities and rocky deserts.
        case 20:
        case 21:
        case 22:
            return BackgroundTypes::CityZombies;
        default:
            break;
    }
    if (index == 24 || index == 25 || (index >= 30 && index <= 33)) {
        return BackgroundTypes::Alien;
    }
    return BackgroundTypes::Rocky;
}

TerrainVariant BackgroundVariantOf(int index) {
    // BackgroundKindOf gives Rocky for these same indices, so looked up together they yield
    // scorched ground with rocky props, ambient light and fog.
    return index >= 35 ? TerrainVariant::Scorched : TerrainVariant::Plain;
}

engine::SpriteRef DefaultEnemyHouseSprite() {
    using engine::SpritePart;
    using engine::SpriteShape;
    // Built once on the first call, and later calls return the same sprite, so changing it would
    // change it for every house using it.
    static const engine::SpriteRef sprite = [] {
        auto s = std::make_shared<engine::Sprite>();
        s->name = "Enemy house picture";
        s->size = {128.f, 128.f};
        s->pixelsPerUnit = 32.f;
        s->parts = {
            {SpriteShape::RoundedRectangle,
             {0.f, 0.f, 1.f, 1.f},
             ColorFromHex(0x3b2a20),
             0.f,
             0.12f},
            {SpriteShape::Circle, {0.12f, 0.12f, 0.76f, 0.76f}, ColorFromHex(0xb03a2e), 0.f, 0.2f},
            {SpriteShape::Cross, {0.27f, 0.27f, 0.46f, 0.46f}, ColorFromHex(0xf2e6d0), 0.f, 0.22f},
        };
        return engine::SpriteRef(s);
    }();
    return sprite;
}

void BuildTerrain(Object& root, BackgroundTypes kind, const TerrainField& field,
                  TerrainVariant variant) {
    // The look comes first because the palette takes colours from it, and everything below uses
    // one or both.
    const TerrainLook look = LookOf(kind, variant);
    const Palette palette = MakePalette(kind, look);
    const float length = field.maxX - field.minX;
    const float midX = 0.5f * (field.minX + field.maxX);

    // The ground slots, with the field's own walkable ground and the ground beyond the strip.
    Object& terrain = Child(root, "Terrain", {0.f, 0.f, 0.f});
    auto& visuals = terrain.AddComponent<game::TerrainVisuals>();
    // Materials and fog colours are pushed in step, so an index means the same slot in both lists.
    for (int slot = 0; slot < kGroundSlots; ++slot) {
        visuals._groundMaterials.push_back(
            engine::MakeMaterial(GroundColor(slot), "Ground " + std::to_string(slot)));
        visuals._fogColors.push_back(FogColor(slot));
    }
    for (engine::MeshRenderer* r : field.ground) {
        visuals._terrainRenderers.emplace_back(r);
        // Nothing lies under the ground for its shadow to fall on.
        r->SetCastShadows(false);
    }
    // The kind's setter, as the scene triggers it.
    visuals.CallMethod(game::TerrainVisuals::SetterName(kind));

    auto& light = terrain.AddComponent<game::AmbientLightSettings>();
    light.ambientIntensity = look.ambientIntensity;
    light.backgroundColor = look.skyHorizon;
    light.lightDirectionalColor = look.sun;
    light.lightDirectionalIntensity = look.sunIntensity;
    light.useFog = true;
    // Chosen by kind and not by variant, so scorched land keeps the fog colour of its kind.
    light.fogColor = FogColor(game::TerrainVisuals::GroundSlot(kind));
    light.fogStart = look.fogStart;
    light.fogEnd = look.fogEnd;
    light._fogMode = look.fogMode;
    light._fogDensity = look.fogDensity;
    light._backgroundType = engine::CameraClear::Skybox;
    light._skyboxMaterial = engine::Skybox{look.skyTop, look.skyHorizon, look.skyBottom};

    // The road band, and the ground that reaches the horizon behind the strip.
    auto road = engine::MakeMaterial(look.road, "Road");
    // The box is 1 thick and centred at -0.49, so its top lies at 0.01, just above the ground, and
    // the two surfaces do not fight for the same depth.
    Mesh(root, "Road", MeshKind::Box, {midX, -0.49f, 0.5f * (field.roadMinZ + field.roadMaxZ)},
         {length, 1.f, field.roadMaxZ - field.roadMinZ}, road)
        .SetCastShadows(false);
    // Under the strip too, so that the view past either end of it shows ground, not sky.
    const float farNear = field.minZ - 120.f;
    const float farBack = field.maxZ + 300.f;
    // The top is at -0.53 + 0.5 = -0.03, a little under the strip. It runs 400 past each end, well
    // beyond the 150 within which props are placed behind the strip.
    Mesh(root, "Far ground", MeshKind::Box, {midX, -0.53f, 0.5f * (farNear + farBack)},
         {length + 800.f, 1.f, farBack - farNear}, palette.farGround)
        .SetCastShadows(false);

    const std::vector<PropPick>& props = KindLookOf(kind).props;
    // A fresh generator per call: the same seed, kind and field repeat the same layout.
    Scatter r(field.seed);
    // Behind the strip, thinning out with distance, and beyond both ends.
    const int behind = kind == BackgroundTypes::CityZombies ? 60 : 90;
    for (int i = 0; i < behind; ++i) {
        const float x = r.Next(field.minX - 150.f, field.maxX + 150.f);
        const float depth = r.Next(0.f, 1.f);
        // Squaring the depth crowds props towards the strip: half the draws fall in the nearest
        // quarter, since 0.5 gives 37.5 of the 150 metres. The 6 keeps the row clear of the strip,
        // and the pick's `back` is added on top.
        const float z = field.maxZ + 6.f + depth * depth * 150.f;
        Prop(root, props, palette, r, {x, 0.f, z});
    }
    for (int i = 0; i < 16; ++i) {
        // Alternates the ends, so each gets 8 props, set 12 to 90 metres outside the field and
        // within the strip's depth before the pick's `back`.
        const bool left = i % 2 == 0;
        const float x = left ? r.Next(field.minX - 90.f, field.minX - 12.f)
                             : r.Next(field.maxX + 12.f, field.maxX + 90.f);
        Prop(root, props, palette, r, {x, 0.f, r.Next(field.minZ, field.maxZ)});
    }

    // Water beside the house, behind the strip.
    const float lakeX = field.houseX - r.Next(60.f, 110.f);
    // On the far ground (its top is just below the strip's), beside the house.
    Water(root, look, {lakeX, 0.02f, field.maxZ + 22.f}, {r.Next(50.f, 80.f), 0.f, 20.f},
          variant == TerrainVariant::Scorched ? 0.5f : 0.35f);
    if (kind == BackgroundTypes::Grass) {
        // Stands to the side of the lake, whose far shore reaches at most 110 + 40 = 150 from the
        // house. It takes no draw, so adding it to this one kind leaves the layout alone.
        Windmill(root, palette, {field.houseX - 160.f, 0.f, field.maxZ + 40.f});
    }
    EnemyHouse(root, kind, field, palette);
}

}  // namespace content
