#include "engine/animation/AnimationPlayback.h"

#include <cmath>

namespace engine {

namespace {

// Events e with from <= e < to, or from <= e when the cycle is complete.
void Collect(const AnimationClip& clip, double from, double to, bool complete,
             std::vector<const AnimationEvent*>& passed) {
    for (const AnimationEvent& e : clip.Events()) {
        double t = e.time;
        if (t >= from && (complete || t < to)) {
            passed.push_back(&e);
        }
    }
}

}  // namespace

PlayheadAdvance AdvancePlayhead(const AnimationClip& clip, bool loop, double t0, double delta,
                                bool clampAtEnd, std::vector<const AnimationEvent*>& passed) {
    const double length = clip.Length();
    if (!(delta > 0.0)) {
        delta = 0.0;
    }
    double t1 = t0 + delta;
    PlayheadAdvance out;
    if (!loop) {
        if (t0 >= length) {
            out.time = clampAtEnd ? length : t1;
            return out;
        }
        out.reachedEnd = t1 >= length - kEndEpsilon;
        Collect(clip, t0, t1, out.reachedEnd, passed);
        out.time = out.reachedEnd && (clampAtEnd || t1 < length) ? length : t1;
        return out;
    }
    out.time = t1;
    if (delta == 0.0) {
        return out;
    }
    if (delta > length * kMaxLoopsPerAdvance) {
        t0 = t1 - length * kMaxLoopsPerAdvance;
    }
    // the cycle is decided by the same products as the wrap test below, so that a cycle completed
    // in one advance is never completed again in the next
    double cycle = std::floor(t0 / length);
    while ((cycle + 1.0) * length <= t0) {
        cycle += 1.0;
    }
    while (cycle > 0.0 && cycle * length > t0) {
        cycle -= 1.0;
    }
    double from = t0 - cycle * length;
    for (;;) {
        double cycleEnd = (cycle + 1.0) * length;
        if (t1 >= cycleEnd) {
            Collect(clip, from, length, true, passed);
            cycle += 1.0;
            from = 0.0;
        } else {
            Collect(clip, from, t1 - cycle * length, false, passed);
            break;
        }
    }
    return out;
}

}  // namespace engine
