#pragma once
// ParticleSimulation: steps every enabled ParticleEffect once per frame in the systems phase, on
// the scaled frame time (after animation, whose events may start effects). Effects put themselves
// in its list when enabled and drop out, when the pass ends, once disabled or destroyed. The
// renderer reads the effects to draw from Effects().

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
    // The enabled effects on active objects, in the order they were enabled.
    std::vector<ParticleEffect*> Effects() const;
    size_t ParticleCount() const;

private:
    std::vector<Ref<ParticleEffect>> _effects;
};

}  // namespace engine
