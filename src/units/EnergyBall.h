#pragma once
// EnergyBall: a homing ball (template "Game/EnergyBall", sent by ShootEnergyBall). When it starts
// it picks the nearest unit of its side's target list (the same rule as a unit's opponent choice)
// and flies at 10 per second towards a point 2 above it. Within 0.2 of that point it takes 7–14
// lives (twice, for Bot and BotAlien; never from a Skeleton) and is gone. Without a target, or
// after 20 s, it ends gracefully: its particle trails are left behind to fade out.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class EnergyBall : public engine::Component {
public:
    static constexpr float kSpeed = 10.f;
    static constexpr float kLifetime = 20.f;
    static constexpr float kHitDistance = 0.2f;
    static constexpr float kAimHeight = 2.f;

    float _timer = 0.f;
    bool _isEnemy = false;
    engine::Ref<engine::Object> currentTarget;

    // Called by the emitter right after creation, before the ball starts.
    void SetIsEnemy() { _isEnemy = true; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void PickTarget();
    void Hit(engine::Object& target);
    void EndGracefully();
};

}  // namespace game
