/*
 * Switches a unit between running and standing and keeps agent, footsteps, dust and clip in line
 * with that. StartRunToOpponent is the way back into running from other states, and it kills a
 * unit that has left the nav mesh. `_animationAction` records which animation state is active, so
 * that a repeated start does not restart it.
 */
#include "units/CharacterMovement.h"

#include <glm/geometric.hpp>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "units/Character.h"
#include "units/CharacterHelpers.h"
#include "units/HealthBarsVisuals.h"

namespace game {

void CharacterMovement::StartRunToOpponent() {
    Character& me = Self();
    if (me.IsDead()) {
        return;
    }
    if (HealthBarsVisuals* bars = me._healthBarsVisuals.Get()) {
        bars->GetObject().SetActive(true);
    }
    me._throwingGrenade = false;
    // Also false for an empty reference, which is what makes the unchecked `agent->` below valid.
    if (!helpers::AgentOnNavMesh(agent)) {
        me.Death();
        return;
    }
    helpers::SoundPlayFromRandomTime(_walkAudioSource);
    agent->SetStopped(false);
    me._action = &Character::ActionRunningToOpponent;
    // A unit already running keeps its state; starting it again would throw the clip to another
    // random time.
    if (me._animationAction != &Character::RunningAnimationAction) {
        StartRunningAnimationAction();
    }
    SetDust(true);
    me.PlayAnimation(RUNNING);
    me.SetIsAttacking(false);
}

void CharacterMovement::SetDust(bool on) {
    if (engine::Object* dust = helpers::EffectObject(dustEffect)) {
        dust->SetActive(on);
    }
}

void CharacterMovement::ApplyPavementHeight() {
    Character& me = Self();
    const float z = me.GetTransform().Position().z;
    // Both edges count as off the band: with the default limits z = 10 is on it, while z = 1.8 and
    // z = 25 are off and lift the figure by 0.25.
    const int8_t onPavement = z > _pavementMin && z < _pavementMax ? 1 : 0;
    if (onPavement == _pavementApplied) {
        return;
    }
    engine::ClipPlayer* clips = me._animation.Get();
    if (!clips) {
        return;
    }
    // Recorded only once a clip player is found, so a call made without one is tried again next
    // time.
    _pavementApplied = onPavement;
    engine::Transform& figure = clips->GetTransform();
    glm::vec3 local = figure.LocalPosition();
    local.y = onPavement ? _animatorStartY : _animatorStartY + 0.25f;
    if (local != figure.LocalPosition()) {
        figure.SetLocalPosition(local);
    }
}

void CharacterMovement::StopAgent() {
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->SetStopped(true);
    }
}

void CharacterMovement::LookAtFlat(const glm::vec3& target) {
    engine::Transform& t = Self().GetTransform();
    glm::vec3 p = t.Position();
    glm::vec3 flat(target.x, p.y, target.z);
    // A target straight above, below or at the unit gives no direction to face, so the unit keeps
    // its heading.
    if (glm::distance(flat, p) > 1e-4f) {
        t.LookAt(flat);
    }
}

// ---- start-position watchdog ----

void CharacterMovement::SetStartPos() {
    _startPosition = Self().GetTransform().Position();
}

void CharacterMovement::CheckStartPos() {
    Character& me = Self();
    if (me.IsDead()) {
        return;
    }
    // Compares two positions, not the path between them: a unit 0.15 from its recorded start dies
    // even if it walked a round trip. SetStartPos must have run first, or the distance is measured
    // from the origin.
    if (glm::distance(_startPosition, me.GetTransform().Position()) < 0.2f) {
        engine::Log("CheckStartPos Death");
        me.Death();
    }
}

// ---- idle and running animation states ----

void CharacterMovement::StartIdleAnimationAction() {
    Character& me = Self();
    me.SetShootParticles(false);
    me._animationAction = &Character::IdleAnimationAction;
    // Animators take precedence; the clip player is used only by a unit that has none.
    if (!me.animators.empty()) {
        me.SetIsAttacking(false);
        for (const auto& a : me.animators) {
            helpers::AnimatorPlay(a, IDLE);
        }
    } else {
        helpers::ClipPlay(me._animation, IDLE);
    }
    if (helpers::EffectIsPlaying(dustEffect)) {
        helpers::EffectStop(dustEffect);
    }
    me.IsAttacking = false;
}

void CharacterMovement::StartRunningAnimationAction() {
    Character& me = Self();
    me._animationAction = &Character::RunningAnimationAction;
    if (!me.animators.empty()) {
        me.SetIsAttacking(false);
    } else if (engine::ClipPlayer* clips = me._animation.Get()) {
        clips->Play(RUNNING);
        // A random starting time keeps units that set off together from running in step.
        clips->SetTime(RUNNING, engine::Random::Range(0.f, 1.f));
    }
    me.SetShootParticles(false);
    me.IsAttacking = false;
    if (!helpers::EffectIsPlaying(dustEffect)) {
        helpers::EffectPlay(dustEffect);
    }
}

}  // namespace game
