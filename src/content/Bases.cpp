/*
 * Registers the templates for battle backgrounds, both sides' bases and the rubble of broken
 * pieces. Each registered builder gets a root object and fills it with children. For a base,
 * BuildPlayerCastle or BuildEnemyCastle sets up a BaseBuild, BuildPieces calls Piece for each
 * part, and every Piece appends its Castle to the shared order list, which is handed to
 * CastleVisuals once the pieces are done. A piece and its rubble are tied together only by the
 * path string from FracturePath.
 */
#include "content/Bases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "battle/Castle.h"
#include "content/CastleField.h"
#include "content/Terrain.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "model/PhysicsLayers.h"
#include "production/CastleVisuals.h"
#include "production/EnemyCastleVisuals.h"
#include "production/PlayerCastleVisuals.h"
#include "units/DestroyAfterTime.h"
#include "units/RagdollController.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::MeshKind;
using engine::Object;
using glm::vec3;
namespace cf = castlefield;

// Makes a child with a mesh and nothing else: no collider or nav obstacle, so callers that need
// something solid must add those themselves.
Object& MeshObject(Object& parent, const std::string& name, MeshKind kind, const vec3& at,
                   const vec3& size, const Color& color) {
    Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(engine::MakeMaterial(color, name));
    return o;
}

// ---------------------------------------------------------------- scenery

void BuildBackground(Object& root, int index) {
    const float length = cf::kWalkMaxX - cf::kWalkMinX;
    const float depth = cf::kWalkMaxZ - cf::kWalkMinZ;
    // The box is one unit high and centred at -0.5, which puts its top at y = 0, the height on
    // which the base pieces stand.
    const vec3 center{0.5f * (cf::kWalkMinX + cf::kWalkMaxX), -0.5f,
                      0.5f * (cf::kWalkMinZ + cf::kWalkMaxZ)};
    const vec3 size{length, 1.f, depth};
    Object& ground =
        MeshObject(root, "Ground", MeshKind::Box, center, size, ColorFromHex(0x6aa84f));
    ground.SetTag("Battle ground");
    ground.SetLayer(game::PhysicsLayers::kGroundLayer);
    // Collider and nav surface take the mesh's size, so the ground that is seen, hit and walked on
    // stays the same area.
    ground.AddComponent<engine::BoxCollider>().SetSize(size);
    ground.AddComponent<engine::NavSurface>().SetSize(size);
    // Seen below the camera, nearer than the walkable strip.
    Object& apron =
        MeshObject(root, "Foreground", MeshKind::Box, {center.x, -0.51f, cf::kWalkMinZ - 40.f},
                   {length + 400.f, 1.f, 80.f}, ColorFromHex(0x62a047));

    TerrainField field;
    field.minX = cf::kWalkMinX;
    field.maxX = cf::kWalkMaxX;
    field.minZ = cf::kWalkMinZ;
    field.maxZ = cf::kWalkMaxZ;
    field.roadMinZ = cf::kBaseZ - 6.f;
    field.roadMaxZ = cf::kBaseZ + 6.f;
    field.houseX = cf::kEnemyBaseX + 22.f;
    field.ground = {ground.GetComponent<engine::MeshRenderer>(),
                    apron.GetComponent<engine::MeshRenderer>()};
    // The seed depends on the index alone, so a background gets the same one each time it is
    // built; index 0 gives 1.
    field.seed = static_cast<uint32_t>(index) + 1u;
    BuildTerrain(root, BackgroundKindOf(index), field, BackgroundVariantOf(index));
}

// ---------------------------------------------------------------- bases

struct BaseStyle {
    // Becomes a part of the fracture template path, so renaming a style renames its rubble
    // templates.
    const char* name;
    Color stone, trim, roof;
};

// The constants below are positions in this array, so its order and theirs must change together.
// Builders and registered templates keep references to the entries, which works because the array
// lives as long as the program.
const BaseStyle kStyles[] = {
    {"Stone", ColorFromHex(0x8d8d8d), ColorFromHex(0x6e6e6e), ColorFromHex(0x8a2b2b)},
    {"Sand", ColorFromHex(0xc9a36a), ColorFromHex(0xa8844e), ColorFromHex(0x8a5a2b)},
    {"Alien", ColorFromHex(0x7d8fa8), ColorFromHex(0x50607a), ColorFromHex(0x40e0d0)},
    {"Hell", ColorFromHex(0x4a3030), ColorFromHex(0x301c1c), ColorFromHex(0xd04010)},
    {"Blue", ColorFromHex(0x9aa4b0), ColorFromHex(0x7a8490), ColorFromHex(0x2b5a9a)},
};
constexpr int kStoneStyle = 0, kSandStyle = 1, kAlienStyle = 2, kHellStyle = 3, kBlueStyle = 4;

// The narrow range has to be tested first, as 24 to 29 would otherwise fall into the test for 17
// and up. So 20 gives hell, 26 alien, and 30 hell again.
int EnemyStyle(int index) {
    if (index >= 24 && index <= 29) {
        return kAlienStyle;
    }
    if (index >= 17) {
        return kHellStyle;
    }
    if (index >= 9) {
        return kSandStyle;
    }
    return kStoneStyle;
}

enum class PieceKind { Gate, Wall, Tower, Keep };
// The text is the last part of the fracture path. The return after the switch only serves a value
// outside the enum.
const char* PieceName(PieceKind k) {
    switch (k) {
        case PieceKind::Gate:
            return "Gate";
        case PieceKind::Wall:
            return "Wall";
        case PieceKind::Tower:
            return "Tower";
        case PieceKind::Keep:
            return "Keep";
    }
    return "Wall";
}
// x is the thickness along the field, y the height and z the width across it. Piece and
// BuildFracture both read these sizes, so rubble fills the space the piece took up; BuildPieces
// spaces the wall line to match the widths.
vec3 PieceSize(PieceKind k) {
    switch (k) {
        case PieceKind::Gate:
            return {3.f, 8.f, 7.f};
        case PieceKind::Wall:
            return {2.5f, 6.f, 11.f};
        case PieceKind::Tower:
            return {6.f, 12.f, 6.f};
        case PieceKind::Keep:
            return {11.f, 15.f, 11.f};
    }
    return {1.f, 1.f, 1.f};
}

// Gives for example Game/CastleFracture/Stone/Gate. Piece stores this string and
// RegisterBaseTemplates registers under it, so both must go through this function.
std::string FracturePath(const BaseStyle& style, PieceKind kind) {
    return std::string("Game/CastleFracture/") + style.name + "/" + PieceName(kind);
}

// Working state for one base while its builder runs. It holds references to the root and style, so
// it must not outlive them.
struct BaseBuild {
    Object& root;
    const BaseStyle& style;
    const char* tag;
    float front;  // +1: the field lies towards +x
    float baseX;
    float livesScale;
    // Filled by Piece in call order, which becomes the destruction order given to CastleVisuals.
    std::vector<engine::Ref<game::Castle>> order;
};

// Builds one standing piece and appends it to the order. dx is measured from the base towards the
// field, so the same layout serves both sides: with front = -1 a positive dx lowers x. The
// collider, nav obstacle and mesh share one centre and size.
game::Castle& Piece(BaseBuild& b, const char* name, PieceKind kind, float dx, float z, float lives,
                    bool victoryOnDestroy = false) {
    const vec3 size = PieceSize(kind);
    const vec3 at{b.baseX + b.front * dx, 0.f, z};
    Object& o = b.root.GetWorld().CreateObject(name, &b.root.GetTransform());
    o.SetTag(b.tag);
    o.SetLayer(cf::kCastleLayer);
    o.GetTransform().SetLocalPosition(at);
    // The object's origin is at its foot, so everything is raised by half the height; a gate 8
    // high has its middle at 4.
    const vec3 middle{0.f, 0.5f * size.y, 0.f};
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetCenter(middle);
    box.SetSize(size);
    auto& obstacle = o.AddComponent<engine::NavObstacle>();
    obstacle.SetCenter(middle);
    obstacle.SetSize(size);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind == PieceKind::Tower ? MeshKind::Cylinder : MeshKind::Box);
    mesh.SetCenter(middle);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(engine::MakeMaterial(b.style.stone, name));

    // Decoration that falls with the piece.
    switch (kind) {
        case PieceKind::Gate:
            // The gate reaches 1.5 from its centre and the door spans 1.45 to 1.65, so it stands
            // 0.15 proud on the side facing the field.
            MeshObject(o, "Door", MeshKind::Box, {b.front * 1.55f, 2.5f, 0.f}, {0.2f, 5.f, 4.f},
                       ColorFromHex(0x5a3a1e));
            break;
        case PieceKind::Wall:
            // Five merlons from -4.4 to 4.4, each 1.1 wide, end at 4.95 and so stay within the
            // wall's half width of 5.5.
            for (int i = -2; i <= 2; ++i) {
                MeshObject(o, "Merlon", MeshKind::Box,
                           {0.f, size.y + 0.6f, static_cast<float>(i) * 2.2f}, {2.7f, 1.2f, 1.1f},
                           b.style.trim);
            }
            break;
        case PieceKind::Tower:
            MeshObject(o, "Roof", MeshKind::Cone, {0.f, size.y + 2.f, 0.f}, {7.f, 4.f, 7.f},
                       b.style.roof);
            break;
        case PieceKind::Keep:
            MeshObject(o, "Battlement", MeshKind::Box, {0.f, size.y + 0.5f, 0.f},
                       {size.x + 1.f, 1.f, size.z + 1.f}, b.style.trim);
            // The pole runs from 0.5 to 7.5 above the keep, so its foot is sunk in the battlement.
            // The flag is 2.6 wide and shifted by 1.3, which puts one edge at the pole.
            MeshObject(o, "Flag pole", MeshKind::Cylinder, {0.f, size.y + 4.f, 0.f},
                       {0.3f, 7.f, 0.3f}, ColorFromHex(0x3a3a3a));
            MeshObject(o, "Flag", MeshKind::Box, {0.f, size.y + 6.2f, 1.3f}, {0.1f, 1.8f, 2.6f},
                       b.style.roof);
            break;
    }

    auto& castle = o.AddComponent<game::Castle>();
    // Rounded so a scaled piece starts with whole lives: a wall of 110 at scale 1.06 gives 116.6,
    // stored as 117.
    castle.lives = std::round(lives * b.livesScale);
    castle.size = size.x;
    castle.fracture = FracturePath(b.style, kind);
    castle._victoryOnDestroy = victoryOnDestroy;
    b.order.push_back(&castle);
    return castle;
}

// The common shape of both sides' bases; `big` adds two towers beside the keep.
void BuildPieces(BaseBuild& b, bool big, bool keepWins) {
    const float wall = cf::kWallOffset;
    const float z = cf::kBaseZ;
    // The offsets close the line without gaps: the gate covers 3.5 to each side of the centre, a
    // wall 3.5 to 14.5 and a tower 14.5 to 20.5. A change to a width in PieceSize needs new
    // offsets here. The order of these calls also matters, since it fills the destruction order,
    // gate first.
    Piece(b, game::Castle::kGateName, PieceKind::Gate, wall, z, 140.f);
    Piece(b, "Wall", PieceKind::Wall, wall, z - 9.f, 110.f);
    Piece(b, "Wall", PieceKind::Wall, wall, z + 9.f, 110.f);
    Piece(b, "Tower", PieceKind::Tower, wall, z - 17.5f, 160.f);
    Piece(b, "Tower", PieceKind::Tower, wall, z + 17.5f, 160.f);
    Piece(b, "Keep", PieceKind::Keep, 0.f, z, 260.f, keepWins);
    // These come after the keep in the destruction order. They cover 9 to 15 from the centre line,
    // clear of the keep's 5.5.
    if (big) {
        Piece(b, "Tower", PieceKind::Tower, -2.f, z - 12.f, 160.f);
        Piece(b, "Tower", PieceKind::Tower, -2.f, z + 12.f, 160.f);
    }
}

// An empty child that only carries a position for the visuals components to point at.
Object& Marker(Object& root, const char* name, const vec3& at) {
    Object& o = root.GetWorld().CreateObject(name, &root.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Lives grow by 15 percent of the base figure per index: at index 4 the scale is 1.6 and the gate
// has 224. The two extra towers appear from index 2, and losing the keep never sets off the win
// flag on this side.
void BuildPlayerCastle(Object& root, int index) {
    BaseBuild b{root, kStyles[kBlueStyle], game::Castle::kPlayerCastleTag,
                1.f,  cf::kPlayerBaseX,    1.f + 0.15f * static_cast<float>(index),
                {}};
    BuildPieces(b, index >= 2, false);
    auto& visuals = root.AddComponent<game::PlayerCastleVisuals>();
    visuals.GatePosPlayer =
        &Marker(root, "Gate position",
                {cf::kPlayerBaseX + cf::kWallOffset + cf::kGateOut, 0.f, cf::kBaseZ});
    visuals.DefensePosPlayer =
        &Marker(root, "Defense position", {cf::kPlayerBaseX + 40.f, 0.f, cf::kBaseZ});
    visuals.CameraMinX = &Marker(root, "Camera min x", {cf::kCameraMinX, 0.f, 0.f});
    root.AddComponent<game::CastleVisuals>().CastleDestructionOrder = b.order;
}

void BuildEnemyCastle(Object& root, int index) {
    // Later locations field stronger bases.
    const float tier = static_cast<float>(index >= 24 ? index - 14 : index);
    // The tier restarts for the last group: index 23 has tier 23 and scale 2.38, while 24 drops to
    // tier 10 and scale 1.6, and 30 reaches tier 16.
    BaseBuild b{root,
                kStyles[EnemyStyle(index)],
                game::Castle::kEnemyCastleTag,
                -1.f,
                cf::kEnemyBaseX,
                1.f + 0.06f * tier,
                {}};
    // Indexes divisible by three get the small base without the towers beside the keep.
    BuildPieces(b, index % 3 != 0, EnemyKeepWinsAtOnce(index));
    auto& visuals = root.AddComponent<game::EnemyCastleVisuals>();
    const vec3 gate{cf::kEnemyBaseX - cf::kWallOffset - cf::kGateOut, 0.f, cf::kBaseZ};
    visuals.GatePosEnemy = &Marker(root, "Gate position", gate);
    visuals.DefensePosOpponent =
        &Marker(root, "Defense position", {cf::kEnemyBaseX - 40.f, 0.f, cf::kBaseZ});
    visuals.CameraMaxX = &Marker(root, "Camera max x", {cf::kCameraMaxX, 0.f, 0.f});
    // Released units face the player's base.
    Object& spawn = Marker(root, "Enemy spawn position", gate);
    // The marker sits at the same point as the gate position, and its yaw of -90 turns it towards
    // -x.
    spawn.SetTag(kEnemySpawnPositionTag);
    spawn.GetTransform().SetLocalEulerAngles({0.f, -90.f, 0.f});
    root.AddComponent<game::CastleVisuals>().CastleDestructionOrder = b.order;
}

// Broken pieces: chunks filling the piece's volume, thrown up and out, gone after a while.
void BuildFracture(Object& root, const BaseStyle& style, PieceKind kind) {
    const vec3 size = PieceSize(kind);
    auto stone = engine::MakeMaterial(style.stone, "Rubble");
    auto trim = engine::MakeMaterial(style.trim, "Rubble");
    constexpr int kAcross = 2;
    // Layers are about 3 high, but at least two: a gate of 8 gets 2, a tower of 12 gets 4 and a
    // keep of 15 gets 5. With two cells each way across, that makes 8, 16 and 20 chunks.
    const int up = std::max(2, static_cast<int>(size.y / 3.f));
    const vec3 cell{size.x / kAcross, size.y / static_cast<float>(up), size.z / kAcross};
    int n = 0;
    for (int ix = 0; ix < kAcross; ++ix) {
        for (int iy = 0; iy < up; ++iy) {
            for (int iz = 0; iz < kAcross; ++iz, ++n) {
                // Cell middles are centred on the origin in x and z but counted up from the foot
                // in y, matching how Piece raises its mesh. For a keep x is -2.75 or 2.75 and y
                // starts at 1.5.
                const vec3 at{(static_cast<float>(ix) + 0.5f) * cell.x - 0.5f * size.x,
                              (static_cast<float>(iy) + 0.5f) * cell.y,
                              (static_cast<float>(iz) + 0.5f) * cell.z - 0.5f * size.z};
                // Each chunk is smaller than its cell, which leaves gaps between neighbours before
                // they are turned.
                const vec3 chunk = cell * engine::Random::Range(0.55f, 0.85f);
                Object& o = root.GetWorld().CreateObject("Rubble", &root.GetTransform());
                o.SetLayer(game::RagdollController::kRagdollLayer);
                o.GetTransform().SetLocalPosition(at);
                o.GetTransform().SetLocalEulerAngles(
                    {engine::Random::Range(0.f, 40.f), engine::Random::Range(0.f, 360.f), 0.f});
                auto& mesh = o.AddComponent<engine::MeshRenderer>();
                mesh.SetKind(MeshKind::Box);
                mesh.SetSize(chunk);
                mesh.SetSharedMaterial(n % 3 == 0 ? trim : stone);
                o.AddComponent<engine::BoxCollider>().SetSize(chunk);
                auto& body = o.AddComponent<engine::Rigidbody>();
                body.SetMass(2.f);
                // The small x offset keeps normalize from dividing by zero for a chunk on the
                // vertical axis. With two cells across none lies there, but an odd kAcross would
                // put one there.
                const vec3 out = glm::normalize(vec3(at.x, 0.f, at.z) + vec3(0.01f, 0.f, 0.f));
                const float speed = engine::Random::Range(3.f, 8.f);
                body.SetVelocity(out * speed + vec3(0.f, engine::Random::Range(3.f, 9.f), 0.f));
                body.SetAngularVelocity({engine::Random::Range(-4.f, 4.f),
                                         engine::Random::Range(-4.f, 4.f),
                                         engine::Random::Range(-4.f, 4.f)});
            }
        }
    }
    // The timer sits on the root, the parent of all the chunks, so one timer covers the whole
    // pile.
    root.AddComponent<game::DestroyAfterTime>().TimerMax = 7.f;
}

}  // namespace

// Only the numbers listed get a template; 7 to 14, for example, have none.
const std::vector<int>& BackgroundIndexes() {
    static const std::vector<int> indexes = {0,  1,  2,  3,  4,  5,  6,  15, 18, 20, 21, 22, 24, 25,
                                             28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41};
    return indexes;
}

const std::vector<int>& PlayerCastleIndexes() {
    static const std::vector<int> indexes = {0, 1, 2, 3, 4};
    return indexes;
}

// 7, 8, 16 and 21 have no base. A number added here also passes through EnemyStyle, the tier in
// BuildEnemyCastle and EnemyKeepWinsAtOnce, so check what each gives for it.
const std::vector<int>& EnemyCastleIndexes() {
    static const std::vector<int> indexes = {0,  1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15,
                                             17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    return indexes;
}

// BuildEnemyCastle hands the answer to the keep as its _victoryOnDestroy; every other piece has
// that flag false.
bool EnemyKeepWinsAtOnce(int index) {
    // The last base of each zone, and the big fortress of the hell zone.
    return index == 6 || index == 14 || index == 29 || index == 30 || index == 23;
}

void RegisterBaseTemplates() {
    for (int i : BackgroundIndexes()) {
        engine::RegisterTemplate("Backgrounds/Background" + std::to_string(i),
                                 [i](Object& root) { BuildBackground(root, i); });
    }
    for (int i : PlayerCastleIndexes()) {
        engine::RegisterTemplate("PlayerCastles/PlayerCastle" + std::to_string(i),
                                 [i](Object& root) { BuildPlayerCastle(root, i); });
    }
    for (int i : EnemyCastleIndexes()) {
        engine::RegisterTemplate("EnemyCastles/EnemyCastle" + std::to_string(i),
                                 [i](Object& root) { BuildEnemyCastle(root, i); });
    }
    for (const BaseStyle& style : kStyles) {
        for (PieceKind kind :
             {PieceKind::Gate, PieceKind::Wall, PieceKind::Tower, PieceKind::Keep}) {
            // Makes 5 × 4 = 20 templates. The style is captured by reference to its entry in
            // kStyles, not to a loop copy; the kind must be captured by value because its variable
            // ends with each pass.
            engine::RegisterTemplate(FracturePath(style, kind), [&style, kind](Object& root) {
                BuildFracture(root, style, kind);
            });
        }
    }
}

}  // namespace content
