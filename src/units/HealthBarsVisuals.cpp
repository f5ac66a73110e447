#include "units/HealthBarsVisuals.h"

#include "engine/core/Object.h"

namespace game {

void HealthBarsVisuals::SetHealth(float amountFloat) {
    const int shown = static_cast<int>(amountFloat * _multiplier);
    for (size_t i = 0; i < _healthBars.size(); ++i) {
        if (engine::Object* bar = _healthBars[i].Get()) {
            bar->SetActive(static_cast<int>(i) < shown);
        }
    }
}

}  // namespace game
