/*
 * Turns the object towards the main camera each frame and leaves it alone when there is none.
 */
#include "fx/Billboard.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void Billboard::OnUpdate() {
    if (engine::Camera* cam = engine::Camera::Main(GetWorld())) {
        GetTransform().LookAt(cam->GetTransform().Position(), {0.f, -1.f, 0.f});
    }
}

}  // namespace game
