#pragma once
// WaterFade: pulses a water material's opacity for the life of the scene: from transparent to
// opaque at `_speed` per second of frame time, then back, and again. Its colour stays white (the
// water's look is its alpha over what lies under it). States by the state-action convention:
// Increase while it grows, Decrease while it falls.

#include "engine/core/Component.h"
#include "engine/render/Renderers.h"

namespace game {

class WaterFade : public engine::Component {
public:
    engine::MaterialRef _material;
    float _speed = 1.f;

    void OnStart() override;
    void OnUpdate() override;

    void StartActionIncrease();
    void ActionIncrease();
    void StartActionDecrease();
    void ActionDecrease();

    bool Increasing() const { return _action == &WaterFade::ActionIncrease; }

private:
    void SetAlpha(float alpha);
    float Alpha() const;

    void (WaterFade::*_action)() = nullptr;
};

}  // namespace game
