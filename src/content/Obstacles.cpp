/*
 * Keeps the obstacle shapes as a table and turns each entry into a template: a tagged trigger box,
 * an optional nav cut, the components that clear overlaps, and one coloured mesh per part. Three
 * further templates build generator objects, whose rows name the obstacle templates to place,
 * picked by the background type current at the time they are built. Names are the only link
 * between the two halves, so a name in a background's list must also stand in the table. Clear
 * zones are separate trigger boxes that remove obstacles from an area. RegisterObstacleTemplates
 * sets up all the templates and makes the shared materials while doing so.
 */
#include "content/Obstacles.h"

#include <map>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"
#include "model/PhysicsLayers.h"
#include "scenery/DestroyOnCollision.h"
#include "scenery/DestroyOverlapping.h"
#include "scenery/DestroyOverlappingFence.h"
#include "scenery/DestroyOverlappingForward.h"
#include "scenery/ObstacleGeneratorRoot.h"
#include "scenery/ObstaclesGenerator.h"

namespace content {

namespace {

using engine::MeshKind;
using engine::Object;
using game::BackgroundTypes;
using glm::vec3;

constexpr const char* kRoadItem = "RoadItem";
// Walls have their own tag, so a clear zone needs a separate component for them; see
// BuildObstacleClearZone.
constexpr const char* kWall = "Wall";
constexpr const char* kFence = "Fence";
// Put before a table name both when templates are registered and when the background lists are
// made, so the two sides agree: "Obstacles/Pine".
constexpr const char* kPrefix = "Obstacles/";

// How an obstacle clears overlaps when it lands on others.
enum class Clearing {
    KeepNearer,  // of overlapping road items the one further along +z goes
    Yield,       // removes itself where it lands on a road item or a wall ahead
    Breaks,      // keeps the nearer like KeepNearer, and fences it lands on go
    None,        // fences and walls: lines of them may touch
};

// One mesh of an obstacle, placed by its centre relative to the root. A part stands on the ground
// when its height is twice its y: the Crate is 1.4 high with its centre at 0.7. The size is
// measured before the turn, so a lying cylinder still gives its length as y. Entries are filled by
// position, which is why a part that glows but is not turned must spell out a zero turn first.
struct Part {
    MeshKind kind;
    vec3 at, size;
    unsigned color;
    vec3 turn{0.f};  // degrees
    // Zero means no glow: the material keeps the emission it was made with.
    unsigned glow = 0;
};

struct Blueprint {
    // Also the end of the template path, the name of the part objects and the start of the
    // material names, so it must be unique in the table.
    const char* name;
    const char* tag;
    vec3 box;  // the clearing box, standing on the root
    // May be smaller than the clearing box. A Pine claims 3 by 3 units against other obstacles but
    // cuts only 0.8 by 0.8 around its trunk, so units can walk under the crown.
    vec3 nav;  // the nav cut, standing on the root; zero: none (nothing a unit reaches)
    Clearing clearing;
    std::vector<Part> parts;
};

// One material per obstacle part, shared by every copy (many copies draw as one batch). Made when
// the templates are registered: battles on worker threads only read them.
std::vector<engine::MaterialRef> PartMaterials(const Blueprint& blueprint) {
    // The result follows the order of the parts, and BuildObstacle pairs the two lists by index.
    // The index also goes into the name, as in "Pine/0" for the trunk and "Pine/1" for the crown.
    std::vector<engine::MaterialRef> out;
    int index = 0;
    for (const Part& part : blueprint.parts) {
        auto m = engine::MakeMaterial(engine::ColorFromHex(part.color),
                                      std::string(blueprint.name) + "/" + std::to_string(index++));
        if (part.glow) {
            m->emission = engine::ColorFromHex(part.glow);
        }
        out.push_back(std::move(m));
    }
    return out;
}

// The car is 4.2 long along x. Its body spans heights 0.3 to 1.2 and the cabin starts at 1.175, so
// the two overlap slightly and leave no gap. Every car has the same measures and differs only in
// its two colours.
std::vector<Part> Car(unsigned body, unsigned cabin) {
    std::vector<Part> p = {
        {MeshKind::Box, {0.f, 0.75f, 0.f}, {4.2f, 0.9f, 1.9f}, body},
        {MeshKind::Box, {-0.2f, 1.55f, 0.f}, {2.2f, 0.75f, 1.7f}, cabin},
    };
    // Four wheels, one for each pairing of x and z. The quarter turn about x lays the cylinder's
    // axis across the car, making 0.76 the wheel's diameter and 0.3 its thickness. With the centre
    // at 0.38, the wheel just touches the ground.
    for (float x : {-1.3f, 1.3f}) {
        for (float z : {-0.9f, 0.9f}) {
            p.push_back({MeshKind::Cylinder,
                         {x, 0.38f, z},
                         {0.76f, 0.3f, 0.76f},
                         0x1e1e1e,
                         {90.f, 0.f, 0.f}});
        }
    }
    return p;
}

// The trunk reaches up to 2 and the crown spans 1.5 to 6.5, so they overlap. A cap colour of 0
// means no cap, which also rules out pure black as a cap colour.
std::vector<Part> Pine(unsigned crown, unsigned cap) {
    std::vector<Part> p = {
        {MeshKind::Cylinder, {0.f, 1.f, 0.f}, {0.5f, 2.f, 0.5f}, 0x6b4a2b},
        {MeshKind::Cone, {0.f, 4.f, 0.f}, {3.2f, 5.f, 3.2f}, crown},
    };
    // The cap spans 4.65 to 6.55, so its tip comes out just above the crown's. At its base it is
    // 1.7 wide where the crown has narrowed to about 1.2, so it covers the crown's top instead of
    // hiding inside it.
    if (cap) {
        p.push_back({MeshKind::Cone, {0.f, 5.6f, 0.f}, {1.7f, 1.9f, 1.7f}, cap});
    }
    return p;
}

// The table is built on the first call and stays unchanged for the rest of the run. The registered
// builders keep references to its entries, so it must not become a temporary or a list that grows
// later.
const std::vector<Blueprint>& Blueprints() {
    static const std::vector<Blueprint> blueprints = {
        // ---- trees and plants
        {"Pine",
         kRoadItem,
         {3.f, 7.f, 3.f},
         {0.8f, 2.f, 0.8f},
         Clearing::Breaks,
         Pine(0x2f6b33, 0)},
        {"SnowPine",
         kRoadItem,
         {3.f, 7.f, 3.f},
         {0.8f, 2.f, 0.8f},
         Clearing::Breaks,
         Pine(0x2d5a40, 0xf2f6fa)},
        {"Oak",
         kRoadItem,
         {4.f, 6.f, 4.f},
         {1.f, 2.f, 1.f},
         Clearing::Breaks,
         {{MeshKind::Cylinder, {0.f, 1.4f, 0.f}, {0.7f, 2.8f, 0.7f}, 0x70502f},
          {MeshKind::Sphere, {0.f, 4.2f, 0.f}, {4.2f, 3.4f, 4.2f}, 0x4f8a35}}},
        {"DeadTree",
         kRoadItem,
         {2.f, 5.f, 2.f},
         {0.8f, 2.f, 0.8f},
         Clearing::Breaks,
         {{MeshKind::Cylinder, {0.f, 2.f, 0.f}, {0.45f, 4.f, 0.45f}, 0x5a4a3c},
          {MeshKind::Cylinder, {0.5f, 3.2f, 0.f}, {0.2f, 1.6f, 0.2f}, 0x5a4a3c, {0.f, 0.f, -40.f}},
          {MeshKind::Cylinder,
           {-0.4f, 2.6f, 0.2f},
           {0.2f, 1.3f, 0.2f},
           0x5a4a3c,
           {0.f, 0.f, 45.f}}}},
        {"Bush",
         kRoadItem,
         {2.2f, 1.4f, 2.2f},
         {1.8f, 1.4f, 1.8f},
         Clearing::Breaks,
         {{MeshKind::Sphere, {0.f, 0.6f, 0.f}, {2.2f, 1.4f, 2.2f}, 0x3f7a2e}}},
        {"Stump",
         kRoadItem,
         {1.f, 0.7f, 1.f},
         {1.f, 0.7f, 1.f},
         Clearing::KeepNearer,
         {{MeshKind::Cylinder, {0.f, 0.35f, 0.f}, {0.9f, 0.7f, 0.9f}, 0x7a5634}}},
        {"Log",
         kRoadItem,
         {4.f, 0.8f, 0.9f},
         {4.f, 0.8f, 0.9f},
         Clearing::KeepNearer,
         {{MeshKind::Cylinder,
           {0.f, 0.38f, 0.f},
           {0.75f, 4.f, 0.75f},
           0x6e4c2c,
           {0.f, 0.f, 90.f}}}},
        {"Cactus",
         kRoadItem,
         {1.6f, 3.f, 1.f},
         {0.8f, 3.f, 0.8f},
         Clearing::Breaks,
         {{MeshKind::Capsule, {0.f, 1.4f, 0.f}, {0.6f, 2.8f, 0.6f}, 0x4d7f3a},
          {MeshKind::Capsule, {0.55f, 1.7f, 0.f}, {0.35f, 1.1f, 0.35f}, 0x4d7f3a}}},
        // ---- farm
        {"HayBale",
         kRoadItem,
         {2.f, 1.4f, 1.5f},
         {2.f, 1.4f, 1.5f},
         Clearing::Breaks,
         {{MeshKind::Cylinder,
           {0.f, 0.72f, 0.f},
           {1.45f, 2.f, 1.45f},
           0xd9b85a,
           {0.f, 0.f, 90.f}}}},
        {"HayStack",
         kRoadItem,
         {2.6f, 2.4f, 2.6f},
         {2.4f, 2.4f, 2.4f},
         Clearing::Breaks,
         {{MeshKind::Cone, {0.f, 1.2f, 0.f}, {2.6f, 2.4f, 2.6f}, 0xe0c060}}},
        {"Fence",
         kFence,
         {4.f, 1.3f, 0.3f},
         {},
         Clearing::None,
         {{MeshKind::Box, {-1.9f, 0.6f, 0.f}, {0.2f, 1.2f, 0.2f}, 0x8a6a45},
          {MeshKind::Box, {1.9f, 0.6f, 0.f}, {0.2f, 1.2f, 0.2f}, 0x8a6a45},
          {MeshKind::Box, {0.f, 0.9f, 0.f}, {4.f, 0.15f, 0.08f}, 0xa07c50},
          {MeshKind::Box, {0.f, 0.45f, 0.f}, {4.f, 0.15f, 0.08f}, 0xa07c50}}},
        {"Cart",
         kRoadItem,
         {3.f, 1.5f, 1.8f},
         {3.f, 1.5f, 1.8f},
         Clearing::Breaks,
         {{MeshKind::Box, {0.f, 0.9f, 0.f}, {2.6f, 0.7f, 1.5f}, 0x8b6239},
          {MeshKind::Cylinder,
           {0.f, 0.55f, -0.85f},
           {1.1f, 0.12f, 1.1f},
           0x4a3520,
           {90.f, 0.f, 0.f}},
          {MeshKind::Cylinder,
           {0.f, 0.55f, 0.85f},
           {1.1f, 0.12f, 1.1f},
           0x4a3520,
           {90.f, 0.f, 0.f}}}},
        {"Crate",
         kRoadItem,
         {1.4f, 1.4f, 1.4f},
         {1.4f, 1.4f, 1.4f},
         Clearing::Yield,
         {{MeshKind::Box, {0.f, 0.7f, 0.f}, {1.4f, 1.4f, 1.4f}, 0xa8804a}}},
        {"Barrel",
         kRoadItem,
         {1.f, 1.2f, 1.f},
         {1.f, 1.2f, 1.f},
         Clearing::Yield,
         {{MeshKind::Cylinder, {0.f, 0.6f, 0.f}, {0.9f, 1.2f, 0.9f}, 0x3d6a8a}}},
        // ---- rocks
        {"Rock",
         kRoadItem,
         {2.f, 1.3f, 1.6f},
         {2.f, 1.3f, 1.6f},
         Clearing::KeepNearer,
         {{MeshKind::Sphere, {0.f, 0.5f, 0.f}, {2.f, 1.6f, 1.6f}, 0x8a8780}}},
        {"Boulder",
         kRoadItem,
         {4.f, 3.f, 3.4f},
         {3.6f, 3.f, 3.f},
         Clearing::KeepNearer,
         {{MeshKind::Sphere, {0.f, 1.2f, 0.f}, {4.f, 3.2f, 3.4f}, 0x7b776f},
          {MeshKind::Sphere, {1.2f, 0.6f, 0.8f}, {1.8f, 1.4f, 1.6f}, 0x8e8a82}}},
        {"RockPillar",
         kRoadItem,
         {2.6f, 6.f, 2.6f},
         {2.4f, 6.f, 2.4f},
         Clearing::KeepNearer,
         {{MeshKind::Cylinder, {0.f, 1.5f, 0.f}, {2.4f, 3.f, 2.4f}, 0x857a6a},
          {MeshKind::Cylinder, {0.f, 4.2f, 0.f}, {1.7f, 2.6f, 1.7f}, 0x9a8e7c}}},
        {"Cliff",
         kRoadItem,
         {14.f, 12.f, 9.f},
         {},
         Clearing::KeepNearer,
         {{MeshKind::Box, {0.f, 5.f, 0.f}, {14.f, 10.f, 9.f}, 0x7d7264, {0.f, 12.f, 0.f}},
          {MeshKind::Box, {3.f, 10.5f, 1.f}, {8.f, 3.f, 6.f}, 0x8c8172, {0.f, -8.f, 0.f}}}},
        // ---- ice
        {"IceBlock",
         kRoadItem,
         {2.2f, 1.6f, 2.f},
         {2.2f, 1.6f, 2.f},
         Clearing::KeepNearer,
         {{MeshKind::Box,
           {0.f, 0.8f, 0.f},
           {2.2f, 1.6f, 2.f},
           0xa8d8f0,
           {0.f, 0.f, 0.f},
           0x10202a}}},
        {"SnowDrift",
         kRoadItem,
         {3.2f, 0.9f, 2.2f},
         {3.f, 0.9f, 2.f},
         Clearing::KeepNearer,
         {{MeshKind::Sphere, {0.f, 0.2f, 0.f}, {3.2f, 1.4f, 2.2f}, 0xf4f8fb}}},
        {"Snowman",
         kRoadItem,
         {1.4f, 2.4f, 1.4f},
         {1.2f, 2.4f, 1.2f},
         Clearing::Yield,
         {{MeshKind::Sphere, {0.f, 0.55f, 0.f}, {1.3f, 1.2f, 1.3f}, 0xf6f9fc},
          {MeshKind::Sphere, {0.f, 1.45f, 0.f}, {0.95f, 0.9f, 0.95f}, 0xf6f9fc},
          {MeshKind::Sphere, {0.f, 2.1f, 0.f}, {0.6f, 0.6f, 0.6f}, 0xf6f9fc},
          {MeshKind::Cone, {0.f, 2.1f, -0.4f}, {0.12f, 0.4f, 0.12f}, 0xf08020, {-90.f, 0.f, 0.f}}}},
        {"IceSpike",
         kRoadItem,
         {1.8f, 6.f, 1.8f},
         {1.4f, 6.f, 1.4f},
         Clearing::KeepNearer,
         {{MeshKind::Cone,
           {0.f, 3.f, 0.f},
           {1.6f, 6.f, 1.6f},
           0x9fe6f5,
           {0.f, 0.f, 0.f},
           0x143038}}},
        {"IceSpikes",
         kRoadItem,
         {3.4f, 7.f, 3.4f},
         {2.8f, 7.f, 2.8f},
         Clearing::KeepNearer,
         {{MeshKind::Cone,
           {0.f, 3.5f, 0.f},
           {1.6f, 7.f, 1.6f},
           0x9fe6f5,
           {0.f, 0.f, 0.f},
           0x143038},
          {MeshKind::Cone, {1.f, 2.f, 0.6f}, {1.f, 4.f, 1.f}, 0xb8eef8, {0.f, 0.f, -15.f}},
          {MeshKind::Cone, {-0.9f, 1.6f, -0.5f}, {0.9f, 3.2f, 0.9f}, 0xb8eef8, {10.f, 0.f, 12.f}}}},
        // ---- city
        {"CarRed",
         kRoadItem,
         {4.4f, 2.f, 2.f},
         {4.4f, 2.f, 2.f},
         Clearing::Breaks,
         Car(0xb8322a, 0x9a2a24)},
        {"CarBlue",
         kRoadItem,
         {4.4f, 2.f, 2.f},
         {4.4f, 2.f, 2.f},
         Clearing::Breaks,
         Car(0x2f5fa8, 0x284f8a)},
        {"Taxi",
         kRoadItem,
         {4.4f, 2.f, 2.f},
         {4.4f, 2.f, 2.f},
         Clearing::Breaks,
         Car(0xe8c021, 0xd0aa18)},
        {"BurntCar",
         kRoadItem,
         {4.4f, 2.f, 2.f},
         {4.4f, 2.f, 2.f},
         Clearing::Yield,
         Car(0x3a3330, 0x2a2522)},
        {"Barricade",
         kRoadItem,
         {3.f, 1.2f, 0.6f},
         {3.f, 1.2f, 0.6f},
         Clearing::Yield,
         {{MeshKind::Box, {0.f, 0.85f, 0.f}, {3.f, 0.4f, 0.12f}, 0xd8402a},
          {MeshKind::Box, {-1.2f, 0.45f, 0.f}, {0.12f, 0.9f, 0.5f}, 0xeeeeee},
          {MeshKind::Box, {1.2f, 0.45f, 0.f}, {0.12f, 0.9f, 0.5f}, 0xeeeeee}}},
        {"ConcreteWall",
         kWall,
         {4.f, 1.3f, 0.9f},
         {4.f, 1.3f, 0.9f},
         Clearing::None,
         {{MeshKind::Box, {0.f, 0.65f, 0.f}, {4.f, 1.3f, 0.9f}, 0xa7a49c}}},
        {"Dumpster",
         kRoadItem,
         {2.6f, 1.7f, 1.7f},
         {2.6f, 1.7f, 1.7f},
         Clearing::Breaks,
         {{MeshKind::Box, {0.f, 0.75f, 0.f}, {2.5f, 1.5f, 1.6f}, 0x2f6e43},
          {MeshKind::Box, {0.f, 1.55f, 0.f}, {2.6f, 0.12f, 1.7f}, 0x24573a}}},
        {"Building",
         kRoadItem,
         {12.f, 18.f, 10.f},
         {},
         Clearing::KeepNearer,
         {{MeshKind::Box, {0.f, 9.f, 0.f}, {12.f, 18.f, 10.f}, 0x8d8478},
          {MeshKind::Box, {0.f, 18.4f, 0.f}, {12.4f, 0.8f, 10.4f}, 0x5e574f},
          {MeshKind::Box,
           {0.f, 10.f, -5.02f},
           {9.f, 12.f, 0.05f},
           0x3c4654,
           {0.f, 0.f, 0.f},
           0x1a1c10}}},
        {"Tower",
         kRoadItem,
         {9.f, 30.f, 9.f},
         {},
         Clearing::KeepNearer,
         {{MeshKind::Box, {0.f, 15.f, 0.f}, {9.f, 30.f, 9.f}, 0x6f7580},
          {MeshKind::Box,
           {0.f, 16.f, -4.52f},
           {7.f, 26.f, 0.05f},
           0x2e3846,
           {0.f, 0.f, 0.f},
           0x202418}}},
        // ---- alien
        {"Crystal",
         kRoadItem,
         {1.8f, 4.f, 1.8f},
         {1.4f, 4.f, 1.4f},
         Clearing::KeepNearer,
         {{MeshKind::Cone,
           {0.f, 2.f, 0.f},
           {1.5f, 4.f, 1.5f},
           0x8a5cff,
           {0.f, 0.f, 8.f},
           0x40208a}}},
        {"AlienPod",
         kRoadItem,
         {2.4f, 2.2f, 2.4f},
         {2.2f, 2.2f, 2.2f},
         Clearing::Breaks,
         {{MeshKind::Sphere, {0.f, 1.f, 0.f}, {2.3f, 2.1f, 2.3f}, 0x5a7a4a},
          {MeshKind::Sphere,
           {0.f, 1.9f, 0.f},
           {0.8f, 0.5f, 0.8f},
           0x9cff6a,
           {0.f, 0.f, 0.f},
           0x4c9a30}}},
        {"Obelisk",
         kRoadItem,
         {1.6f, 7.f, 1.6f},
         {1.6f, 7.f, 1.6f},
         Clearing::KeepNearer,
         {{MeshKind::Box, {0.f, 3.5f, 0.f}, {1.4f, 7.f, 1.4f}, 0x2a2a3a},
          {MeshKind::Box,
           {0.f, 5.5f, -0.72f},
           {0.3f, 2.5f, 0.05f},
           0x40e0d0,
           {0.f, 0.f, 0.f},
           0x30a8a0}}},
        {"HoverCar",
         kRoadItem,
         {4.4f, 2.f, 2.f},
         {4.4f, 2.f, 2.f},
         Clearing::Breaks,
         {{MeshKind::Capsule, {0.f, 1.f, 0.f}, {1.6f, 4.2f, 1.6f}, 0xc0c8d8, {0.f, 0.f, 90.f}},
          {MeshKind::Box,
           {0.f, 0.3f, 0.f},
           {3.2f, 0.1f, 1.2f},
           0x40e0ff,
           {0.f, 0.f, 0.f},
           0x40c0e0}}},
        {"AlienSpire",
         kRoadItem,
         {6.f, 24.f, 6.f},
         {},
         Clearing::KeepNearer,
         {{MeshKind::Cone, {0.f, 12.f, 0.f}, {6.f, 24.f, 6.f}, 0x46405a},
          {MeshKind::Sphere,
           {0.f, 16.f, 0.f},
           {3.2f, 3.2f, 3.2f},
           0xd07fff,
           {0.f, 0.f, 0.f},
           0x6a3a8a}}},
    };
    return blueprints;
}

// Builds one copy on the given root. The root alone carries the tag, the layer, the trigger box
// and the clearing components; the parts are plain meshes below it. So what counts in an overlap
// is the blueprint's box, not the visible shape. The materials must come from PartMaterials for
// this same blueprint, one for each part.
void BuildObstacle(Object& root, const Blueprint& blueprint,
                   const std::vector<engine::MaterialRef>& materials) {
    root.SetTag(blueprint.tag);
    root.SetLayer(game::PhysicsLayers::kObstacleLayer);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    // Raising the centre by half the height puts the bottom of the box at the root: a Pine's box
    // is 7 high and centred at 3.5.
    box.SetCenter({0.f, 0.5f * blueprint.box.y, 0.f});
    box.SetSize(blueprint.box);
    // Entries with an empty nav size (Fence, Cliff, Building, Tower and AlienSpire) get no nav
    // obstacle at all. Only x is looked at, so a size with a zero x counts as none even if y and z
    // are set.
    if (blueprint.nav.x > 0.f) {
        auto& nav = root.AddComponent<engine::NavObstacle>();
        nav.SetCenter({0.f, 0.5f * blueprint.nav.y, 0.f});
        nav.SetSize(blueprint.nav);
    }
    // Each rule becomes a set of components on the root. Breaks is KeepNearer plus the fence
    // component, so a change to how road items clear each other has to be made in both cases.
    switch (blueprint.clearing) {
        case Clearing::KeepNearer:
            root.AddComponent<game::DestroyOverlappingForward>()._useMinDist = false;
            break;
        case Clearing::Yield:
            root.AddComponent<game::DestroyOnCollision>();
            break;
        case Clearing::Breaks:
            root.AddComponent<game::DestroyOverlappingForward>()._useMinDist = false;
            root.AddComponent<game::DestroyOverlappingFence>();
            break;
        // Without a component of its own, the obstacle removes nothing, but others and the clear
        // zones can still remove it.
        case Clearing::None:
            break;
    }
    for (size_t i = 0; i < blueprint.parts.size(); ++i) {
        const Part& part = blueprint.parts[i];
        Object& o = root.GetWorld().CreateObject(blueprint.name, &root.GetTransform());
        o.GetTransform().SetLocalPosition(part.at);
        o.GetTransform().SetLocalEulerAngles(part.turn);
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        mesh.SetKind(part.kind);
        // The size goes to the mesh and not to the transform's scale, so the part's position and
        // turn are given in plain world units.
        mesh.SetSize(part.size);
        mesh.SetSharedMaterial(materials[i]);
    }
}

// Repeated names are kept, and the background lists use this as a weight: Forest's beyond list
// names Pine three times in five, so an even pick gives pines most often.
std::vector<std::string> Paths(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) {
        out.push_back(std::string(kPrefix) + n);
    }
    return out;
}

// One row of a generator template, in world positions (the template stands at the origin).
struct Row {
    // The generator's starting point on the ground; AddRow sets y to 0.
    float x, z;
    int count, depth;
    float spacing, spacingFactor;
    // The builders below fill these by position, so the four flags at the end of a row read sink,
    // lift, turn, backRow. Swapping two of them still compiles.
    bool sink = false, lift = false, turn = false, backRow = true;
};

// Field rows span x -850 .. about -140 (the formation strip is -950 .. -100; the castle strip's
// -700 .. -430 lies inside it) with a back row reaching towards -980.
constexpr float kRowStartX = -850.f;

// Adds one generator object below the root and copies the row's settings to it. Each call makes
// its own object, so a template may hold several rows with different depths or lists.
void AddRow(Object& root, const Row& row, const std::vector<std::string>& templates) {
    // An empty list adds no object, so a generator is not set up with nothing to choose from.
    if (templates.empty()) {
        return;
    }
    Object& o = root.GetWorld().CreateObject("Obstacles Row", &root.GetTransform());
    o.GetTransform().SetLocalPosition({row.x, 0.f, row.z});
    auto& g = o.AddComponent<game::ObstaclesGenerator>();
    g.Count = row.count;
    g.ZDistMax = row.depth;
    g._obstaclesTemplates = templates;
    g._spacing = row.spacing;
    g._spacingFactor = row.spacingFactor;
    g._translateRandomY = row.sink;
    g._translateSmallY = row.lift;
    g._random90Degree = row.turn;
    g._backAlgo = row.backRow;
    // Rows off the pavement band stand at the height of the ground beside it.
    g._usePavement = !row.sink;
}

// Shared start of the three generator templates. It renames the root to one fixed name, so a
// generator can be looked up without knowing which template it came from. It also stores the
// background type its rows are chosen for, which lets a leftover generator be told from one that
// fits the current background.
void GeneratorRoot(Object& root) {
    root.SetName(game::ObstacleGeneratorRoot::kObjectName);
    // Without this the generator would go away with the scene it was made in.
    root.SetSurvivesSceneLoad(true);
    root.AddComponent<game::ObstacleGeneratorRoot>().BackgroundType =
        game::GameModel::BackgroundType;
}

// Turned obstacles suit the kinds whose obstacles have a long side (cars, carts, logs).
bool Turns(BackgroundTypes kind) {
    return kind == BackgroundTypes::CityZombies || kind == BackgroundTypes::Grass ||
           kind == BackgroundTypes::Alien;
}

// The obstacles on the field itself: a near and a far row that draw on the same list.
void BuildGeneratorA(Object& root) {
    GeneratorRoot(root);
    // Read when the template is built, not when it is registered, so one registered template
    // serves every background.
    const BackgroundTypes kind = game::GameModel::BackgroundType;
    const ObstacleSet& set = ObstaclesOf(kind);
    const bool turn = Turns(kind);
    AddRow(root,
           {kRowStartX, kNearRowZ, 48, static_cast<int>(kNearRowDepth), 5.f, 7.f, false, false,
            turn, true},
           set.field);
    // Starts at -830, 20 further along x than the near row, so the two rows do not begin in line.
    AddRow(root,
           {kRowStartX + 20.f, kFarRowZ, 48, static_cast<int>(kFarRowDepth), 5.f, 7.f, false, false,
            turn, true},
           set.field);
}

// The scenery beyond the field, in one row of 60 that starts at -910.
void BuildGeneratorB(Object& root) {
    GeneratorRoot(root);
    const BackgroundTypes kind = game::GameModel::BackgroundType;
    // Buildings, cliffs and spires sink by a varying amount: their skyline is uneven.
    const bool sink = kind == BackgroundTypes::CityZombies || kind == BackgroundTypes::Rocky ||
                      kind == BackgroundTypes::Alien || kind == BackgroundTypes::IceSpikes;
    AddRow(root,
           {kRowStartX - 60.f, kBeyondRowZ, 60, static_cast<int>(kBeyondRowDepth), 6.f, 8.f, sink,
            false, false, true},
           ObstaclesOf(kind).beyond);
}

// The foreground row, starting at -890. It is the only one that sets lift, and as it never sinks
// it stays at pavement height.
void BuildGeneratorC(Object& root) {
    GeneratorRoot(root);
    const BackgroundTypes kind = game::GameModel::BackgroundType;
    AddRow(root,
           {kRowStartX - 40.f, kForegroundRowZ, 50, static_cast<int>(kForegroundRowDepth), 6.f, 8.f,
            false, true, Turns(kind), true},
           ObstaclesOf(kind).foreground);
}

}  // namespace

// Each entry gives its lists in the order field, beyond, foreground. The names are not checked
// here: a misspelt one would still give a path, but one that no template is registered under.
const ObstacleSet& ObstaclesOf(BackgroundTypes kind) {
    // Built once and kept, so the returned reference stays valid for the whole run.
    static const std::map<BackgroundTypes, ObstacleSet> sets = {
        {BackgroundTypes::Forest,
         {Paths({"Bush", "Stump", "Log", "Rock", "Pine", "Bush", "Oak"}),
          Paths({"Pine", "Pine", "Oak", "Pine", "Boulder"}),
          Paths({"Bush", "Rock", "Stump", "Fence"})}},
        {BackgroundTypes::Ice,
         {Paths({"IceBlock", "SnowDrift", "Snowman", "SnowPine", "Rock", "IceBlock"}),
          Paths({"SnowPine", "SnowPine", "IceSpikes", "SnowPine"}),
          Paths({"SnowDrift", "IceBlock", "Fence"})}},
        {BackgroundTypes::IceSpikes,
         {Paths({"IceSpike", "IceBlock", "IceSpikes", "SnowDrift", "IceSpike"}),
          Paths({"IceSpikes", "IceSpike", "IceSpikes", "SnowPine"}),
          Paths({"SnowDrift", "IceBlock", "IceSpike"})}},
        {BackgroundTypes::CityZombies,
         {Paths({"CarRed", "CarBlue", "Taxi", "BurntCar", "Barricade", "ConcreteWall", "Dumpster",
                 "Barrel", "Crate"}),
          Paths({"Building", "Tower", "Building", "Building"}),
          Paths({"Barricade", "ConcreteWall", "Barrel", "BurntCar"})}},
        {BackgroundTypes::Grass,
         {Paths({"HayBale", "HayStack", "Cart", "Crate", "Bush", "Oak", "HayBale"}),
          Paths({"Oak", "Oak", "HayStack", "Pine"}), Paths({"Fence", "Fence", "HayBale", "Bush"})}},
        {BackgroundTypes::Alien,
         {Paths({"Crystal", "AlienPod", "Obelisk", "HoverCar", "Crystal", "Rock"}),
          Paths({"AlienSpire", "Crystal", "AlienSpire", "Obelisk"}),
          Paths({"Crystal", "AlienPod", "Rock"})}},
        {BackgroundTypes::Rocky,
         {Paths({"Rock", "Boulder", "DeadTree", "RockPillar", "Cactus", "Rock"}),
          Paths({"Cliff", "RockPillar", "Cliff", "Boulder"}),
          Paths({"Rock", "Rock", "DeadTree", "Cactus"})}},
    };
    auto it = sets.find(kind);
    // A kind without an entry gets Forest's lists. The Forest entry must therefore stay, as at()
    // throws when its key is absent.
    return it != sets.end() ? it->second : sets.at(BackgroundTypes::Forest);
}

// Reads the same table as the registration, so every path returned has a template once
// RegisterObstacleTemplates has run. The generator templates are not included.
std::vector<std::string> ObstacleTemplatePaths() {
    std::vector<std::string> out;
    for (const Blueprint& s : Blueprints()) {
        out.push_back(std::string(kPrefix) + s.name);
    }
    return out;
}

// Makes a box-shaped zone from world bounds and returns it, so the caller can keep hold of it.
// Each minimum must lie below its maximum, or the box would get a negative size.
Object& BuildObstacleClearZone(engine::World& world, const char* name, float minX, float maxX,
                               float minZ, float maxZ) {
    // The zone reaches from 6 below the ground to 0.3 above it. Obstacle boxes start at their
    // root, so a low zone is enough to touch one standing on the ground, and the depth still
    // catches those that were sunk.
    const vec3 min{minX, -6.f, minZ}, max{maxX, 0.3f, maxZ};
    Object& zone = world.CreateObject(name);
    zone.SetLayer(game::PhysicsLayers::kObstacleLayer);
    // The object sits in the middle of the bounds and the box takes their full extent. For x from
    // -700 to -430 that is a centre of -565 and a width of 270.
    zone.GetTransform().SetPosition(0.5f * (min + max));
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(max - min);
    zone.AddComponent<game::DestroyOverlapping>();
    // One component looks for one tag, so walls need a second one next to the first, which keeps
    // its default tag. Fences are handled by the third.
    zone.AddComponent<game::DestroyOverlapping>()._tagName = kWall;
    zone.AddComponent<game::DestroyOverlappingFence>();
    return zone;
}

// Has to run before a generator places its first obstacle, since rows refer to these templates by
// path.
void RegisterObstacleTemplates() {
    for (const Blueprint& blueprint : Blueprints()) {
        // The entry is captured by reference, which holds because the table lives as long as the
        // program. The materials are made here, once per blueprint, and kept inside the builder,
        // so each copy it builds uses the same ones.
        engine::RegisterTemplate(std::string(kPrefix) + blueprint.name,
                                 [&blueprint, materials = PartMaterials(blueprint)](Object& root) {
                                     BuildObstacle(root, blueprint, materials);
                                 });
    }
    // The position in the path list decides which rows a path stands for: 0 the field, 1 the
    // scenery beyond it, 2 the foreground. Reordering the list would swap them without an error.
    engine::RegisterTemplate(kObstacleGeneratorPaths[0], BuildGeneratorA);
    engine::RegisterTemplate(kObstacleGeneratorPaths[1], BuildGeneratorB);
    engine::RegisterTemplate(kObstacleGeneratorPaths[2], BuildGeneratorC);
}

}  // namespace content
