#pragma once
// SpawnPoint: what the two battle kinds' spawn markers share. A point schedules its spawns when it
// starts (one after a short random delay, plus possibly one more per level threshold reached) and
// places each unit of a side: found in the catalogue, created at the point plus one step per unit
// already placed, marked as the side's, named prefix + kind + the side's list size, tagged and
// registered with the side. ArmySpawnPoint and EnemySpawnPoint choose the kind and the side.

#include <span>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"

namespace engine {
class Object;
}

namespace game {

struct UnitInfo;
class Character;

class SpawnPoint : public engine::Component {
public:
    static constexpr float kSpawnDelayMax = 0.1f;

    UnitTypes _unitType = UnitTypes::GoldMiner;
    int _neededTroopsToAttack = 3;
    float _lastAttackTime = 0.f;
    const UnitInfo* _currentUnitInfo = nullptr;
    int _unitsSpawnedCount = 0;

protected:
    // How a side's units are placed and registered.
    struct Side {
        std::string namePrefix;
        std::string tag;
        glm::vec3 step;                                   // offset per unit already placed
        const GameModel::ObjectList* namedAfter;          // its size goes into the name
        void (Character::*mark)();                        // marks the unit as the side's
        void (*add)(const engine::Ref<engine::Object>&);  // registers it
        void (*colours)(engine::Object&);                 // dresses it in the side's colour
        bool logPath = false;                             // log the template path before creating
    };
    // One extra spawn when the level reaches the threshold and a draw beats level × factor.
    using ExtraSpawn = std::pair<int, float>;

    // Invokes "SpawnUnit" after a random delay, then once more for each extra spawn won.
    void ScheduleSpawns(std::span<const ExtraSpawn> extras);
    // Places one unit of _unitType for the side; nullptr when the kind or template is missing.
    engine::Object* PlaceUnit(const Side& side);
};

}  // namespace game
