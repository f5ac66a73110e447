#pragma once
// The playhead rule shared by the clip player and the animator: how time moves over a clip and
// which events play passes. Internal to the animation code; game code uses ClipPlayer and Animator.
//
// Times are unwrapped seconds since the clip started (a looping clip's time keeps growing). An
// advance from t0 to t1 passes an event at time e of a cycle when the cycle's part of [t0, t1)
// contains e, and a cycle that is completed also passes the events at its very end (e = length).
// So an event at 0 fires as a cycle starts (also right after Play), one at the length as it ends,
// each exactly once, in time order, across any number of wraps in one advance. A clip that does not
// loop reaches its end when t1 is within kEndEpsilon of its length; after that nothing fires.

#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct PlayheadAdvance {
    double time = 0.0;        // the new unwrapped time (for a one-shot clip, not past its length
                              // when clampAtEnd)
    bool reachedEnd = false;  // a clip that does not loop got to its length in this advance
};

constexpr double kEndEpsilon = 1e-6;
// One advance delivers at most this many loops' events; a longer jump skips the earliest loops.
constexpr int kMaxLoopsPerAdvance = 64;

// Appends the events passed to `passed`, in order.
PlayheadAdvance AdvancePlayhead(const AnimationClip& clip, bool loop, double t0, double delta,
                                bool clampAtEnd, std::vector<const AnimationEvent*>& passed);

}  // namespace engine
