#pragma once
// LeaveGate: walks a unit that was just released at its side's gate out to a free spot near its
// base's defence point, so defenders gather in front of the base instead of piling up in the
// gateway. Added by the producers (the player's build queue, the opponent's producer) to the units
// they release while their side defends. It steps aside the moment the unit gets an order of its
// own (its Character leaves the no-action state) and removes itself once the spot is reached.
// A unit sent this way has no start-position watchdog: waiting at its spot is not being stuck.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Character;

class LeaveGate : public engine::Component {
public:
    // Arrived within this of the spot.
    static constexpr float kArriveDistance = 1.2f;
    // Gives up after this long (a spot it cannot reach).
    static constexpr float kMaxSeconds = 20.f;

    engine::Ref<Character> _character;
    glm::vec3 _target{0.f};

    // Adds the component to `unit` with a spot drawn around `point`: up to `spreadX` along the
    // field and `spreadZ` across it.
    static LeaveGate* Send(Character& unit, const glm::vec3& point, float spreadX, float spreadZ);

    void OnUpdate() override;

private:
    void Finish(bool idle);
    float _elapsed = 0.f;
    bool _walking = false;
};

}  // namespace game
