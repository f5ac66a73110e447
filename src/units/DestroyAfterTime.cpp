/*
 * Counts up frame time and destroys its object once the limit is passed.
 */
#include "units/DestroyAfterTime.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void DestroyAfterTime::OnUpdate() {
    _timer += GetWorld().DeltaTime();
    if (_timer > TimerMax) {
        GetWorld().Destroy(GetObject());
    }
}

}  // namespace game
