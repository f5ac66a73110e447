/*
 * Turns the object each frame about the world's axes, not its own.
 */
#include "fx/RotateTransformLocal.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void RotateTransformLocal::OnUpdate() {
    GetTransform().Rotate(_rotation * GetWorld().DeltaTime(), engine::Space::World);
}

}  // namespace game
