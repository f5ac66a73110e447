#include "modes/FieldAim.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "model/PhysicsLayers.h"
#include "modes/SniperRecoil.h"

namespace game {

namespace {

constexpr uint32_t kGroundOnly = 1u << PhysicsLayers::kGroundLayer;

}  // namespace

void FieldAim::OnEnable() {
    _aiming = false;
    _haveBasePitch = false;
    AimFromScreen(0.5f * glm::vec2(GetWorld().ScreenSize()));
}

void FieldAim::OnUpdate() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    const glm::vec2 pointer = input.PointerPosition();
    if (input.PrimaryPressedThisFrame()) {
        _aiming = !world.GetSystem<engine::UiSystem>().IsOverUi(pointer);
    }
    if (_aiming && (input.PrimaryHeld() || input.PrimaryReleasedThisFrame())) {
        AimFromScreen(pointer);
    }
    if (!input.PrimaryHeld()) {
        _aiming = false;
    }
}

void FieldAim::OnLateUpdate() {
    Place();
    ApplyRecoil();
}

void FieldAim::AimFromScreen(glm::vec2 screenPoint) {
    engine::World& world = GetWorld();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) {
        return;
    }
    const auto hit = world.GetSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay(screenPoint), engine::kInfinity, kGroundOnly, false);
    if (hit) {
        SetTarget(hit->point);
    }
}

void FieldAim::SetTarget(const glm::vec3& point) {
    _target = point;
    _hasTarget = true;
    Place();
}

void FieldAim::Place() {
    if (!_hasTarget) {
        return;
    }
    if (engine::Object* marker = _marker.Get()) {
        marker->GetTransform().SetPosition(_target);
    }
    engine::Object* from = _rocketPos.Get();
    if (!from) {
        return;
    }
    engine::Transform& t = from->GetTransform();
    if (_launch == Launch::FromAbove) {
        t.SetPosition({_target.x, _target.y + _dropHeight, _target.z});
        t.LookAt(_target, {0.f, 0.f, 1.f});
        return;
    }
    if (const engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        t.SetPosition(camera->GetTransform().TransformPoint(_launchOffset));
        t.LookAt(_target);
    }
}

void FieldAim::ApplyRecoil() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) {
        return;
    }
    engine::Transform& t = camera->GetTransform();
    if (!_haveBasePitch) {
        _basePitch = t.LocalEulerAngles().x;
        _haveBasePitch = true;
    }
    const glm::vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({_basePitch - SniperRecoil::AddedHeight * _recoilDegrees, e.y, e.z});
}

}  // namespace game
