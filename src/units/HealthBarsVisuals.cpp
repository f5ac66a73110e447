/*
 * Turns a health amount into a row of switched-on segments, and tints the segments and their plate
 * through each renderer's material instance.
 */
#include "units/HealthBarsVisuals.h"

#include "engine/core/Object.h"
#include "engine/render/Renderers.h"

namespace game {

void HealthBarsVisuals::SetHealth(float amountFloat) {
    // The cast drops the fraction: at the default 0.1, 57 lives light 5 segments and 9 lives light
    // none.
    const int shown = static_cast<int>(amountFloat * _multiplier);
    for (size_t i = 0; i < _healthBars.size(); ++i) {
        // A missing segment is skipped but still uses up its index.
        if (engine::Object* bar = _healthBars[i].Get()) {
            bar->SetActive(static_cast<int>(i) < shown);
        }
    }
}

namespace {
void Paint(engine::Object* o, const engine::Color& c) {
    if (auto* mesh = o ? o->GetComponent<engine::MeshRenderer>() : nullptr) {
        mesh->MaterialInstance().color = c;
        // Lit only by its own colour: the bar reads the same in the shade.
        mesh->MaterialInstance().emission = c * 0.3f;
    }
}
}  // namespace

void HealthBarsVisuals::SetColours(const engine::Color& fill, const engine::Color& outline) {
    for (const auto& bar : _healthBars) {
        Paint(bar.Get(), fill);
    }
    Paint(_outline.Get(), outline);
}

}  // namespace game
