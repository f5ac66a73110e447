#pragma once
// The unit's senses and decisions: the side's attack and idle commands, the choice of an opponent
// from its side's target list, and the running state that looks again on every decision tick
// (0.444 s of accumulated frame time) and decides to reload, attack or keep running.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "units/CharacterPart.h"

namespace engine {
class Object;
}

namespace game {

class Character;

class CharacterDecision : public CharacterPart<CharacterDecision> {
public:
    // The decision tick period, seconds of accumulated frame time.
    static constexpr float _aiRefresh = 0.444f;

    engine::Ref<Character> currentTarget;
    glm::vec3 castleAttackPosition{0.f};  // the aim point of a shot with no opponent (a castle)
    float _aiTimer = 0.f;                 // frame time since the last decision tick

    void RecieveCommandAttack();
    void RecieveCommandIdle();
    // The nearest opponent, but one closer than 2 is kept.
    void findCurrentOpponent();
    void ActionNoAction() {}
    void ActionRunningToOpponent();

protected:
    void WalkTargetList(const std::vector<engine::Ref<engine::Object>>& list, const glm::vec3& at);

    // Only a Character is made of parts.
    CharacterDecision() = default;
    ~CharacterDecision() = default;
};

}  // namespace game
