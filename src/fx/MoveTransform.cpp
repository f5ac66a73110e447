/*
 * Shifts the object each frame by its velocity times frame time.
 */
#include "fx/MoveTransform.h"

#include "engine/core/World.h"

namespace game {

void MoveTransform::OnUpdate() {
    GetTransform().Translate(_direction * GetWorld().DeltaTime(), _space);
}

}  // namespace game
