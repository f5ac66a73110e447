#include "engine/render/ParticleSimulation.h"

#include <algorithm>

#include "engine/render/ParticleEffect.h"

namespace engine {

void ParticleSimulation::OnFrame(float dt) {
    // effects enabled during the pass are stepped from the next frame
    const size_t count = _effects.size();
    for (size_t i = 0; i < count; ++i) {
        if (ParticleEffect* fx = _effects[i].Get(); fx && fx->IsActiveAndEnabled()) {
            fx->Simulate(dt);
        }
    }
    // Only effects with something to do stay: playing, or particles left. Play and Emit put an
    // idle one back.
    auto idle = std::remove_if(_effects.begin(), _effects.end(), [](const Ref<ParticleEffect>& r) {
        ParticleEffect* fx = r.Get();
        if (fx && fx->IsActiveAndEnabled() && fx->IsAlive()) {
            return false;
        }
        if (fx) {
            fx->_listed = false;
        }
        return true;
    });
    _effects.erase(idle, _effects.end());
}

void ParticleSimulation::Add(ParticleEffect& effect) {
    effect._listed = true;
    _effects.emplace_back(&effect);
}

std::vector<ParticleEffect*> ParticleSimulation::Effects() const {
    std::vector<ParticleEffect*> out;
    for (const auto& ref : _effects) {
        if (ParticleEffect* fx = ref.Get(); fx && fx->IsActiveAndEnabled()) {
            out.push_back(fx);
        }
    }
    return out;
}

size_t ParticleSimulation::ParticleCount() const {
    size_t n = 0;
    for (ParticleEffect* fx : Effects()) {
        n += fx->ParticleCount();
    }
    return n;
}

}  // namespace engine
