#pragma once
// HealthBarsVisuals: the segmented health bar over a unit (template "Game/HealthBars"). Segment i
// (from 0) shows exactly when i < trunc(health × _multiplier); with the default each segment
// stands for 10 lives. Units on the player's and the army side carry one; enemies never do.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class HealthBarsVisuals : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> _healthBars;  // one object per segment
    float _multiplier = 0.1f;

    void SetHealth(float amountFloat);
};

}  // namespace game
