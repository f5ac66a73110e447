#pragma once
// UiAnimator: named timed states for a UI element, the way a panel pops up, closes or a screen
// fades: each state runs for its seconds from one alpha and scale to another (eased), applied to
// the UiCanvasGroup of the same object (when it has one) and to the object's local x/y scale.
// A state may switch the object off when it ends (a panel that closed).
//
// Play(state) starts a state from its beginning, whether or not it was playing; an unknown state is
// a log line and changes nothing. Time is game time (it stands still at time scale 0). The values
// of the state's start are applied at once, its end values when it ends. While the object is
// inactive nothing moves; Play on an inactive object still records the state, which runs once
// the object is switched on.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct UiAnimationState {
    std::string name;
    float seconds = 0.25f;
    float alphaFrom = 1.f;
    float alphaTo = 1.f;
    float scaleFrom = 1.f;
    float scaleTo = 1.f;
    bool deactivateAtEnd = false;
};

class UiAnimator : public Component {
public:
    void AddState(UiAnimationState state);
    bool HasState(std::string_view name) const;

    bool Play(std::string_view name);
    // The state played last, playing or finished; empty before the first Play.
    const std::string& CurrentStateName() const { return _current; }
    bool IsInState(std::string_view name) const { return _current == name; }
    bool IsPlaying() const { return _playing; }

    // A state played each time the object is switched on (a fade that runs when it is shown).
    std::string playOnEnable;

    void OnEnable() override;
    void OnUpdate() override;

private:
    const UiAnimationState* Find(std::string_view name) const;
    void Apply(const UiAnimationState& state, float t);

    std::vector<UiAnimationState> _states;
    std::string _current;
    float _time = 0.f;
    bool _playing = false;
};

}  // namespace engine
