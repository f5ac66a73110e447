#include "engine/render/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/EnabledList.h"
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
    DropDisabled(_effects, [](ParticleEffect& fx) { fx._listed = false; });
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
