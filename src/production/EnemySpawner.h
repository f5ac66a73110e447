#pragma once
// EnemySpawner: the opponent's producer in the castle battle. It keeps the opponent's gold, picks
// the next unit (gold miners first: always while fewer than `_minGoldMiners` are registered in
// GameModel::EnemyGoldCollectors, otherwise when a draw beats `_additionalGoldMinerChance`, else a
// kind of `_unitTypes`), waits the kind's build time plus 7–14 s (doubled in the tutorial battle),
// then pays and releases it at `_spawnPos` while its gold is positive. The price is not compared
// with the gold: the last unit may take it below 0, after which nothing is released until miners
// bring gold back. After each release (or skipped release) it orders every opponent unit to attack
// once more than `_neededTroopsToAttack` hostile units are alive and `_attackInterval` seconds
// have passed since the last order.
// Released units are marked as the opponent's, tagged "Enemy" (the castle battle counts them by
// tag), scaled × 2, parented under "Enemies" and registered as zombie troops; all but miners then
// walk out to a spot near the base's defence point (LeaveGate) and wait there for the next order.
// With no kinds of its own it builds miners only.
// One per castle battle scene; published in `Instance` when it starts.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "model/UnitTypes.h"

namespace game {

struct UnitInfo;
class EnemySpawner;

// The opponent producer's state in one world (engine/core/WorldState.h).
struct EnemySpawnerState {
    static constexpr float kDefaultStartGold = 100.f;
    float Gold = kDefaultStartGold;
    engine::Ref<EnemySpawner> Instance;
};

class EnemySpawner : public engine::Component {
public:
    static constexpr std::string_view kSpawnPositionTag = "Enemy spawn position";
    static constexpr std::string_view kReleasedTag = "Enemy";
    static constexpr float kDefaultStartGold = EnemySpawnerState::kDefaultStartGold;
    static constexpr float kLaterMinerChance = 0.8f;
    // Defenders gather within this of the base's defence point.
    static constexpr float kGatherSpreadX = 4.f;
    static constexpr float kGatherSpreadZ = 8.f;

    inline static thread_local float& Gold = engine::WorldState<EnemySpawnerState>::Live().Gold;
    inline static thread_local engine::Ref<EnemySpawner>& Instance =
        engine::WorldState<EnemySpawnerState>::Live().Instance;

    // ---- set on the component in the scene ----
    std::vector<UnitTypes> _unitTypes;
    engine::Ref<engine::Object> enemyParent;
    int currentSpawnPosition = 0;
    float _timerBuildAddMin = 7.f;
    float _timerBuildAddMax = 14.f;
    int _minGoldMiners = 4;
    int _attackInterval = 25;
    float _additionalGoldMinerChance = 0.f;
    float _timerToSpawn = 0.f;
    int _neededTroopsToAttack = 3;
    float _lastAttackTime = 0.f;
    const UnitInfo* _currentUnitInfo = nullptr;
    engine::Ref<engine::Object> _spawnPos;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void SpawnUnit();
    void StartBuildNextUnit();

    // The kind chosen last (a miner or one of `_unitTypes`).
    UnitTypes CurrentUnitType() const { return _currentUnitType; }
    // Seconds since the scene was loaded, in game time.
    float TimeSinceSceneLoad() const;

private:
    UnitTypes _currentUnitType = UnitTypes::GoldMiner;
    double _sceneLoadTime = 0.0;
};

}  // namespace game
