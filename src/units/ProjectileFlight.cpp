/*
 * Sets the velocity once, so turning the object later does not steer it; without a Rigidbody
 * nothing happens.
 */
#include "units/ProjectileFlight.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void ProjectileFlight::OnStart() {
    if (auto* body = GetObject().GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetVelocity(GetTransform().Forward() * _speed);
    }
}

}  // namespace game
