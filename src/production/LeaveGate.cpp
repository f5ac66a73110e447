#include "production/LeaveGate.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "units/Character.h"

namespace game {

LeaveGate* LeaveGate::Send(Character& unit, const glm::vec3& point, float spreadX, float spreadZ) {
    auto& leave = unit.GetObject().AddComponent<LeaveGate>();
    leave._character = &unit;
    leave._target = point + glm::vec3(engine::Random::Range(-spreadX, spreadX), 0.f,
                                      engine::Random::Range(-spreadZ, spreadZ));
    return &leave;
}

void LeaveGate::OnUpdate() {
    Character* c = _character.Get();
    engine::NavMeshAgent* agent = c ? c->agent.Get() : nullptr;
    if (!agent) {
        DestroySelf();
        return;
    }
    if (c->_action != &Character::ActionNoAction && c->_action != nullptr) {
        // Ordered elsewhere: the unit's own behaviour takes over.
        Finish(false);
        return;
    }
    _elapsed += GetWorld().DeltaTime();
    if (!_walking) {
        // The first frame after both starts: the unit's own start has stopped it and set it idle,
        // and has set its start-position watchdog, which would take a defender that reached its
        // spot and waits there for being stuck.
        c->CancelInvoke("SetStartPos");
        c->CancelInvoke("CheckStartPos");
        agent->SetStopped(false);
        agent->SetDestination(_target);
        c->PlayAnimation(c->RUNNING);
        _walking = true;
        return;
    }
    const glm::vec3 p = GetTransform().Position();
    const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(_target.x, _target.z));
    if (d < kArriveDistance || _elapsed > kMaxSeconds) {
        Finish(true);
    }
}

void LeaveGate::Finish(bool idle) {
    if (Character* c = _character.Get(); c && idle) {
        c->RecieveCommandIdle();
    }
    DestroySelf();
}

}  // namespace game
