/*
 * Runs whichever action was set last, once per frame, through a member-function pointer. Starting
 * an action also changes the rotation at once, before the next update.
 */
#include "campaign/WeaponContainerUI.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {

void TurnAboutOwnUp(engine::Transform& t, float degrees) {
    // Multiplying on the right applies the turn in the object's own frame, so a tilted weapon
    // spins about its own axis.
    t.SetLocalRotation(t.LocalRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace

void WeaponContainerUI::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void WeaponContainerUI::StartActionRotate() {
    _action = &WeaponContainerUI::ActionRotate;
    TurnAboutOwnUp(GetTransform(), kStartKickDegrees);
}

void WeaponContainerUI::ActionRotate() {
    TurnAboutOwnUp(GetTransform(), kDegreesPerSecond * GetWorld().DeltaTime());
}

void WeaponContainerUI::StartActionStill() {
    _action = &WeaponContainerUI::ActionStill;
    GetTransform().SetLocalEulerAngles({0.f, 0.f, 0.f});
}

}  // namespace game
