/*
 * Sets the sprite's horizontal flip each frame by comparing the agent's destination with this
 * object's x.
 */
#include "fx/HeadLook.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderers.h"
#include "fx/FirstSecond.h"

namespace game {

void HeadLook::OnUpdate() {
    engine::NavMeshAgent* agent = _agent.Get();
    engine::SpriteRenderer* sprite = _spriteRenderer.Get();
    if (!agent || !sprite || !BattleFirstSecondPassed()) {
        return;
    }
    // An equal x is not less, so it flips too.
    sprite->SetFlipX(!(agent->Destination().x < GetTransform().Position().x));
}

}  // namespace game
