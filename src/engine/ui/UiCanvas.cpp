/*
 * Computes a canvas's pixels per layout unit and the combined effect of the canvas groups above an
 * object.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

void UiCanvas::OnCreate() {
    EnsureUiRect(GetObject());
}

float UiCanvas::ScaleFor(glm::ivec2 screen) const {
    // A zero size would divide by zero or take the log of zero, so the plain factor is used.
    if (_referenceResolution.x <= 0.f || _referenceResolution.y <= 0.f || screen.x <= 0 ||
        screen.y <= 0) {
        return _scaleFactor;
    }
    // Blend on a log scale so that halving either side weighs the same as doubling it.
    float w = std::log2(static_cast<float>(screen.x) / _referenceResolution.x);
    float h = std::log2(static_cast<float>(screen.y) / _referenceResolution.y);
    float m = std::clamp(_match, 0.f, 1.f);
    // A 1600x600 screen against 800x600 gives w 1 and h 0; match 0.5 yields exp2(0.5), about 1.41.
    return std::exp2(w + (h - w) * m);
}

UiGroupState GroupStateOf(const Object& object) {
    UiGroupState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (UiCanvasGroup* g : t->GetObject().GetComponents<UiCanvasGroup>()) {
            if (!g->Enabled()) {
                continue;
            }
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
            // Tested after merging, so this group's own values still count and only those further
            // up are cut off.
            if (g->IgnoreParentGroups()) {
                return state;
            }
        }
    }
    return state;
}

}  // namespace engine
