#pragma once
// FieldAim: drag-to-aim on the battle field for the rocket launcher and the airstrike rigs. While
// the rig is shown, a press on the field (not on a button) and every position it is dragged to
// pick the target: the ground point under the pointer. A marker on the ground shows where the
// shot will land, and the rig's launch point is steered there:
//   FromView  — the launch point sits beside the camera (`_launchOffset`, in the camera's axes)
//               and looks at the target: the rocket flies straight to the marker;
//   FromAbove — the launch point hangs `_dropHeight` above the target, looking down: the shells
//               fall straight onto the marker's square.
// When the rig is shown, the target starts at the ground under the middle of the screen. The
// camera keeps its place; each shot's recoil tips it up by `_recoilDegrees` per unit of
// SniperRecoil::AddedHeight.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class FieldAim : public engine::Component {
public:
    enum class Launch { FromView, FromAbove };

    Launch _launch = Launch::FromView;
    engine::Ref<engine::Object> _rocketPos;
    engine::Ref<engine::Object> _marker;
    glm::vec3 _launchOffset{1.6f, -1.4f, 3.f};
    float _dropHeight = 45.f;
    float _recoilDegrees = 3.f;

    void OnEnable() override;
    void OnUpdate() override;
    // After the frame's updates: the launch point follows the camera wherever it moved.
    void OnLateUpdate() override;

    // Aims at this ground point (also what a drag does).
    void SetTarget(const glm::vec3& point);
    const glm::vec3& Target() const { return _target; }
    bool HasTarget() const { return _hasTarget; }

private:
    void AimFromScreen(glm::vec2 screenPoint);
    void Place();
    void ApplyRecoil();

    glm::vec3 _target{0.f};
    bool _hasTarget = false;
    bool _aiming = false;
    float _basePitch = 0.f;
    bool _haveBasePitch = false;
};

}  // namespace game
