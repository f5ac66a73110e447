/*
 * Publishes the component while it lives; a later instance's claim is left alone.
 */
#include "battle/EnemyCastleVisuals.h"

namespace game {

engine::Ref<EnemyCastleVisuals> EnemyCastleVisuals::Instance;

void EnemyCastleVisuals::OnStart() {
    Instance = this;
}

void EnemyCastleVisuals::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

}  // namespace game
