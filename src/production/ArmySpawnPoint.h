#pragma once
// ArmySpawnPoint: a marker that creates one third-side unit (hostile to both sides) when it starts,
// and from level 41 and 61 possibly more, each a step of 3 further along x. The kind is drawn from
// the catalogue's ArmyUnits; units are marked as the army's, named "Army" + kind + count, tagged
// "Army" and registered as army troops.

#include "engine/core/ComponentClass.h"
#include "engine/core/WorldState.h"
#include "production/SpawnPoint.h"

namespace game {

class ArmySpawnPoint : public SpawnPoint {
public:
    inline static thread_local float& Gold = engine::PerWorld<ArmySpawnPoint, float>();

    void OnStart() override;
    void SpawnUnit();

    static void DescribeMethods(engine::MethodTable<ArmySpawnPoint> m);
};

}  // namespace game
