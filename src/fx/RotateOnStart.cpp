/*
 * Gives the object one random yaw at start, added to the rotation it already has.
 */
#include "fx/RotateOnStart.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void RotateOnStart::OnStart() {
    const int degrees = engine::Random::Range(0, 360);
    GetTransform().Rotate({0.f, static_cast<float>(degrees), 0.f}, engine::Space::Self);
}

}  // namespace game
