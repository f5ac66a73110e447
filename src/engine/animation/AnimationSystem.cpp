#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/EnabledList.h"

namespace engine {

// Runs the players listed when the pass began (those enabled during it start next frame).
template <class T>
void AnimationSystem::RunList(std::vector<Ref<T>>& list, float dt) {
    // Each entry is a component somewhere else in memory; the one a few places on is asked for
    // early (its first two cache lines: the component's state and the player's own), so that
    // its load overlaps this one's advance.
    constexpr size_t kAhead = 4;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            if (const T* ahead = list[i + kAhead].Get()) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        if (T* item = list[i].Get(); item && item->IsActiveAndEnabled()) {
            item->Advance(dt);
        }
    }
}

// After each pass, the entries that were disabled or destroyed are dropped, once something
// listed went off since the last check (what goes off during a pass counts for it). One marked
// for destroying that has not gone off yet stays until it does: it is skipped meanwhile and
// cannot come back, so nothing differs.
void AnimationSystem::OnFrame(float dt) {
    RunList(_players, dt);
    if (_offs != _playersChecked) {
        _playersChecked = _offs;
        DropDisabled(_players, [](ClipPlayer& item) { item._listed = false; });
    }
    RunList(_animators, dt);
    if (_offs != _animatorsChecked) {
        _animatorsChecked = _offs;
        DropDisabled(_animators, [](Animator& item) { item._listed = false; });
    }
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
