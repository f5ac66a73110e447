/*
 * Turns a placed marker into opponent units. OnStart empties the shared miner list, announces the
 * defence order and schedules the spawns. SpawnUnit draws a fresh kind on each call, applies the
 * removal, count and position limits, then describes the enemy side to PlaceUnit.
 */
#include "production/EnemySpawnPoint.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "units/Character.h"
#include "units/UnitColors.h"

namespace game {

namespace {

// Kinds that points on the near side of the filter line never spawn.
bool FilteredNearSide(UnitTypes kind) {
    // The last test is a range over enumerator values, so a kind inserted between ZombieA1 and
    // ZombieC3 is filtered too.
    const int v = static_cast<int>(kind);
    return kind == UnitTypes::Spider0 || kind == UnitTypes::Spider1 || kind == UnitTypes::Spider2 ||
           kind == UnitTypes::Zombie3 || kind == UnitTypes::Zombie4 ||
           kind == UnitTypes::RandomMinorZombie ||
           (v >= static_cast<int>(UnitTypes::ZombieA1) &&
            v <= static_cast<int>(UnitTypes::ZombieC3));
}

}  // namespace

void EnemySpawnPoint::OnStart() {
    GameModel::EnemyGoldCollectors = {};
    GameModel::OnOpponentSelectDefenseInvoke();
    static constexpr ExtraSpawn kExtras[] = {{21, 0.005f}, {53, 0.005f}, {101, 0.005f}};
    ScheduleSpawns(kExtras);
}

void EnemySpawnPoint::SpawnUnit() {
    engine::World& world = GetWorld();
    // Must run before the draw below, which overwrites the kind tested here.
    if (_unitType == UnitTypes::Random && engine::Random::Value() > 0.7f) {
        world.Destroy(GetObject());
        return;
    }
    _unitType = UnitsRegistry::GetRandomUnit();
    // The limit itself still passes: with 190 hostile units one more is made, with 191 the marker
    // goes.
    if (GameModel::PlayerTargets.size() > static_cast<size_t>(GameModel::MaxEnemyUnits)) {
        world.Destroy(GetObject());
        return;
    }
    if (GetTransform().Position().x > kKindFilterX && FilteredNearSide(_unitType)) {
        return;
    }
    // Miners and a drawn Random become goblins, so PlaceUnit gets a concrete kind.
    if (_unitType == UnitTypes::GoldMiner || _unitType == UnitTypes::GoldMinerAlien ||
        _unitType == UnitTypes::Random) {
        _unitType = UnitTypes::Goblin;
    }
    const Side side{"Enemy",
                    "Enemy",
                    {3.f, 0.f, 5.f},
                    &GameModel::PlayerTargets,
                    &Character::SetIsEnemy,
                    &GameModel::AddZombieTroop,
                    &SetEnemyColours,
                    true};
    PlaceUnit(side);
}

void EnemySpawnPoint::DescribeMethods(engine::MethodTable<EnemySpawnPoint> m) {
    m.Add("SpawnUnit", &EnemySpawnPoint::SpawnUnit);
}

}  // namespace game
