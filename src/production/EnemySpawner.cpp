/*
 * Runs the opponent's production as a loop of choosing, waiting, paying and releasing.
 * StartBuildNextUnit stores the kind, its registry entry and the countdown; OnUpdate runs the
 * countdown down, calls SpawnUnit if there is gold, and chooses again at once. SpawnUnit releases
 * whatever entry is stored, so a choice has to come first. Attack orders are tested only when a
 * countdown runs out, not each frame.
 */
#include "production/EnemySpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "production/EnemyCastleVisuals.h"
#include "production/GoldMinerWork.h"
#include "production/LeaveGate.h"
#include "units/Character.h"
#include "units/UnitColors.h"

namespace game {

namespace {

bool TutorialBattle() {
    return GameModel::CurrentLocationIndex == 0 && GameModel::Level() == 0;
}

}  // namespace

void EnemySpawner::OnCreate() {
    engine::World& world = GetWorld();
    _sceneLoadTime = world.Time();
    enemyParent = &world.CreateObject("Enemies");
    if (!_spawnPos) {
        _spawnPos = world.FindWithTag(kSpawnPositionTag);
    }
}

void EnemySpawner::OnStart() {
    currentSpawnPosition = 0;
    // The location's start gold (100 but at one location); the default battle's is 100 too.
    Gold = GameModel::LocationInfo
               ? static_cast<float>(GameModel::LocationInfo->OpponentStartGold())
               : kDefaultStartGold;
    if (!_spawnPos) {
        // The base (with its release point) may have come after this spawner was created.
        _spawnPos = GetWorld().FindWithTag(kSpawnPositionTag);
    }
    // Has to be emptied before the first choice, which counts it: with the default minimum of 4,
    // an empty list makes the first unit a miner.
    GameModel::EnemyGoldCollectors = {};
    StartBuildNextUnit();
    Instance = this;
    GameModel::OnOpponentSelectDefenseInvoke();
    // Zero stands for not set, so a scene cannot ask for a chance of exactly 0.
    if (_additionalGoldMinerChance == 0.f) {
        _additionalGoldMinerChance = kLaterMinerChance;
    }
}

void EnemySpawner::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

float EnemySpawner::TimeSinceSceneLoad() const {
    return static_cast<float>(GetWorld().Time() - _sceneLoadTime);
}

void EnemySpawner::StartBuildNextUnit() {
    // Without the clamp a negative minimum would become a huge unsigned number and force miners
    // forever.
    bool miner =
        GameModel::EnemyGoldCollectors.size() < static_cast<size_t>(std::max(_minGoldMiners, 0));
    if (!miner) {
        // A higher value means fewer miners: at 0.8 about one draw in five gives one.
        miner = engine::Random::Value() > _additionalGoldMinerChance;
    }
    if (miner) {
        _currentUnitType =
            GameModel::Level() == 2 ? UnitTypes::GoldMinerAlien : UnitTypes::GoldMiner;
    } else if (!_unitTypes.empty()) {
        _currentUnitType = _unitTypes[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(_unitTypes.size())))];
    } else {
        _currentUnitType =
            GameModel::Level() == 2 ? UnitTypes::GoldMinerAlien : UnitTypes::GoldMiner;
    }
    _currentUnitInfo = UnitsRegistry::Find(_currentUnitType);
    // A kind missing from the registry waits only the random part, and SpawnUnit then returns
    // before paying.
    const float buildTime =
        _currentUnitInfo ? static_cast<float>(_currentUnitInfo->BuildTime) : 0.f;
    // For example, a build time of 5 gives 12 to 19 s, or 24 to 38 s once doubled.
    _timerToSpawn = engine::Random::Range(_timerBuildAddMin, _timerBuildAddMax) + buildTime;
    if (TutorialBattle()) {
        _timerToSpawn *= 2.f;
    }
}

void EnemySpawner::OnUpdate() {
    _timerToSpawn -= GetWorld().DeltaTime();
    if (!(_timerToSpawn < 0.f)) {
        return;
    }
    // Without gold the waiting unit is dropped, not kept: the next line chooses a new one and
    // restarts the countdown.
    if (Gold > 0.f) {
        SpawnUnit();
    }
    StartBuildNextUnit();
    const float now = TimeSinceSceneLoad();
    // With the defaults this takes at least four units and more than 25 s, counted from scene load
    // for the first order.
    if (GameModel::PlayerTargets.size() > static_cast<size_t>(std::max(_neededTroopsToAttack, 0)) &&
        now > _lastAttackTime + static_cast<float>(_attackInterval)) {
        engine::Log("A.I. Attack~!!");
        GameModel::OnOpponentSelectAttackInvoke();
        _lastAttackTime = now;
    }
}

void EnemySpawner::SpawnUnit() {
    if (!_spawnPos) {
        _spawnPos = GetWorld().FindWithTag(kSpawnPositionTag);
    }
    const UnitInfo* info = _currentUnitInfo;
    engine::Object* at = _spawnPos.Get();
    if (!info || !at) {
        return;
    }
    // Gold of 10 and a cost of 50 leave -40, which blocks releases until income lifts it above 0.
    Gold -= static_cast<float>(info->TroopCosts);
    engine::Object* unit = GameFactory::CreateSceneObject(
        info->TemplatePath, at->GetTransform().Position(), at->GetTransform().Rotation());
    if (!unit) {
        return;
    }
    if (auto* c = unit->GetComponent<Character>()) {
        c->SetIsEnemy();
    }
    SetEnemyColours(*unit);
    engine::Transform& t = unit->GetTransform();
    t.SetLocalScale(t.LocalScale() * 2.f);
    if (engine::Object* parent = enemyParent.Get()) {
        t.SetParent(&parent->GetTransform());
    }
    unit->SetTag(std::string(kReleasedTag));
    GameModel::AddZombieTroop(unit);
    // Defenders gather in front of the base until the next attack order.
    EnemyCastleVisuals* castle = EnemyCastleVisuals::Instance.Get();
    engine::Object* defence = castle ? castle->DefensePosOpponent.Get() : nullptr;
    auto* c = unit->GetComponent<Character>();
    // Miners are recognised by their work component, not their kind, and get no gathering order.
    if (c && defence && !unit->GetComponent<GoldMinerWork>()) {
        LeaveGate::Send(*c, defence->GetTransform().Position(), kGatherSpreadX, kGatherSpreadZ);
    }
}

}  // namespace game
