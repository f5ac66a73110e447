#pragma once
// The unit arena: a bare battle field for exercising units headless — flat ground tagged
// "Battle ground" with a nav mesh, a sound board, a frame-rate meter (so wizards summon) and a
// camera — and helpers that spawn units on a side and register them the way the game's spawners
// do. Used by the unit tests and the benchmarks.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

enum class UnitTypes : int;

enum class ArenaSide { Player, Enemy, Army };

struct ArenaSettings {
    float length = 320.f;  // along x, from 0
    float zMin = -12.f;    // the ground's depth range; the pavement band lies inside it
    float zMax = 36.f;
};

// Builds the arena into the (empty) world and readies the game model for a battle: fresh
// registries, the catalogue, unit templates registered.
void BuildUnitArena(engine::World& world, const ArenaSettings& settings = {});

// Instantiates "Units/<kind>" at pos facing along +x (player) or -x (others), marks its side,
// names and tags it and registers it with the game model. nullptr when there is no template.
engine::Object* SpawnArenaUnit(UnitTypes kind, ArenaSide side, const glm::vec3& pos);

// `count` units cycling through `kinds`, in a block of rows 2 apart in z (inside the pavement band)
// and columns 3 apart in x, starting at frontX and growing away from the enemy.
std::vector<engine::Object*> SpawnArenaArmy(const std::vector<UnitTypes>& kinds, int count,
                                            ArenaSide side, float frontX);

// Mixed armies: the player's of knights, archers, riflemen, snipers, shotguns, rockets, wizards,
// giants, riders and lasers; the opponent's of spiders, zombies (plain, armoured, giant), flyers,
// exploders, blade fighters and gunmen.
const std::vector<UnitTypes>& ArenaPlayerMix();
const std::vector<UnitTypes>& ArenaEnemyMix();
// `perSide` units of each mix, facing each other 60 apart across the middle of the arena.
void SpawnArenaBattle(int perSide);

// An arena long enough for `perSide` units a side in SpawnArenaArmy's blocks (10 rows, a column
// every 3), and the two front lines 60 apart: for 200 a side the usual arena and fronts.
struct ArenaLayout {
    ArenaSettings arena;
    float playerFront = 110.f;
    float enemyFront = 170.f;
};
ArenaLayout ArenaLayoutFor(int perSide);
// The battle of ArenaLayoutFor(perSide) in an arena built with its settings, the crowd made large
// enough for every unit first.
void SpawnArenaBattle(int perSide, const ArenaLayout& layout);

// Both sides' attack orders, as the battle flow gives them.
void OrderArenaAttack();

// Live units of a side in the registries (entries whose object still exists).
int ArenaLiveCount(ArenaSide side);

}  // namespace game
