#include "units/HealthLookAt.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "units/CharacterFigure.h"

namespace game {

void HealthLookAt::OnStart() {
    // Keeping the bar level only matters to the picture: in a world that draws nothing (figure
    // poses on demand) nothing reads its turn, and turning every bar each frame is not free there.
    if (CharacterFigure::PosesOnDemand) {
        SetEnabled(false);
        return;
    }
    if (engine::Camera* cam = engine::Camera::Main(GetWorld())) {
        _target = cam->GetObject();
    }
}

void HealthLookAt::OnUpdate() {
    // Turning towards the camera first would be undone by this at once: only the reset is kept.
    // Zero Euler angles are exactly the identity rotation, so it is set as one.
    GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace game
