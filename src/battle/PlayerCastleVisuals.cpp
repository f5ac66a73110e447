/*
 * Publishes the started component in Instance, and withdraws it only if no other has replaced it.
 */
#include "battle/PlayerCastleVisuals.h"

namespace game {

engine::Ref<PlayerCastleVisuals> PlayerCastleVisuals::Instance;

void PlayerCastleVisuals::OnStart() {
    Instance = this;
}

void PlayerCastleVisuals::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

}  // namespace game
