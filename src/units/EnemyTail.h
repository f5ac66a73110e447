#pragma once
// EnemyTail: one trailing segment of a tail. When it starts it leaves its parent and then lags
// behind `_head`: once more than `_maxDist` away, and when the shared clock `_tailMain` reads more
// than 0.13 s, it jumps onto the head and resets the clock. It destroys itself when the head is
// gone.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class EnemyTailMain;

class EnemyTail : public engine::Component {
public:
    // Seconds of the shared clock between two segment jumps.
    static constexpr float kJumpInterval = 0.13f;

    engine::Ref<engine::Object> _head;
    engine::Ref<EnemyTailMain> _tailMain;
    float _maxDist = 4.3f;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
