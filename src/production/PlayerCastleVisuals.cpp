/*
 * The base started last holds `Instance`, and only the current holder clears it when destroyed.
 */
#include "production/PlayerCastleVisuals.h"

namespace game {

void PlayerCastleVisuals::OnStart() {
    Instance = this;
}

void PlayerCastleVisuals::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

}  // namespace game
