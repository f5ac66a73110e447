#pragma once
// The free camera's speeds before the player has changed them: the camera page of the settings
// menu starts its sliders here, and a scene without the menu (the castle battle) uses them while
// the store holds none (ApplyFreeCameraSpeeds).

namespace content {

inline constexpr float kStartCamMoveSpeed = 30.f;
inline constexpr float kStartCamZoomSpeed = 30.f;
inline constexpr float kStartCamMouseSensitivity = 120.f;
inline constexpr float kStartCamClampAngle = 80.f;

// Sets the world's free-camera speeds from the store, or from the values above when the store has
// none yet.
void ApplyFreeCameraSpeeds();

}  // namespace content
