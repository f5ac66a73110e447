/*
 * Blends position and scale linearly between the two poses; with the default scales, a quarter
 * load gives a height scale of 0.25 and leaves the width at 1.
 */
#include "production/ResourceBucketVisuals.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace game {

void ResourceBucketVisuals::OnStart() {
    SetFillPercent(0.f);
}

void ResourceBucketVisuals::SetFillPercent(float percent) {
    // Stored before the check below, so FillPercent() is right even without a fill object.
    _percent = std::clamp(percent, 0.f, 1.f);
    engine::Object* fill = _fill.Get();
    if (!fill) {
        return;
    }
    engine::Transform& t = fill->GetTransform();
    t.SetLocalPosition(_posEmpty + _percent * (_posFull - _posEmpty));
    t.SetLocalScale(_scaleEmpty + _percent * (_scaleFull - _scaleEmpty));
}

}  // namespace game
