/*
 * Caches the main camera's object at start and each frame turns towards it, keeping only the yaw.
 */
#include "fx/LookAtCamera2D.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void LookAtCamera2D::OnStart() {
    if (engine::Camera* cam = engine::Camera::Main(GetWorld())) {
        // Without a main camera, a target assigned beforehand stays in use.
        _target = cam->GetObject();
    }
}

void LookAtCamera2D::OnUpdate() {
    engine::Object* target = _target.Get();
    if (!target) {
        return;
    }
    engine::Transform& t = GetTransform();
    t.LookAt(target->GetTransform().Position());
    t.SetEulerAngles({0.f, t.EulerAngles().y, 0.f});
}

}  // namespace game
