/*
 * Forwards the clip's event, or drops it when the archer reference is empty.
 */
#include "units/ShootArrowAnimationEvent.h"

#include "units/archer.h"

namespace game {

void ShootArrowAnimationEvent::OnShoot() {
    if (archer* a = _archer.Get()) {
        a->ShootVisualArrow();
    }
}

}  // namespace game
