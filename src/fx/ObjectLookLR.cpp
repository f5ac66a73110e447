/*
 * Mirrors the object through the sign of its x scale, following its agent's destination.
 */
#include "fx/ObjectLookLR.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "fx/FirstSecond.h"

namespace game {

void ObjectLookLR::OnUpdate() {
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent || !BattleFirstSecondPassed()) {
        return;
    }
    engine::Transform& t = GetTransform();
    const bool towardsLowX = agent->Destination().x < t.Position().x;
    // This writes all three axes, so another scale set on this object is lost.
    t.SetLocalScale({towardsLowX ? 1.f : -1.f, 1.f, 1.f});
}

}  // namespace game
