#pragma once
// EnemyTailMain: the shared clock of one tail. Every frame it adds the frame time to
// `LastTailTime`; the tail's segments (EnemyTail) read and reset it so that only one segment
// catches up per 0.13 s.

#include "engine/core/Component.h"

namespace game {

class EnemyTailMain : public engine::Component {
public:
    float LastTailTime = 0.f;

    void OnUpdate() override;
};

}  // namespace game
