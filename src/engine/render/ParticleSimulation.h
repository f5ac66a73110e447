#pragma once
// ParticleSimulation: steps every enabled ParticleEffect once per frame in the systems phase, on
// the scaled frame time (after animation, whose events may start effects). Effects put themselves
// in its list when enabled and drop out, when the pass ends, once disabled or destroyed. The
// renderer reads the effects to draw from Effects().
//
// The list holds only effects with something to do. A looping effect that plays with its emission
// off and no particles is set aside after its step (its frames would only move its clock); the
// simulation keeps a record of the frame times since, from which the effect brings its clock up
// to date when next touched, and it goes back to its old place in the list.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class ParticleEffect;

class ParticleSimulation : public System {
public:
    explicit ParticleSimulation(World& /*world*/) {}

    void OnFrame(float dt) override;
    int Order() const override { return 200; }

    void Add(ParticleEffect& effect);
    // The enabled effects on active objects with something to do, in the order they were enabled.
    std::vector<ParticleEffect*> Effects() const;
    size_t ParticleCount() const;
    // Effects stepped each frame (set-aside ones not counted).
    size_t ListedCount() const { return _effects.size(); }

    // Whether anything draws this world's particles (yes by default). A headless run turns it off
    // before it builds its scene: effects made from then on keep only their particles' ages and
    // lifetimes, which is all the battle reads of them (counts, IsPlaying, IsAlive).
    void SetDrawn(bool drawn) { _drawn = drawn; }
    bool Drawn() const { return _drawn; }

    // Frames stepped with a positive frame time so far.
    uint64_t StepCount() const { return _stepCount; }
    // Calls f(dt) with the frame time of each step from `from` (a StepCount()) to now, in order.
    template <class F>
    void ForEachStepSince(uint64_t from, F&& f) const {
        for (const Run& run : _runs) {
            const uint64_t end = run.first + run.count;
            for (uint64_t s = run.first > from ? run.first : from; s < end; ++s) {
                f(run.dt);
            }
        }
    }

private:
    friend class ParticleEffect;

    struct Entry {
        Ref<ParticleEffect> ref;
        uint64_t order;
        // Where the effect was when listed: only ever prefetched, never read through (the ref
        // says whether it is still there).
        const void* at;
    };
    // Frames in a row with one frame time.
    struct Run {
        float dt;
        uint64_t first;  // step number of the first
        uint64_t count;
    };

    void Park(ParticleEffect& effect);
    // A set-aside effect back in its old place.
    void Restore(ParticleEffect& effect);
    void SortList() const;
    // Keeps the record of frame times no longer than the set-aside effects need.
    void TidyParked();

    mutable std::vector<Entry> _effects;
    mutable bool _unsorted = false;
    std::vector<Run> _runs;
    std::vector<Ref<ParticleEffect>> _parked;
    uint64_t _stepCount = 0;
    uint64_t _lastTidy = 0;
    uint64_t _nextOrder = 0;
    bool _drawn = true;
};

}  // namespace engine
