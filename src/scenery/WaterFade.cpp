/*
 * Drives the material's alpha up and down through a member pointer that OnUpdate calls. Each Start
 * method selects the next action and sets the exact end value, so overshoot is not carried over.
 */
#include "scenery/WaterFade.h"

#include "engine/core/World.h"

namespace game {

void WaterFade::OnStart() {
    StartActionIncrease();
}

void WaterFade::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

float WaterFade::Alpha() const {
    // Without a material this reads 0, so the state stays at Increase.
    return _material ? _material->color.a : 0.f;
}

void WaterFade::SetAlpha(float alpha) {
    if (_material) {
        _material->color = {1.f, 1.f, 1.f, alpha};
        // Blended while it is see-through; at full opacity it draws like any solid.
        _material->transparent = true;
    }
}

void WaterFade::StartActionIncrease() {
    _action = &WaterFade::ActionIncrease;
    SetAlpha(0.f);
}

void WaterFade::ActionIncrease() {
    SetAlpha(Alpha() + GetWorld().DeltaTime() * _speed);
    // Reaching exactly 1 does not switch yet; the next increase does.
    if (Alpha() > 1.f) {
        StartActionDecrease();
    }
}

void WaterFade::StartActionDecrease() {
    _action = &WaterFade::ActionDecrease;
    SetAlpha(1.f);
}

void WaterFade::ActionDecrease() {
    SetAlpha(Alpha() - GetWorld().DeltaTime() * _speed);
    if (Alpha() < 0.f) {
        StartActionIncrease();
    }
}

}  // namespace game
