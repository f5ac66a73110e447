#include "units/HealthLookAt.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

void HealthLookAt::OnStart() {
    if (engine::Camera* cam = engine::Camera::Main(GetWorld())) {
        _target = cam->GetObject();
    }
}

void HealthLookAt::OnUpdate() {
    engine::Transform& t = GetTransform();
    if (engine::Object* target = _target.Get()) {
        t.LookAt(target->GetTransform().Position());
    }
    t.SetEulerAngles({0.f, 0.f, 0.f});
}

}  // namespace game
