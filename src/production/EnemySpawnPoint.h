#pragma once
// EnemySpawnPoint: a marker in an enemy army template that creates one opponent unit when it
// starts (a few hundredths of a second later), and at levels 21, 53 and 101 and up possibly one
// more each, every extra one placed a step further along (3, 0, 5). The kind is drawn from the
// battle's DefaultUnits group. Points at x > −500 never spawn the small spiders and plain zombies
// (they keep themselves and spawn nothing); a point set to Random removes itself in three cases of
// ten; no point adds a unit once more than 190 hostile units are alive. Spawned units are marked
// as the opponent's, named "Enemy" + kind + count, tagged "Enemy" and registered as zombie troops.

#include "engine/core/ComponentClass.h"
#include "engine/core/WorldState.h"
#include "production/SpawnPoint.h"

namespace game {

class EnemySpawnPoint : public SpawnPoint {
public:
    // Spawn points at or below this x may spawn every kind.
    static constexpr float kKindFilterX = -500.f;

    inline static thread_local float& Gold = engine::PerWorld<EnemySpawnPoint, float>();

    void OnStart() override;
    void SpawnUnit();

    static void DescribeMethods(engine::MethodTable<EnemySpawnPoint> m);
};

}  // namespace game
