/*
 * Publishes this component on start, and on destruction clears `Instance` only if still its own.
 */
#include "production/EnemyCastleVisuals.h"

namespace game {

void EnemyCastleVisuals::OnStart() {
    Instance = this;
}

void EnemyCastleVisuals::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

}  // namespace game
