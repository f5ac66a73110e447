/*
 * Builds a state-machine definition and plays it on a figure. The controller half resolves names
 * to indices while it is set up, so playback compares integers. The animator half keeps its own
 * parameter values and layers, and enters states through EnterIndex, which bumps the layer's
 * serial. Advance moves each active layer's time, sends the events passed and then checks the base
 * layer's transitions; CurrentPose samples the result without changing it. Event handlers may call
 * back into the animator, so Advance compares controller, layer count and serial again after
 * sending.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationPlayback.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed, std::optional<bool> loop) {
    if (!clip) {
        LogWarning("AnimatorController: state '" + name + "' has no clip");
        return *this;
    }
    // The clip is copied, not moved, because its own loop flag is read later in this same
    // initializer. A negative or NaN speed fails the comparison and becomes 0, which freezes the
    // state.
    AnimatorState state{std::move(name), clip, speed > 0.f ? speed : 0.f,
                        loop.value_or(clip->Loop())};
    // A state of the same name is replaced in its slot. Transitions and the default state hold
    // indices, so they then refer to the new definition without being rebuilt.
    if (int existing = FindState(state.name); existing >= 0) {
        _states[existing] = std::move(state);
    } else {
        _states.push_back(std::move(state));
    }
    if (_defaultState < 0) {
        _defaultState = 0;
    }
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::string_view libraryClip,
                                                 float speed, std::optional<bool> loop) {
    auto clip = ClipLibrary::Find(libraryClip);
    if (!clip) {
        LogWarning("AnimatorController: no clip '" + std::string(libraryClip) +
                   "' in the clip library for state '" + name + "'");
        return *this;
    }
    return AddState(std::move(name), std::move(clip), speed, loop);
}

AnimatorController& AnimatorController::AddBool(std::string name, bool initial) {
    // Redefining a parameter keeps its index too, since transitions refer to it by position.
    if (int existing = FindBool(name); existing >= 0) {
        _bools[existing].second = initial;
    } else {
        _bools.emplace_back(std::move(name), initial);
    }
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
    // Names become indices here, which is why states and parameters have to be added first. With
    // states "idle" (0) and "walk" (1), idle to walk is stored as from 0, to 1. An index of -1
    // means "any state" or "no parameter" only if the name was empty; the checks below tell that
    // apart from a name that was not found.
    int from = t.from.empty() ? -1 : FindState(t.from);
    int to = FindState(t.to);
    int parameter = t.parameter.empty() ? -1 : FindBool(t.parameter);
    std::string problem;
    if (!t.from.empty() && from < 0) {
        problem = "no state '" + t.from + "'";
    } else if (to < 0) {
        problem = "no state '" + t.to + "'";
    } else if (!t.parameter.empty() && parameter < 0) {
        problem = "no parameter '" + t.parameter + "'";
    } else if (parameter < 0 && t.exitTime < 0.f) {
        problem = "neither a parameter nor an exit time";
    }
    if (!problem.empty()) {
        LogWarning("AnimatorController: transition '" + t.from + "' -> '" + t.to +
                   "' skipped: " + problem);
        return *this;
    }
    // A negative or NaN fade is stored as 0, which EnterIndex treats as a hard cut.
    _transitions.push_back(
        {from, to, parameter, t.value, t.exitTime, t.fadeSeconds > 0.f ? t.fadeSeconds : 0.f});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    int state = FindState(name);
    if (state < 0) {
        LogWarning("AnimatorController: no state '" + std::string(name) + "' to start in");
    } else {
        _defaultState = state;
    }
    return *this;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindBool(std::string_view name) const {
    for (size_t i = 0; i < _bools.size(); ++i) {
        if (_bools[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---------------------------------------------------------------- animator

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // Upper layers, weights and running fades are discarded. One empty layer remains even with a
    // null controller, so LayerCount() is then 1.
    _layers.assign(1, Layer{});
    _bools.clear();
    if (!_controller) {
        return;
    }
    for (size_t i = 0; i < _controller->BoolCount(); ++i) {
        // Filled in the controller's order, so an index from FindBool or a stored transition also
        // fits this list.
        _bools.push_back(_controller->BoolInitial(i) ? 1 : 0);
    }
    if (_controller->DefaultState() >= 0) {
        EnterIndex(_layers[0], _controller->DefaultState(), 0.f, 0.f);
    }
}

void Animator::LogMissing(std::string_view what, std::string_view name) const {
    LogWarning("Animator on '" + GetObject().Name() + "': no " + std::string(what) + " '" +
               std::string(name) + "'");
}

Animator::Layer* Animator::LayerFor(int layer, bool create, std::string_view what) {
    if (layer < 0 || layer >= kMaxLayers) {
        LogWarning("Animator on '" + GetObject().Name() + "': " + std::string(what) + " on layer " +
                   std::to_string(layer) + ", which is out of range");
        return nullptr;
    }
    if (layer >= LayerCount()) {
        if (!create) {
            return nullptr;
        }
        // Layers in between are created as well: asking for layer 3 when only layer 0 exists adds
        // 1, 2 and 3, and those without a state are skipped when advancing and drawing. Growing
        // the vector can move it, so Layer pointers and references obtained earlier must not be
        // used afterwards.
        _layers.resize(layer + 1);
    }
    return &_layers[layer];
}

const Animator::Layer* Animator::FindLayer(int layer) const {
    return layer >= 0 && layer < LayerCount() ? &_layers[layer] : nullptr;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    return Enter(state, layer, normalizedTime, 0.f);
}

bool Animator::CrossFade(std::string_view state, float fadeSeconds, int layer,
                         float normalizedTime) {
    return Enter(state, layer, normalizedTime, fadeSeconds);
}

bool Animator::Enter(std::string_view state, int layer, float normalizedTime, float fadeSeconds) {
    // The state is looked up before the layer, so an unknown name does not create one.
    int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) {
        LogMissing("state", state);
        return false;
    }
    Layer* l = LayerFor(layer, true, "playing '" + std::string(state) + "'");
    if (!l) {
        return false;
    }
    EnterIndex(*l, index, normalizedTime, fadeSeconds);
    return true;
}

void Animator::EnterIndex(Layer& layer, int state, float normalizedTime, float fadeSeconds) {
    // The outgoing state keeps its own time so it can go on moving during the fade. A layer holds
    // just one outgoing state: a cross-fade begun during another replaces the older source at
    // once. Without a fade, or with nothing playing, any running fade is dropped.
    if (fadeSeconds > 0.f && layer.state >= 0) {
        layer.fromState = layer.state;
        layer.fromTime = layer.time;
        layer.fadeSeconds = fadeSeconds;
        layer.fadeElapsed = 0.f;
    } else {
        layer.fromState = -1;
    }
    layer.state = state;
    double n = std::isfinite(normalizedTime) && normalizedTime > 0.f ? normalizedTime : 0.0;
    // Stored as seconds into the clip: 0.5 on a clip of 2 seconds gives 1.0. The state's speed
    // plays no part here.
    layer.time = n * _controller->States()[state].clip->Length();
    // Bumped even when the same state is entered again, so event delivery begun for the earlier
    // entry stops.
    ++layer.serial;
}

bool Animator::HasState(std::string_view state) const {
    return _controller && _controller->FindState(state) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    int index = _controller ? _controller->FindBool(name) : -1;
    if (index < 0) {
        LogMissing("parameter", name);
        return;
    }
    _bools[index] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int index = _controller ? _controller->FindBool(name) : -1;
    if (index < 0) {
        LogMissing("parameter", name);
        return false;
    }
    return _bools[index] != 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindBool(name) >= 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (Layer* l = LayerFor(layer, true, "setting the weight")) {
        // Infinities and NaN become 0 before the clamp, which would let a NaN through.
        l->weight = std::clamp(std::isfinite(weight) ? weight : 0.f, 0.f, 1.f);
    }
}

float Animator::LayerWeight(int layer) const {
    const Layer* l = FindLayer(layer);
    return l ? l->weight : 0.f;
}

std::string_view Animator::CurrentStateName(int layer) const {
    const Layer* l = FindLayer(layer);
    if (!l || l->state < 0) {
        return {};
    }
    return _controller->States()[l->state].name;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    const Layer* l = FindLayer(layer);
    return l && l->state >= 0 && _controller->States()[l->state].name == state;
}

float Animator::NormalizedTime(int layer) const {
    const Layer* l = FindLayer(layer);
    if (!l || l->state < 0) {
        return 0.f;
    }
    // Not wrapped: 4.5 seconds into a clip of 2 seconds gives 2.25.
    return static_cast<float>(l->time / _controller->States()[l->state].clip->Length());
}

float Animator::CurrentStateLength(int layer) const {
    const Layer* l = FindLayer(layer);
    if (!l || l->state < 0) {
        return 0.f;
    }
    return _controller->States()[l->state].clip->Length();
}

bool Animator::IsInTransition(int layer) const {
    const Layer* l = FindLayer(layer);
    return l && l->fromState >= 0;
}

Pose Animator::LayerPose(const Layer& layer) const {
    auto sample = [&](int state, double time) {
        const AnimatorState& s = _controller->States()[state];
        return SamplePose(s.clip->Kind(), s.clip->Params(),
                          static_cast<float>(time / s.clip->Length()), s.loop);
    };
    Pose pose = sample(layer.state, layer.time);
    if (layer.fromState >= 0) {
        // The divisor is above 0 whenever there is an outgoing state, as EnterIndex sets one only
        // for a positive fade. With 0.1 of 0.4 seconds elapsed, w is 0.25: a quarter of the new
        // state over three quarters of the old.
        float w = layer.fadeElapsed / layer.fadeSeconds;
        pose = Lerp(sample(layer.fromState, layer.fromTime), pose, std::clamp(w, 0.f, 1.f));
    }
    return pose;
}

Pose Animator::CurrentPose() const {
    Pose pose = RestPose();
    for (size_t i = 0; i < _layers.size(); ++i) {
        const Layer& l = _layers[i];
        if (l.state < 0) {
            continue;
        }
        // The base layer replaces the rest pose outright and its weight is not used. Higher layers
        // are blended over the result in index order, so a later one at weight 1 covers those
        // below it.
        pose = i == 0 ? LayerPose(l) : Lerp(pose, LayerPose(l), l.weight);
    }
    return pose;
}

void Animator::Advance(float dt) {
    if (!_controller) {
        return;
    }
    Ref<Animator> self(this);
    const double scaled = static_cast<double>(dt) * _speed;
    for (size_t i = 0; i < _layers.size(); ++i) {
        Layer& l = _layers[i];
        if (l.state < 0) {
            continue;
        }
        // keep the controller: a handler may swap it while events are delivered
        std::shared_ptr<const AnimatorController> controller = _controller;
        const auto& states = controller->States();
        if (l.fromState >= 0) {
            // The outgoing state moves at its own speed, but its events are not collected; only
            // the current state's are sent.
            l.fromTime += scaled * states[l.fromState].speed;
            // The fade follows the animator's speed but not the state's: at speed 2, a fade of 0.4
            // seconds ends after 0.2 seconds of frame time.
            l.fadeElapsed += static_cast<float>(scaled);
            if (l.fadeElapsed >= l.fadeSeconds) {
                l.fromState = -1;
            }
        }
        const AnimatorState& state = states[l.state];
        _passed.clear();
        PlayheadAdvance step =
            AdvancePlayhead(*state.clip, state.loop, l.time, scaled * state.speed, false, _passed);
        // Stored before any event is sent, so a handler sees the new time, and a state it enters
        // is not overwritten afterwards.
        l.time = step.time;

        std::vector<const AnimationEvent*> passed;
        passed.swap(_passed);
        // A handler that adds a layer can move the vector and leave `l` dangling. The serial is
        // therefore copied now, and the code after the sending goes through _layers[i].
        const uint64_t serial = l.serial;
        for (const AnimationEvent* e : passed) {
            GetObject().SendMessage(e->method);
            // the handler may have changed the state, the layers or the controller
            if (!self || IsDestroying() || _controller != controller || i >= _layers.size() ||
                _layers[i].serial != serial) {
                break;
            }
        }
        // With another controller in place, the local `states` no longer describe the layers; the
        // new ones first advance on the next pass.
        if (_controller != controller || i >= _layers.size()) {
            return;
        }
        // Skipped if a handler has entered a state on the base layer, so that choice is not
        // overridden by a transition in the same frame.
        if (i == 0 && _layers[0].serial == serial) {
            Layer& base = _layers[0];
            for (const auto& t : controller->_transitions) {
                // Ruling out the current state as a target keeps an any-state transition from
                // restarting it each frame while its parameter holds.
                if ((t.from >= 0 && t.from != base.state) || t.to == base.state) {
                    continue;
                }
                if (t.parameter >= 0 && (_bools[t.parameter] != 0) != t.value) {
                    continue;
                }
                // The time is unwrapped, so an exit time of 0.9 on a looping clip of 2 seconds is
                // met from 1.8 seconds on and stays met in later loops.
                if (t.exitTime >= 0.f && NormalizedTime(0) < t.exitTime) {
                    continue;
                }
                // The new state starts at 0; time past the exit point is not carried over.
                // Stopping here limits the base layer to one transition a frame.
                EnterIndex(base, t.to, 0.f, t.fadeSeconds);
                break;
            }
        }
    }
}

void Animator::OnEnable() {
    // The flag stays set after a disable until the system drops the entry, so switching off and on
    // again before then does not list the animator twice.
    if (!_listed) {
        GetWorld().GetSystem<AnimationSystem>().Add(*this);
    }
}

void Animator::OnDisable() {
    if (_listed) {
        if (auto* system = GetWorld().FindSystem<AnimationSystem>()) {
            system->NoteOff();
        }
    }
}

}  // namespace engine
