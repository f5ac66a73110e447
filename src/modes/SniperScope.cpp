#include "modes/SniperScope.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "modes/SniperRecoil.h"

namespace game {

void SniperScope::OnEnable() {
    _dragging = false;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) {
        return;
    }
    camera->SetFieldOfView(_zoomFieldOfView);
    const glm::vec3 e = camera->GetTransform().LocalEulerAngles();
    _pitch = e.x > 180.f ? e.x - 360.f : e.x;
    _yaw = e.y > 180.f ? e.y - 360.f : e.y;
    Apply();
}

void SniperScope::OnUpdate() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    if (input.PrimaryPressedThisFrame()) {
        _dragging = !world.GetSystem<engine::UiSystem>().IsOverUi(input.PointerPosition());
    } else if (_dragging && input.PrimaryHeld()) {
        const engine::Camera* camera = engine::Camera::Main(world);
        const float height = static_cast<float>(std::max(world.ScreenSize().y, 1));
        const float degreesPerPixel = (camera ? camera->FieldOfView() : _zoomFieldOfView) / height;
        const glm::vec2 d = input.PointerDelta();
        // A turn about the vertical moves the picture less the steeper the view looks down.
        const float cosPitch = std::max(std::cos(glm::radians(_pitch)), 0.2f);
        _yaw -= d.x * degreesPerPixel / cosPitch;
        _pitch += d.y * degreesPerPixel;
    }
    if (!input.PrimaryHeld()) {
        _dragging = false;
    }
}

void SniperScope::OnLateUpdate() {
    Apply();
}

void SniperScope::AimAt(const glm::vec3& point) {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) {
        return;
    }
    const engine::Transform& t = camera->GetTransform();
    glm::vec3 d = glm::normalize(point - t.Position());
    if (const engine::Transform* parent = t.Parent()) {
        d = glm::inverse(parent->Rotation()) * d;
    }
    _yaw = glm::degrees(std::atan2(d.x, d.z));
    _pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.f, 1.f)));
    Apply();
}

void SniperScope::Apply() {
    _yaw = std::clamp(_yaw, -_maxYaw, _maxYaw);
    _pitch = std::clamp(_pitch, _minPitch, _maxPitch);
    // Turn about the vertical, then tip about the turned sideways axis: the horizon stays level.
    const float pitch = _pitch - SniperRecoil::AddedHeight * _recoilDegrees;
    const glm::quat q = glm::angleAxis(glm::radians(_yaw), glm::vec3(0.f, 1.f, 0.f)) *
                        glm::angleAxis(glm::radians(pitch), glm::vec3(1.f, 0.f, 0.f));
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        camera->SetFieldOfView(_zoomFieldOfView);
        camera->GetTransform().SetLocalRotation(q);
    }
}

}  // namespace game
