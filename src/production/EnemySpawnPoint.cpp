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

namespace game {

namespace {

// Kinds that points on the near side of the filter line never spawn.
bool FilteredNearSide(UnitTypes kind) {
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
    Invoke("SpawnUnit", engine::Random::Value() * kSpawnDelayMax);
    const int level = GameModel::Level();
    for (int threshold : std::array{21, 53, 101}) {
        if (level >= threshold) {
            if (engine::Random::Value() > static_cast<float>(level) * 0.005f) {
                Invoke("SpawnUnit", engine::Random::Value() * kSpawnDelayMax);
                engine::Log("SpawnAdditionalUnit");
            }
        }
    }
}

void EnemySpawnPoint::SpawnUnit() {
    engine::World& world = GetWorld();
    if (_unitType == UnitTypes::Random && engine::Random::Value() > 0.7f) {
        world.Destroy(GetObject());
        return;
    }
    _unitType = UnitsRegistry::GetRandomUnit();
    if (GameModel::PlayerTargets.size() > static_cast<size_t>(GameModel::MaxEnemyUnits)) {
        world.Destroy(GetObject());
        return;
    }
    const glm::vec3 p = GetTransform().Position();
    if (p.x > kKindFilterX && FilteredNearSide(_unitType)) {
        return;
    }
    if (_unitType == UnitTypes::GoldMiner || _unitType == UnitTypes::GoldMinerAlien ||
        _unitType == UnitTypes::Random) {
        _unitType = UnitTypes::Goblin;
    }
    _currentUnitInfo = UnitsRegistry::Find(_unitType);
    if (!_currentUnitInfo) {
        return;
    }
    const std::string& path = _currentUnitInfo->TemplatePath;
    engine::Log(path);
    const float n = static_cast<float>(_unitsSpawnedCount);
    engine::Object* unit = GameFactory::CreateSceneObject(
        path, p + glm::vec3(3.f * n, 0.f, 5.f * n), GetTransform().Rotation());
    if (!unit) {
        return;
    }
    if (auto* c = unit->GetComponent<Character>()) {
        c->SetIsEnemy();
    }
    unit->SetName("Enemy" + std::string(UnitTypeName(_unitType)) +
                  std::to_string(GameModel::PlayerTargets.size()));
    unit->SetTag("Enemy");
    GameModel::AddZombieTroop(unit);
    ++_unitsSpawnedCount;
}

void EnemySpawnPoint::DescribeMethods(engine::MethodTable<EnemySpawnPoint> m) {
    m.Add("SpawnUnit", &EnemySpawnPoint::SpawnUnit);
}

}  // namespace game
