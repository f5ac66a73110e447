/*
 * Steers the object it sits on from keys and mouse or from touch, choosing the input anew each
 * frame from the scene's object names. The turning paths meet in rotateCamera, which keeps yaw and
 * pitch as numbers and rebuilds the rotation from them, while moves go straight to the transform.
 * OnStart has to read the scene's angles into those numbers first, or the first turn would snap
 * the view to level.
 */
#include "controls/CamController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Compares names object by object and ignores whether a match is active, so a hidden object still
// counts; one being destroyed does not.
bool Exists(const engine::World& world, std::string_view name) {
    for (const auto& o : world.Objects()) {
        if (o->Name() == name && !o->IsDestroying()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CamController::OnStart() {
    const glm::vec3 angles = GetTransform().LocalEulerAngles();
    rotationY = angles.y;
    // The angles read back in 0..360; a camera pitched 10 degrees upwards reads 350, which the
    // limit would turn into a steep look down at the first turn. Taken as -10 it stays as it was.
    rotationX = angles.x > 180.f ? angles.x - 360.f : angles.x;
    if (GetTransform().Position().x < 0.f && multiplayer) {
        rotationY += 180.f;
    }
}

CamController::InputKind CamController::CurrentInput() const {
    const engine::World& world = GetWorld();
    // Touch is tested first, so it wins when both names are in the scene.
    if (Exists(world, kTouchControlsName)) {
        return InputKind::Touch;
    }
    return Exists(world, kNoInputName) ? InputKind::None : InputKind::KeysAndMouse;
}

void CamController::OnUpdate() {
    const float dt = GetWorld().DeltaTime();
    switch (CurrentInput()) {
        case InputKind::KeysAndMouse:
            KeysAndMouse(dt);
            break;
        case InputKind::Touch:
            Touch(dt);
            break;
        case InputKind::None:
            break;
    }
}

void CamController::Move(const glm::vec3& worldDelta) {
    GetTransform().Translate(worldDelta);
}

void CamController::KeysAndMouse(float dt) {
    const engine::Input& input = GetWorld().GetInput();
    engine::Transform& t = GetTransform();
    const float step = dt * movespeed;
    if (input.KeyHeld(engine::Key::A)) {
        Move(t.Right() * -step);
    }
    if (input.KeyHeld(engine::Key::D)) {
        Move(t.Right() * step);
    }
    if (input.KeyHeld(engine::Key::W)) {
        Move(t.Up() * step);
    }
    if (input.KeyHeld(engine::Key::S)) {
        Move(t.Up() * -step);
    }
    if (input.MouseButtonHeld(engine::MouseButton::Middle)) {
        const glm::vec2 d = input.PointerDelta();
        rotateCamera(d.x, -d.y);
    }
    Move(t.Forward() * (input.Scroll() * dt * zoomSpeed));
}

void CamController::Touch(float /*dt*/) {
    const engine::Input& input = GetWorld().GetInput();
    if (input.TouchCount() == 1) {
        const glm::vec2 d = input.GetTouch(0)->delta;
        rotateCamera(d.x, -d.y);
    } else if (input.TouchCount() == 2) {
        const engine::Touch& a = *input.GetTouch(0);
        const engine::Touch& b = *input.GetTouch(1);
        // Taking each finger's delta off its position gives the distance before this movement.
        // Spreading from 100 to 140 pixels gives (100 - 140) * -0.005 = 0.2, times zoomSpeed,
        // forward.
        const float before = glm::length((a.position - a.delta) - (b.position - b.delta));
        const float now = glm::length(a.position - b.position);
        Move(GetTransform().Forward() * ((before - now) * -kPinchStep * zoomSpeed));
    }
}

void CamController::rotateCamera(float horizontal, float vertical) {
    const float dt = GetWorld().DeltaTime();
    const float share = CurrentInput() == InputKind::KeysAndMouse ? 1.f : kTouchTurnShare;
    rotationY += horizontal * mouseSensitivity * dt * share;
    rotationX += vertical * mouseSensitivity * dt * share;
    // Clamping the stored pitch, not just the applied one, drops the excess: with a limit of 80,
    // 78 + 5 is kept as 80, and turning back responds at once.
    rotationX = std::max(-clampAngle, std::min(rotationX, clampAngle));
    GetTransform().SetEulerAngles({rotationX, rotationY, 0.f});
}

}  // namespace game
