/*
 * Builds animation clips and names their pose kinds. The constructor fixes the length first,
 * because AddEvent clamps each event time against it and inserts the event in time order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

std::string_view PoseKindName(PoseKind kind) {
    switch (kind) {
        case PoseKind::Idle:
            return "Idle";
        case PoseKind::Walk:
            return "Walk";
        case PoseKind::Run:
            return "Run";
        case PoseKind::AttackSwing:
            return "AttackSwing";
        case PoseKind::AttackStab:
            return "AttackStab";
        case PoseKind::Punch:
            return "Punch";
        case PoseKind::Shoot:
            return "Shoot";
        case PoseKind::Aim:
            return "Aim";
        case PoseKind::Throw:
            return "Throw";
        case PoseKind::Reload:
            return "Reload";
        case PoseKind::Crouch:
            return "Crouch";
        case PoseKind::CrouchShoot:
            return "CrouchShoot";
        case PoseKind::CrouchReload:
            return "CrouchReload";
        case PoseKind::Cast:
            return "Cast";
        case PoseKind::Cheer:
            return "Cheer";
        case PoseKind::Death:
            return "Death";
        case PoseKind::Flap:
            return "Flap";
        case PoseKind::Crawl:
            return "Crawl";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

// A NaN length fails the comparison too and becomes kMinLength, so _length is above zero and
// SamplePose can divide by it.
AnimationClip::AnimationClip(std::string name, float length, bool loop, PoseKind pose,
                             PoseParams params)
    : _name(std::move(name)),
      _length(length > kMinLength ? length : kMinLength),
      _loop(loop),
      _pose(pose),
      _params(params) {}

// Returns this same clip for chaining. On a temporary the reference dies with the full expression,
// so store the result by value.
AnimationClip& AnimationClip::WithEvent(float time, std::string method) {
    AddEvent(time, std::move(method));
    return *this;
}

void AnimationClip::AddEvent(float time, std::string method) {
    // On a clip of length 0.8, an event asked for at 1.2 is stored at 0.8 and one at -1 at 0.
    time = std::clamp(time, 0.f, _length);
    // upper_bound keeps events at equal times in the order they were added
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, AnimationEvent{time, std::move(method)});
}

}  // namespace engine
