#pragma once
// SniperScope: the sniper rig's view. While the rig is shown the main camera zooms in to
// `_zoomFieldOfView` and the player drags the view around: the field follows the finger (or the
// mouse), one pixel of drag moving the picture by about one pixel, so a target dragged onto the
// crosshair in the middle of the screen stays there. Presses that begin on a button do not drag.
// Each shot's recoil tips the view up by `_recoilDegrees` per unit of SniperRecoil::AddedHeight.
// The turn is kept within `_maxYaw` to either side and between `_minPitch` and `_maxPitch`
// (looking down). The way back to the spectator view restores the camera; this component leaves
// it as it is when the rig is hidden.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class SniperScope : public engine::Component {
public:
    float _zoomFieldOfView = 14.f;
    float _recoilDegrees = 4.f;
    float _maxYaw = 60.f;
    float _minPitch = 5.f;
    float _maxPitch = 80.f;

    void OnEnable() override;
    void OnUpdate() override;
    // After the frame's updates, so the zoom holds while the battle camera is still moving in.
    void OnLateUpdate() override;

    // Turns the view so the crosshair lies on this world point.
    void AimAt(const glm::vec3& point);
    float Yaw() const { return _yaw; }
    float Pitch() const { return _pitch; }

private:
    void Apply();

    float _yaw = 0.f;
    float _pitch = 0.f;
    bool _dragging = false;
};

}  // namespace game
