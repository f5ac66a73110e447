#pragma once
// HealthBarsVisuals: the segmented health bar over a unit (template "Game/HealthBars"). Segment i
// (from 0) shows exactly when i < trunc(health × _multiplier); with the default each segment
// stands for 10 lives. Units on the player's and the army side carry one; enemies never do.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderColor.h"

namespace engine {
class Object;
}

namespace game {

class HealthBarsVisuals : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> _healthBars;  // one object per segment
    float _multiplier = 0.1f;
    // The dark plate behind the segments (optional).
    engine::Ref<engine::Object> _outline;

    void SetHealth(float amountFloat);
    // The segments' fill and the plate's colour.
    void SetColours(const engine::Color& fill, const engine::Color& outline);
};

}  // namespace game
