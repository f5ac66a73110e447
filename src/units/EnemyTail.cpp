/*
 * Moves a tail segment in jumps onto its head, paced by a clock it shares with other segments.
 */
#include "units/EnemyTail.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "units/EnemyTailMain.h"

namespace game {

void EnemyTail::OnStart() {
    // Detached from its parent, the segment stays where it is between jumps instead of being
    // carried along.
    GetTransform().SetParent(nullptr, true);
}

void EnemyTail::OnUpdate() {
    engine::Object* head = _head.Get();
    if (!head) {
        GetWorld().Destroy(GetObject());
        return;
    }
    EnemyTailMain* main = _tailMain.Get();
    if (!main) {
        return;
    }
    const glm::vec3 headPos = head->GetTransform().Position();
    if (glm::distance(GetTransform().Position(), headPos) > _maxDist &&
        main->LastTailTime > kJumpInterval) {
        GetTransform().SetPosition(headPos);
        main->LastTailTime = 0.f;
    }
}

}  // namespace game
