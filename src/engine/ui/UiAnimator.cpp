/*
 * Plays one named state at a time, easing the object's alpha and scale between the state's two
 * ends. Play resets the clock and applies the start values; OnUpdate advances the clock and
 * applies the result until the time is up. The running state is kept by name and looked up on each
 * update, so adding states, which may move the vector's contents, leaves no stale pointer.
 */
#include "engine/ui/UiAnimator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiCanvas.h"

namespace engine {

void UiAnimator::AddState(UiAnimationState state) {
    _states.push_back(std::move(state));
}

bool UiAnimator::HasState(std::string_view name) const {
    return Find(name) != nullptr;
}

const UiAnimationState* UiAnimator::Find(std::string_view name) const {
    // With duplicate names the first one added wins.
    for (const UiAnimationState& s : _states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

bool UiAnimator::Play(std::string_view name) {
    const UiAnimationState* state = Find(name);
    if (!state) {
        Log("UiAnimator on " + GetObject().Name() + ": no state '" + std::string(name) + "'");
        return false;
    }
    _current = state->name;
    _time = 0.f;
    _playing = true;
    Apply(*state, 0.f);
    return true;
}

void UiAnimator::OnEnable() {
    if (!playOnEnable.empty()) {
        Play(playOnEnable);
    }
}

void UiAnimator::OnUpdate() {
    if (!_playing) {
        return;
    }
    const UiAnimationState* state = Find(_current);
    if (!state) {
        _playing = false;
        return;
    }
    _time += GetWorld().DeltaTime();
    // Capped at 1 so the last step lands on the end values; a state without a positive length ends
    // on its first update.
    const float t = state->seconds > 0.f ? std::min(1.f, _time / state->seconds) : 1.f;
    Apply(*state, t);
    if (t >= 1.f) {
        _playing = false;
        if (state->deactivateAtEnd) {
            GetObject().SetActive(false);
        }
    }
}

void UiAnimator::Apply(const UiAnimationState& state, float t) {
    // Smooth in and out, so a panel settles instead of stopping dead.
    const float e = t * t * (3.f - 2.f * t);
    // A quarter of the way, e is 0.0625 * 2.5 = 0.156, so a 0 to 1 fade shows alpha 0.156.
    if (auto* group = GetObject().GetComponent<UiCanvasGroup>()) {
        group->SetAlpha(state.alphaFrom + (state.alphaTo - state.alphaFrom) * e);
    }
    const float s = state.scaleFrom + (state.scaleTo - state.scaleFrom) * e;
    Transform& tr = GetObject().GetTransform();
    const glm::vec3 old = tr.LocalScale();
    tr.SetLocalScale({s, s, old.z});
}

}  // namespace engine
