#pragma once
// DeactivateAfterTime: switches its own object off a moment after it was switched on, so that the
// object can be switched on again (a muzzle flash that lights for each shot and sounds with it).
// Each enable restarts the count; the first frame on which more than `_deactivateTime` seconds of
// frame time have passed turns the object off.

#include "engine/core/Component.h"

namespace game {

class DeactivateAfterTime : public engine::Component {
public:
    float _deactivateTime = 0.1f;
    float _timer = 0.f;

    void OnEnable() override;
    void OnUpdate() override;
};

}  // namespace game
