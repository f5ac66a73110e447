/*
 * Spawning has two halves: ScheduleSpawns() sets up delayed calls by name, and PlaceUnit() builds
 * one unit per call. What differs between the sides arrives in Side as text, function pointers and
 * a list, so the steps are the same for both.
 */
#include "production/SpawnPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "model/GameFactory.h"
#include "model/UnitsRegistry.h"
#include "units/Character.h"
#include "units/UnitColors.h"

namespace game {

void SpawnPoint::ScheduleSpawns(std::span<const ExtraSpawn> extras) {
    Invoke("SpawnUnit", engine::Random::Value() * kSpawnDelayMax);
    const int level = GameModel::Level();
    for (auto [threshold, factor] : extras) {
        if (level >= threshold) {
            // The chance falls as the level rises: at level 10 with a factor of 0.05 the draw must
            // exceed 0.5, and once level × factor reaches 1 no extra unit comes.
            if (engine::Random::Value() > static_cast<float>(level) * factor) {
                Invoke("SpawnUnit", engine::Random::Value() * kSpawnDelayMax);
                engine::Log("SpawnAdditionalUnit");
            }
        }
    }
}

engine::Object* SpawnPoint::PlaceUnit(const Side& side) {
    _currentUnitInfo = UnitsRegistry::Find(_unitType);
    if (!_currentUnitInfo) {
        return nullptr;
    }
    const std::string& path = _currentUnitInfo->TemplatePath;
    if (side.logPath) {
        engine::Log(path);
    }
    const float n = static_cast<float>(_unitsSpawnedCount);
    engine::Object* unit = GameFactory::CreateSceneObject(
        path, GetTransform().Position() + side.step * n, GetTransform().Rotation());
    if (!unit) {
        return nullptr;
    }
    if (auto* c = unit->GetComponent<Character>()) {
        (c->*side.mark)();
    }
    side.colours(*unit);
    // The size is read before add() registers the unit, so with two units listed the name ends in
    // 2.
    unit->SetName(side.namePrefix + std::string(UnitTypeName(_unitType)) +
                  std::to_string(side.namedAfter->size()));
    unit->SetTag(side.tag);
    side.add(unit);
    // Counted only on success, so a failed attempt leaves no gap in the row.
    ++_unitsSpawnedCount;
    return unit;
}

}  // namespace game
