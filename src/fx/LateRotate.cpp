/*
 * Adds a fixed turn in the late update, unscaled by time.
 */
#include "fx/LateRotate.h"

#include "engine/core/Transform.h"

namespace game {

void LateRotate::OnLateUpdate() {
    GetTransform().Rotate(_rotation, engine::Space::Self);
}

}  // namespace game
