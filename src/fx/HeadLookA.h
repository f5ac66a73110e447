#pragma once
// HeadLookA: as HeadLook with the opposite sense: the sprite is flipped when its agent's
// destination lies towards -x.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class NavMeshAgent;
class SpriteRenderer;
}  // namespace engine

namespace game {

class HeadLookA : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

    void OnUpdate() override;
};

}  // namespace game
