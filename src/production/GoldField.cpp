/*
 * Creates its deposits once, at start, and keeps no reference to them. The x and z offsets are
 * drawn separately, so the deposits fill a square with sides of 2 × radius, not a circle.
 */
#include "production/GoldField.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "model/GameFactory.h"

namespace game {

void GoldField::OnStart() {
    for (int i = 0; i < kDeposits; ++i) {
        const glm::vec3 p = GetTransform().Position();
        const float dx = engine::Random::Range(-radius, radius);
        const float dz = engine::Random::Range(-radius, radius);
        engine::Object* gold =
            GameFactory::CreateSceneObject(kGoldTemplate, p + glm::vec3(dx, 0.f, dz));
        if (gold) {
            gold->GetTransform().RotateAroundUp(static_cast<float>(engine::Random::Range(0, 360)));
        }
    }
}

}  // namespace game
