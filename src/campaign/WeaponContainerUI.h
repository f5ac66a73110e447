#pragma once
// WeaponContainerUI: the 3D weapon shown on a unit button. It spins while its button is selected
// (30° a second about its up axis, starting with a 10° kick) and snaps back to rotation (0, 0, 0)
// when the button loses the selection. No action runs until the button first sets one.

#include "engine/core/Component.h"

namespace game {

class WeaponContainerUI : public engine::Component {
public:
    static constexpr float kStartKickDegrees = 10.f;
    static constexpr float kDegreesPerSecond = 30.f;

    void OnUpdate() override;

    void StartActionRotate();
    void ActionRotate();
    void StartActionStill();
    void ActionStill() {}

private:
    void (WeaponContainerUI::*_action)() = nullptr;
};

}  // namespace game
