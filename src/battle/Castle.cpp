/*
 * Watches a castle piece's `lives` and, once they are used up, swaps the piece for its wreck and
 * an explosion in a single frame.
 */
#include "battle/Castle.h"

#include <glm/gtc/quaternion.hpp>

#include "battle/Manager.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "model/GameFactory.h"

namespace game {

void Castle::OnUpdate() {
    if (lives > 0.f) {
        return;
    }
    // A hit beyond zero is levelled out, so it takes nothing off a sum of `lives`.
    lives = 0.f;
    engine::Object& self = GetObject();
    const engine::Transform& t = self.GetTransform();
    const glm::vec3 at = t.Position();
    if (!fracture.empty()) {
        // The gate's broken pieces (and those of a piece named "1") are laid out unturned.
        if (self.Name() != kGateName && self.Name() != "1") {
            // Just the turn about the vertical axis is passed on to the pieces.
            const float yaw = glm::radians(t.EulerAngles().y);
            GameFactory::CreateSceneObject(fracture, at,
                                           glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)));
        } else {
            GameFactory::CreateSceneObject(fracture, at);
        }
    }
    GameFactory::CreateSceneObject(kExplosionTemplate, at + glm::vec3(0.f, 3.f, 0.f));
    // The tag counts too: a player's piece with the flag set does not win the battle.
    if (_victoryOnDestroy && self.CompareTag(kEnemyCastleTag)) {
        Manager::victory = true;
    }
    GetWorld().Destroy(self);
}

}  // namespace game
