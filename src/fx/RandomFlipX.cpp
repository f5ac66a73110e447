/*
 * Negates the local x scale when a random draw exceeds 0.5, which keeps the object's size.
 */
#include "fx/RandomFlipX.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void RandomFlipX::OnStart() {
    if (engine::Random::Value() > 0.5f) {
        engine::Transform& t = GetTransform();
        glm::vec3 s = t.LocalScale();
        s.x = -s.x;
        t.SetLocalScale(s);
    }
}

}  // namespace game
