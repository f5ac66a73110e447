/*
 * Forwards the clip event to the linked character, and does nothing when that reference is empty.
 */
#include "units/AttackSoundAnimationEvent.h"

#include "units/Character.h"

namespace game {

void AttackSoundAnimationEvent::OnShoot() {
    if (Character* c = _character.Get()) {
        c->PlayAttackSound();
    }
}

}  // namespace game
