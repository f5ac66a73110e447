/*
 * Starts a named animator state and then sets the playback speed; without an animator nothing
 * happens.
 */
#include "fx/SetAnimatorAnimationSpeed.h"

#include "engine/animation/Animator.h"

namespace game {

void SetAnimatorAnimationSpeed::OnStart() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->Play(_animationName, 0, 0.f);
        animator->SetSpeed(_speed);
    }
}

}  // namespace game
