#pragma once
// Animator: state-machine animation on a figure, and AnimatorController, its shared definition.
//
// A controller (content, built once and shared by every figure of a kind) names the states (each a
// clip, a speed and whether it loops), the boolean parameters with their start values, the default
// state and the transitions of the base layer. An Animator plays it: per-figure parameter values
// and, per layer, the current state and its time.
//
// Contract:
// - SetController resets the parameters to their start values and enters the default state on the
//   base layer at time 0. Re-enabling the component keeps its state; time stands still meanwhile.
// - Play(state, layer, normalizedTime) enters a state on a layer at that point (0 = its start, 0.5
//   halfway), whether or not it was the current one. CrossFade does the same while the old state
//   keeps moving and fades out of the pose over the given seconds; the new state is current at
//   once. Unknown states and parameters are logged and change nothing. Layers above 0 exist once
//   played on (up to kMaxLayers) and are drawn over the base layer by their weight (1 unless set).
// - Time advances in the animation system's frame work by the scaled frame time × Speed() × the
//   state's speed; it stalls at time scale 0.
// - NormalizedTime(layer) is the state's time over its clip's length, and keeps growing: 2.25 is a
//   quarter into the third loop of a looping state; a state that does not loop goes past 1 and
//   holds its last pose. Its events (AnimationPlayback.h) are sent by name to every component of
//   this object as play passes them: every loop for a looping state, once for the others.
// - Transitions (base layer only) are checked once per frame after time moved: the first one, in
//   the order added, whose source is the current state (or any state), whose target is not already
//   current, whose parameter has the wanted value and whose exit time (if any) is reached, is
//   taken.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.f;
    bool loop = true;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string parameter;  // empty: no parameter condition
    bool value = true;      // the parameter's value that allows the transition
    float exitTime = -1.f;  // normalized time the source must have reached; negative: none
    float fadeSeconds = 0.f;
};

class AnimatorController {
public:
    // loop defaults to the clip's own. A clip that is null is logged and the state skipped.
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.f, std::optional<bool> loop = std::nullopt);
    // The same with a clip from the ClipLibrary.
    AnimatorController& AddState(std::string name, std::string_view libraryClip, float speed = 1.f,
                                 std::optional<bool> loop = std::nullopt);
    AnimatorController& AddBool(std::string name, bool initial = false);
    // Its states and parameter must exist already, and it needs a parameter or an exit time;
    // otherwise it is logged and skipped.
    AnimatorController& AddTransition(AnimatorTransition transition);
    // The first state added is the default until this names another.
    AnimatorController& SetDefaultState(std::string_view name);

    const std::vector<AnimatorState>& States() const { return _states; }
    int FindState(std::string_view name) const;  // -1 when there is none
    int DefaultState() const { return _defaultState; }
    size_t BoolCount() const { return _bools.size(); }
    const std::string& BoolName(size_t i) const { return _bools[i].first; }
    bool BoolInitial(size_t i) const { return _bools[i].second; }
    int FindBool(std::string_view name) const;

private:
    friend class Animator;
    struct Transition {
        int from;
        int to;
        int parameter;
        bool value;
        float exitTime;
        float fadeSeconds;
    };

    std::vector<AnimatorState> _states;
    std::vector<std::pair<std::string, bool>> _bools;
    std::vector<Transition> _transitions;
    int _defaultState = -1;
};

class Animator : public Component {
public:
    static constexpr int kMaxLayers = 8;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.f);
    bool CrossFade(std::string_view state, float fadeSeconds, int layer = 0,
                   float normalizedTime = 0.f);
    bool HasState(std::string_view state) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false (and a log line) when there is none
    bool HasParameter(std::string_view name) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed > 0.f ? speed : 0.f; }

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    void SetLayerWeight(int layer, float weight);
    float LayerWeight(int layer) const;

    // Empty, 0 and false for a layer with no state.
    std::string_view CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    float NormalizedTime(int layer = 0) const;
    // Seconds of one pass through the current state's clip, at speed 1.
    float CurrentStateLength(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    // What the renderer draws: every layer's state at its time, fades and weights applied.
    Pose CurrentPose() const;

    // Called by the animation system.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Layer {
        int state = -1;
        double time = 0.0;   // seconds into the clip, unwrapped
        int fromState = -1;  // fading out, or -1
        double fromTime = 0.0;
        float fadeSeconds = 0.f;
        float fadeElapsed = 0.f;
        float weight = 1.f;
        uint64_t serial = 0;  // bumped on every state change, to stop stale event delivery
    };

    Layer* LayerFor(int layer, bool create, std::string_view what);
    const Layer* FindLayer(int layer) const;
    bool Enter(std::string_view state, int layer, float normalizedTime, float fadeSeconds);
    void EnterIndex(Layer& layer, int state, float normalizedTime, float fadeSeconds);
    Pose LayerPose(const Layer& layer) const;
    void LogMissing(std::string_view what, std::string_view name) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<char> _bools;
    std::vector<Layer> _layers;
    float _speed = 1.f;
    bool _listed = false;  // in the animation system's list
    std::vector<const AnimationEvent*> _passed;
};

}  // namespace engine
