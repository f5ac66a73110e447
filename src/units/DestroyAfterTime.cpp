#include "units/DestroyAfterTime.h"

#include "engine/Object.h"
#include "engine/World.h"

namespace game {

void DestroyAfterTime::OnUpdate() {
    _timer += GetWorld().DeltaTime();
    if (_timer > TimerMax) {
        GetWorld().Destroy(GetObject());
    }
}

}  // namespace game
