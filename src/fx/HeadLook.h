#pragma once
// HeadLook: flips a head sprite to face where its agent walks: flipped unless the destination lies
// towards -x. Still during the battle's first second. HeadLookA is the same with the opposite
// sense, for sprites drawn facing the other way.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class NavMeshAgent;
class SpriteRenderer;
}  // namespace engine

namespace game {

class HeadLook : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

    void OnUpdate() override;
};

}  // namespace game
