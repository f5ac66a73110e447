#pragma once
// The obstacle fields, registered by RegisterObstacleTemplates():
//   "Obstacles/<Name>"          one obstacle (cars, barricades, trees, rocks, crates, walls,
//   fences,
//                               hay, ice, crystals, buildings …) built of the engine's shapes; its
//                               root carries the tag ("RoadItem", "Wall" or "Fence"), a trigger box
//                               on the obstacle layer for the clearing components and, when units
//                               could walk into it, a nav obstacle no bigger than what stands on
//                               the ground (a tree blocks with its trunk, not its crown)
//   "Game/ObstaclesGeneratorA"  rows on the walkable field: one in front of the pavement band,
//                               one behind it; what stands there is known to navigation
//   "Game/ObstaclesGeneratorB"  big things beyond the strip (forest, buildings, cliffs, spikes)
//   "Game/ObstaclesGeneratorC"  low things in the foreground below the camera
// A generator template is built for the background kind in GameModel::BackgroundType when it is
// instantiated and carries that kind in its ObstacleGeneratorRoot; its root is named
// "ObstaclesGenerator" and survives scene loads. The rows are laid out in world positions that
// suit both battle fields (the castle field is a stretch of the formation field); each battle
// scene keeps its spawn areas and bases clear with BuildObstacleClearZone.
//
// No row stands inside the pavement band (z 1.8 to 23.3): that is where armies line up and
// reinforcement waves land, anywhere along the strip, so no unit is ever made inside an obstacle.

#include <string>
#include <vector>

#include "model/BackgroundTypes.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace content {

inline constexpr const char* kObstacleGeneratorPaths[3] = {
    "Game/ObstaclesGeneratorA", "Game/ObstaclesGeneratorB", "Game/ObstaclesGeneratorC"};

// The z ranges the rows cover (the generators' z up to z + ZDistMax).
inline constexpr float kNearRowZ = -24.f, kNearRowDepth = 20.f;  // -24 .. -4, on the field
inline constexpr float kFarRowZ = 27.f, kFarRowDepth = 19.f;     // 27 .. 46, on the field
inline constexpr float kBeyondRowZ = 58.f, kBeyondRowDepth = 45.f;
inline constexpr float kForegroundRowZ = -46.f, kForegroundRowDepth = 12.f;

// The obstacle templates a kind's generator template picks from, by row.
struct ObstacleSet {
    std::vector<std::string> field, beyond, foreground;
};
const ObstacleSet& ObstaclesOf(game::BackgroundTypes kind);

// Every obstacle template path.
std::vector<std::string> ObstacleTemplatePaths();

// An area of the ground (world x and z) from which every obstacle that stands on it is removed.
// It is a slab at ground level (y -6 to 0.3): obstacles standing there, sunk or not, reach into
// it, while taps and aims at markers and units above it pass over it.
engine::Object& BuildObstacleClearZone(engine::World& world, const char* name, float minX,
                                       float maxX, float minZ, float maxZ);

void RegisterObstacleTemplates();

}  // namespace content
