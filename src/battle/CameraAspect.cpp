/*
 * Picks one of two camera positions from the screen's shape, once at start; a later resize doesn't
 * move the camera.
 */
#include "battle/CameraAspect.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void CameraAspect::OnStart() {
    // These win over whatever the scene set.
    _defaultPos = kDefaultPos;
    _farPos = kFarPos;
    const glm::ivec2 screen = GetWorld().ScreenSize();
    // A zero height gives aspect 0 instead of a division by zero.
    const float aspect =
        screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 0.f;
    const glm::vec3 chosen = aspect > kWideAspect ? _defaultPos : _farPos;
    GetTransform().SetLocalPosition(chosen);
    CameraStartPos = chosen;
}

}  // namespace game
