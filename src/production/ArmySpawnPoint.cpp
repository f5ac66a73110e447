/*
 * Sets up the army's spawns: OnStart hands the level-gated extras to ScheduleSpawns, and SpawnUnit
 * draws a random army kind and passes the army's names, target list and callbacks to PlaceUnit.
 */
#include "production/ArmySpawnPoint.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "units/Character.h"
#include "units/UnitColors.h"

namespace game {

void ArmySpawnPoint::OnStart() {
    // Level 61 is listed twice on purpose of count: two separate extras, not one.
    static constexpr ExtraSpawn kExtras[] = {{41, 0.003f}, {61, 0.001f}, {61, 0.001f}};
    ScheduleSpawns(kExtras);
}

void ArmySpawnPoint::SpawnUnit() {
    // Set before PlaceUnit, because Side does not carry the kind.
    _unitType = UnitsRegistry::GetRandomArmy();
    const Side side{"Army",
                    "Army",
                    {3.f, 0.f, 0.f},
                    &GameModel::ArmyTargets,
                    &Character::SetIsArmy,
                    &GameModel::AddArmyTroop,
                    &KeepThirdArmyColours};
    PlaceUnit(side);
}

void ArmySpawnPoint::DescribeMethods(engine::MethodTable<ArmySpawnPoint> m) {
    m.Add("SpawnUnit", &ArmySpawnPoint::SpawnUnit);
}

}  // namespace game
