#include "units/SetAgentRadiusOnAttack.h"

#include "engine/navigation/NavMeshAgent.h"
#include "units/Character.h"

namespace game {

void SetAgentRadiusOnAttack::OnStart() {
    StartActionIdle();
}

void SetAgentRadiusOnAttack::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void SetAgentRadiusOnAttack::StartActionIdle() {
    // A widening still due from an attack that ended sooner would land on a running unit and keep
    // it wide: two wide bodies with short reaches could then never come close enough to fight.
    CancelInvoke("SetRadiusAttack");
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetRadius(_radiusNormal);
    }
    _action = &SetAgentRadiusOnAttack::ActionIdle;
}

void SetAgentRadiusOnAttack::ActionIdle() {
    Character* c = _character.Get();
    if (c && c->IsAttacking) {
        Invoke("SetRadiusAttack", _delay);
        StartActionAttack();
    }
}

void SetAgentRadiusOnAttack::StartActionAttack() {
    _action = &SetAgentRadiusOnAttack::ActionAttack;
}

void SetAgentRadiusOnAttack::ActionAttack() {
    Character* c = _character.Get();
    if (!c || !c->IsAttacking) {
        StartActionIdle();
    }
}

void SetAgentRadiusOnAttack::SetRadiusAttack() {
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetRadius(_radiusAttack);
    }
}

}  // namespace game
