#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/EnabledList.h"

namespace engine {

// Runs the players listed when the pass began (those enabled during it start next frame), then
// drops the ones that were disabled or destroyed.
template <class T>
void AnimationSystem::RunList(std::vector<Ref<T>>& list, float dt) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (T* item = list[i].Get(); item && item->IsActiveAndEnabled()) {
            item->Advance(dt);
        }
    }
    DropDisabled(list, [](T& item) { item._listed = false; });
}

void AnimationSystem::OnFrame(float dt) {
    RunList(_players, dt);
    RunList(_animators, dt);
}

void AnimationSystem::Add(ClipPlayer& player) {
    player._listed = true;
    _players.emplace_back(&player);
}

void AnimationSystem::Add(Animator& animator) {
    animator._listed = true;
    _animators.emplace_back(&animator);
}

}  // namespace engine
