/*
 * Adds up frame time and switches its own object off; OnEnable zeroes the count for the next run.
 */
#include "fx/DeactivateAfterTime.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void DeactivateAfterTime::OnEnable() {
    _timer = 0.f;
}

void DeactivateAfterTime::OnUpdate() {
    _timer += GetWorld().DeltaTime();
    if (_timer > _deactivateTime) {
        _timer = 0.f;
        GetObject().SetActive(false);
    }
}

}  // namespace game
