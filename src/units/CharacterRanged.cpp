/*
 * Runs a unit's ranged attack as a small state machine on the Character it is part of.
 * StartRangedAttack picks a crouched shot, a standing shot or a grenade, starts the matching
 * animation state and then points `_action` at the method that handles the following ticks. The
 * grenade and reload states watch the unit's clip and send it back to running at its opponent when
 * the clip ends. Shot particles are switched on through a delayed call.
 */
#include "units/CharacterRanged.h"

#include <glm/geometric.hpp>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "units/Character.h"
#include "units/CharacterHelpers.h"
#include "units/archer.h"

namespace game {

bool CharacterRanged::IsRanged() const {
    return _archer.Get() != nullptr;
}

void CharacterRanged::StartRangedAttack() {
    Character& me = Self();
    if (_canCrouchAttack) {
        // An even draw decides the stance anew for each attack; units that cannot crouch skip it
        // and keep `_isCrouching` as it is.
        if (engine::Random::Value() > 0.5f) {
            _isCrouching = true;
            StartCrouchAttackAnimationAction();
        } else {
            _isCrouching = false;
        }
    }
    if (!_isCrouching) {
        Character* target = me.currentTarget.Get();
        // A target beyond kTooClose is shot at whatever the draw; a nearer one is shot at about
        // half the time. At distance 20 the unit shoots; at 10 a draw of 0.3 falls through to the
        // grenade, if it can throw one. Having no target falls through as well.
        if (target && (engine::Random::Value() > 0.5f ||
                       glm::distance(target->GetTransform().Position(),
                                     me.GetTransform().Position()) > kTooClose)) {
            StartShootAttackAnimationAction();
        } else if (_canThrowGrenade) {
            _throwingGrenade = true;
            StartThrowGrenadeAnimationAction();
            me.StopAgent();
        }
    }
    if (_stopsWhenShoots || _isCrouching) {
        me.StopAgent();
    }
    if (_throwingGrenade) {
        me._action = &Character::ActionThrowGrenade;
    } else {
        me._action = &Character::ActionAttacking;
    }
    if (!_throwingGrenade) {
        if (archer* w = _archer.Get()) {
            w->SetShootParticles(true);
        }
    }
}

void CharacterRanged::ActionThrowGrenade() {
    Character& me = Self();
    me._aiTimer += me.GetWorld().DeltaTime();
    if (Character* target = me.currentTarget.Get()) {
        me.LookAtFlat(target->GetTransform().Position());
    }
    // The length of the clip sets the length of this state, so THROW_GRENADE has to be playing
    // before the first tick.
    if (!helpers::ClipIsPlaying(me._animation)) {
        me.StartRunToOpponent();
        me._aiTimer = 0.f;
    }
}

void CharacterRanged::StartReloading() {
    Character& me = Self();
    if (_needsReload) {
        me.StopAgent();
        me._animationAction = &Character::ActionAnimationReloading;
        helpers::ClipPlay(me._animation, _isCrouching ? CROUCH_RELOAD : RELOAD);
        me._action = &Character::ActionReloading;
    }
    // The magazine is filled at once, whether or not a reload clip plays. With `_needsReload` off,
    // this is the whole reload and the unit keeps its current action.
    AmmoCurrent = AmmoMaxCount;
}

void CharacterRanged::ActionReloading() {
    Character& me = Self();
    me._aiTimer += me.GetWorld().DeltaTime();
    if (!helpers::ClipIsPlaying(me._animation)) {
        AmmoCurrent = AmmoMaxCount;
        me.StartRunToOpponent();
    }
}

void CharacterRanged::SetShootParticles(bool isEnabled) {
    for (const auto& p : _particles) {
        helpers::EffectSetEmissionAndPlay(p, isEnabled);
    }
}

void CharacterRanged::PlayParticlesDelayed() {
    SetShootParticles(true);
}

// ---- animation states ----

void CharacterRanged::StartCrouchAttackAnimationAction() {
    Character& me = Self();
    me._animationAction = &Character::CrouchAttackAnimationAction;
    // The weapon is only given leave to shoot here; the unit's own clip is played below either
    // way.
    if (archer* weapon = _archer.Get()) {
        weapon->ArcherCanShoot = true;
    }
    helpers::ClipPlay(me._animation, CROUCH_SHOOT);
    me.IsAttacking = true;
    me.Invoke("PlayParticlesDelayed", _particlesDelay);
}

// A close-fighting unit comes here too: it plays one of its attack clips.
void CharacterRanged::StartShootAttackAnimationAction() {
    Character& me = Self();
    me._animationAction = &Character::ShootAttackAnimationAction;
    // With a weapon, no clip is started here. Without one, a random clip is taken only from a list
    // of two or more names; a list of one or none falls back to ATTACKING.
    if (archer* weapon = _archer.Get()) {
        weapon->ArcherCanShoot = true;
    } else {
        helpers::ClipPlay(me._animation, me._attackingAnimNames.size() > 1
                                             ? helpers::PickOne(me._attackingAnimNames)
                                             : me.ATTACKING);
    }
    me.IsAttacking = true;
    // The call is made by name after the delay, so renaming PlayParticlesDelayed means changing
    // this string too.
    me.Invoke("PlayParticlesDelayed", _particlesDelay);
}

void CharacterRanged::StartThrowGrenadeAnimationAction() {
    Character& me = Self();
    me._animationAction = &Character::ThrowGrenadeAnimationAction;
    if (archer* weapon = _archer.Get()) {
        weapon->StartActionThrowGrenade();
    }
    helpers::ClipPlay(me._animation, THROW_GRENADE);
    me.IsAttacking = true;
    me.Invoke("PlayParticlesDelayed", _particlesDelay);
}

}  // namespace game
