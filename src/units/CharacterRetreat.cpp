// Character: the retreat — break off, run back at double speed for a moment, attack again.

#include "engine/animation/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "units/Character.h"
#include "units/archer.h"

namespace game {

namespace {

// Enemy units fall back to where they stood; the others this far back along x.
constexpr float kFallBack = 30.f;
// The retreat ends once the tick timer passes this (it still holds the attack tick's value).
constexpr float kRetreatEnd = 2.888f;

}  // namespace

void Character::StartActionRunningToCover() {
    archer* weapon = _archer.Get();
    if (weapon) {
        weapon->ForceStopShooting();
        SetShootParticles(false);
    }
    if (!_isEnemy) {
        _startPosition.x = GetTransform().Position().x - kFallBack;
    }
    engine::NavMeshAgent* a = agent.Get();
    if (a) {
        a->SetDestination(_startPosition);
    }
    _action = &Character::ActionRunningToCover;
    PlayAnimation(RUNNING);
    if (engine::ClipPlayer* clips = _animation.Get()) {
        clips->Play(RUNNING);
    }
    if (a) {
        a->SetSpeed(2.f * _startSpeed);
        a->SetStopped(false);
    }
    if (weapon) {
        weapon->SetEnabled(false);
    }
}

void Character::ActionRunningToCover() {
    ApplyHeightRule();
    _aiTimer += GetWorld().DeltaTime();
    if (_aiTimer > kRetreatEnd) {
        StartAttacking();
    }
}

}  // namespace game
