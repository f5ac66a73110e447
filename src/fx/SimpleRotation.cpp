/*
 * Yaws the object each frame by the negated speed times frame time.
 */
#include "fx/SimpleRotation.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void SimpleRotation::OnUpdate() {
    GetTransform().Rotate({0.f, -speed * GetWorld().DeltaTime(), 0.f}, engine::Space::Self);
}

}  // namespace game
