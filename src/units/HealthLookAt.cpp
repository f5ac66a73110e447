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
    // Turning towards the camera first would be undone by this at once: only the reset is kept.
    GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
}

}  // namespace game
