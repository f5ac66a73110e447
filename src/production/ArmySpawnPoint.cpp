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

namespace game {

void ArmySpawnPoint::OnStart() {
    Invoke("SpawnUnit", engine::Random::Value() * kSpawnDelayMax);
    const int level = GameModel::Level();
    for (auto [threshold, factor] :
         std::array{std::pair{41, 0.003f}, std::pair{61, 0.001f}, std::pair{61, 0.001f}}) {
        if (level >= threshold) {
            if (engine::Random::Value() > static_cast<float>(level) * factor) {
                Invoke("SpawnUnit", engine::Random::Value() * kSpawnDelayMax);
                engine::Log("SpawnAdditionalUnit");
            }
        }
    }
}

void ArmySpawnPoint::SpawnUnit() {
    _unitType = UnitsRegistry::GetRandomArmy();
    _currentUnitInfo = UnitsRegistry::Find(_unitType);
    if (!_currentUnitInfo) {
        return;
    }
    const float n = static_cast<float>(_unitsSpawnedCount);
    engine::Object* unit = GameFactory::CreateSceneObject(
        _currentUnitInfo->TemplatePath, GetTransform().Position() + glm::vec3(3.f * n, 0.f, 0.f),
        GetTransform().Rotation());
    if (!unit) {
        return;
    }
    if (auto* c = unit->GetComponent<Character>()) {
        c->SetIsArmy();
    }
    unit->SetName("Army" + std::string(UnitTypeName(_unitType)) +
                  std::to_string(GameModel::ArmyTargets.size()));
    unit->SetTag("Army");
    GameModel::AddArmyTroop(unit);
    ++_unitsSpawnedCount;
}

void ArmySpawnPoint::DescribeMethods(engine::MethodTable<ArmySpawnPoint> m) {
    m.Add("SpawnUnit", &ArmySpawnPoint::SpawnUnit);
}

}  // namespace game
