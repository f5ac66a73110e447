#pragma once
// SimpleRotation: spins its object about its own vertical axis, `speed` degrees per second
// (positive speeds turn clockwise seen from above, the other way from a plain yaw).

#include "engine/core/Component.h"

namespace game {

class SimpleRotation : public engine::Component {
public:
    float speed = 0.f;

    void OnUpdate() override;
};

}  // namespace game
