#pragma once
// SetAgentRadiusOnAttack: widens a unit's navigation radius while it attacks, so attackers spread
// around their victim instead of stacking. Idle: radius `_radiusNormal`. When the unit starts
// attacking, the wide radius `_radiusAttack` follows `_delay` seconds later, unless the attack is
// over by then (back to idle cancels the widening still due: a running unit stays narrow, so that
// it can come within reach of a big opponent). Back to idle, the normal radius returns at once.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class Character;

class SetAgentRadiusOnAttack : public engine::Component {
public:
    using StateAction = void (SetAgentRadiusOnAttack::*)();

    engine::Ref<engine::NavMeshAgent> _agent;
    StateAction _action = nullptr;
    engine::Ref<Character> _character;
    float _radiusNormal = 1.f;
    float _radiusAttack = 2.f;
    float _delay = 0.5f;

    static void DescribeMethods(engine::MethodTable<SetAgentRadiusOnAttack> m) {
        m.Add("SetRadiusAttack", &SetAgentRadiusOnAttack::SetRadiusAttack);
    }

    void OnStart() override;
    void OnUpdate() override;

    void StartActionIdle();
    void ActionIdle();
    void StartActionAttack();
    void ActionAttack();
    void SetRadiusAttack();
};

}  // namespace game
