#include "engine/render/ParticleSimulation.h"

#include <algorithm>

#include "engine/render/ParticleEffect.h"

namespace engine {

namespace {

// How often the set-aside list is tidied, and how far back a set-aside effect's clock may lag
// before it is brought up to date anyway (in steps: about 17 s and 4.5 min at 60 a second).
constexpr uint64_t kTidyEvery = 1024;
constexpr uint64_t kMaxLag = 16384;

// How many places ahead in the list the pass asks for an effect's particles (and twice as many
// for the effect itself), and how much of an effect object it asks for.
constexpr size_t kPrefetchAhead = 4;
constexpr size_t kObjectLines = std::min<size_t>((sizeof(ParticleEffect) + 63) / 64, 6);

void PrefetchObject(const void* at) {
    const auto* bytes = static_cast<const char*>(at);
    for (size_t line = 0; line < kObjectLines; ++line) {
        __builtin_prefetch(bytes + line * 64);
    }
}

}  // namespace

void ParticleSimulation::OnFrame(float dt) {
    SortList();
    if (dt > 0.f) {
        if (!_runs.empty() && _runs.back().dt == dt) {
            ++_runs.back().count;
        } else {
            _runs.push_back({dt, _stepCount, 1});
        }
        ++_stepCount;
    }
    // One pass steps each effect and keeps those with something to do: playing, or particles
    // left (Play and Emit put an idle one back). Effects enabled during the pass are stepped from
    // the next frame.
    const size_t count = _effects.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // The pass mostly starts on cold memory (the frame was drawn since the last one): the
        // effects further down the list are asked for early, so that their loads overlap the
        // steps before them. Their objects first, their particles once the objects are in.
        if (i + 2 * kPrefetchAhead < count) {
            PrefetchObject(_effects[i + 2 * kPrefetchAhead].at);
        }
        if (i + kPrefetchAhead < count) {
            if (const ParticleEffect* next = _effects[i + kPrefetchAhead].ref.Get()) {
                next->PrefetchParticles();
            }
        }
        ParticleEffect* fx = _effects[i].ref.Get();
        if (fx && fx->IsActiveAndEnabled()) {
            fx->Simulate(dt);
            if (fx->IsAlive()) {
                if (dt > 0.f && fx->Parkable()) {
                    Park(*fx);
                } else {
                    _effects[kept++] = _effects[i];
                }
                continue;
            }
        }
        if (fx) {
            fx->_listed = false;
        }
    }
    // Effects added during the pass keep their places after the ones kept.
    _effects.erase(std::copy(_effects.begin() + static_cast<long>(count), _effects.end(),
                             _effects.begin() + static_cast<long>(kept)),
                   _effects.end());
    if (_stepCount - _lastTidy >= kTidyEvery) {
        TidyParked();
    }
}

void ParticleSimulation::Add(ParticleEffect& effect) {
    effect._listed = true;
    effect._listOrder = _nextOrder++;
    _effects.push_back({Ref<ParticleEffect>(&effect), effect._listOrder, &effect});
}

void ParticleSimulation::Park(ParticleEffect& effect) {
    effect._listed = false;
    effect._parked = true;
    effect._parkedAt = _stepCount;
    if (!effect._inParkedList) {
        effect._inParkedList = true;
        _parked.emplace_back(&effect);
    }
}

void ParticleSimulation::Restore(ParticleEffect& effect) {
    effect._listed = true;
    if (!_effects.empty() && _effects.back().order > effect._listOrder) {
        _unsorted = true;
    }
    _effects.push_back({Ref<ParticleEffect>(&effect), effect._listOrder, &effect});
}

void ParticleSimulation::SortList() const {
    if (!_unsorted) {
        return;
    }
    _unsorted = false;
    std::stable_sort(_effects.begin(), _effects.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void ParticleSimulation::TidyParked() {
    _lastTidy = _stepCount;
    // Drop the ones gone or back in the list.
    std::erase_if(_parked, [](const Ref<ParticleEffect>& r) {
        ParticleEffect* fx = r.Get();
        if (fx && !fx->_parked) {
            fx->_inParkedList = false;
        }
        return !fx || !fx->_parked;
    });
    uint64_t oldest = _stepCount;
    for (const auto& r : _parked) {
        ParticleEffect* fx = r.Get();
        // (Only for a clock alone: particles to step are left until the effect is touched.)
        if (_stepCount - fx->_parkedAt > kMaxLag && fx->_life.empty() && !fx->_emission) {
            fx->CatchUp();
        }
        oldest = std::min(oldest, fx->_parkedAt);
    }
    // Frame times from before the oldest set-aside effect's step are needed no more.
    std::erase_if(_runs, [oldest](const Run& run) { return run.first + run.count <= oldest; });
}

std::vector<ParticleEffect*> ParticleSimulation::Effects() const {
    SortList();
    std::vector<ParticleEffect*> out;
    out.reserve(_effects.size());
    for (const auto& e : _effects) {
        if (ParticleEffect* fx = e.ref.Get(); fx && fx->IsActiveAndEnabled()) {
            out.push_back(fx);
        }
    }
    return out;
}

size_t ParticleSimulation::ParticleCount() const {
    size_t n = 0;
    for (const auto& e : _effects) {
        if (ParticleEffect* fx = e.ref.Get(); fx && fx->IsActiveAndEnabled()) {
            n += fx->ParticleCount();
        }
    }
    for (const auto& r : _parked) {
        if (ParticleEffect* fx = r.Get(); fx && fx->_parked) {
            n += fx->ParticleCount();
        }
    }
    return n;
}

}  // namespace engine
