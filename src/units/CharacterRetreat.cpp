#include "units/CharacterRetreat.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "units/Character.h"
#include "units/archer.h"

namespace game {

namespace {

constexpr float kRunAwayChance = 0.8f;
// Enemy units fall back to where they stood; the others this far back along x.
constexpr float kFallBack = 30.f;
// The retreat ends once the tick timer passes this (it still holds the attack tick's value).
constexpr float kRetreatEnd = 2.888f;

}  // namespace

bool CharacterRetreat::WantsToRetreat(float distance) {
    const Character& me = Self();
    return (distance < CharacterRanged::kTooClose && me.IsRanged()) ||
           (me.lives < static_cast<float>(_livesRunAway) &&
            engine::Random::Value() > kRunAwayChance);
}

void CharacterRetreat::StartActionRunningToCover() {
    Character& me = Self();
    archer* weapon = me._archer.Get();
    if (weapon) {
        weapon->ForceStopShooting();
        me.SetShootParticles(false);
    }
    if (!me._isEnemy) {
        me._startPosition.x = me.GetTransform().Position().x - kFallBack;
    }
    engine::NavMeshAgent* a = me.agent.Get();
    if (a) {
        a->SetDestination(me._startPosition);
    }
    me._action = &Character::ActionRunningToCover;
    me.PlayAnimation(me.RUNNING);
    if (engine::ClipPlayer* clips = me._animation.Get()) {
        clips->Play(me.RUNNING);
    }
    if (a) {
        a->SetSpeed(2.f * me._startSpeed);
        a->SetStopped(false);
    }
    if (weapon) {
        weapon->SetEnabled(false);
    }
}

void CharacterRetreat::ActionRunningToCover() {
    Character& me = Self();
    me.ApplyPavementHeight();
    me._aiTimer += me.GetWorld().DeltaTime();
    if (me._aiTimer > kRetreatEnd) {
        me.StartAttacking();
    }
}

}  // namespace game
