#pragma once
// DeleteParticles: destroys its own object `lifetime` seconds after it starts (one-shot effects).

#include "engine/core/Component.h"

namespace game {

class DeleteParticles : public engine::Component {
public:
    float lifetime = 1.f;

    void OnStart() override;
};

}  // namespace game
