#include "content/FreeCameraStart.h"

#include "battle/FreeCameraSpeeds.h"
#include "battle/Settings.h"
#include "engine/core/Preferences.h"

namespace content {

void ApplyFreeCameraSpeeds() {
    // The settings menu writes every camera speed the first time it starts; until then the
    // store holds none and the sliders' start values stand in.
    if (engine::Preferences::Current().GetFloat(game::Settings::kCamMoveSpeed) == 0.f) {
        game::FreeCameraSpeeds& speeds = game::FreeCameraSpeeds::Live();
        speeds.movespeed = kStartCamMoveSpeed;
        speeds.zoomSpeed = kStartCamZoomSpeed;
        speeds.mouseSensitivity = kStartCamMouseSensitivity;
        speeds.clampAngle = kStartCamClampAngle;
        return;
    }
    game::Settings::ApplyStoredCameraSpeeds();
}

}  // namespace content
