#pragma once
// DestroyAfterTime: destroys its scene object once more than `TimerMax` seconds of frame time have
// passed since the component started. Left on dying units with a death clip, trails and effects.

#include "engine/core/Component.h"

namespace game {

class DestroyAfterTime : public engine::Component {
public:
    float TimerMax = 5.f;
    float _timer = 0.f;

    void OnUpdate() override;
};

}  // namespace game
