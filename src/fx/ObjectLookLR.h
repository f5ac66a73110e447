#pragma once
// ObjectLookLR: mirrors its object to face where its agent walks: local scale (1, 1, 1) when the
// destination lies towards -x, (-1, 1, 1) otherwise. Still during the battle's first second.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class ObjectLookLR : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> _agent;

    void OnUpdate() override;
};

}  // namespace game
