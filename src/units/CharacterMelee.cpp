/*
 * Runs the attacking state: it drains the target's lives frame by frame, decides when to stop
 * attacking, and keeps the attack clips, blood and sounds going. StartAttacking enters the state,
 * or hands over to the ranged attack for a unit with an archer. ActionAttacking then does the
 * damage, while AttackAnimationAction separately starts a new clip whenever the last one has
 * ended, so the damage does not depend on the clip's timing. The multiplier is worked out afresh
 * from the current troop counts at each use.
 */
#include "units/CharacterMelee.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/BloodyMesh.h"
#include "units/Character.h"
#include "units/CharacterHelpers.h"
#include "units/RandomSprite.h"
#include "units/archer.h"

namespace game {

float CharacterMelee::DamageMultiplier(const Character& victim) const {
    auto it = _unitDamageFactors.find(victim.UnitType);
    return SideMultiplier(it == _unitDamageFactors.end() ? 1.f : it->second);
}

float CharacterMelee::DamageMultiplierAgainstPiece() const {
    return SideMultiplier(1.f);
}

float CharacterMelee::SideMultiplier(float kindFactor) const {
    const size_t P = GameModel::PlayerTroops.size();
    const size_t T = GameModel::PlayerTargets.size();
    // A negative minimum is raised to 0 before the cast; as a size_t it would become a huge number
    // and every troop count would fall below it.
    const size_t A = static_cast<size_t>(std::max(GameModel::MinTroopsCountA, 0));
    const size_t B = static_cast<size_t>(std::max(GameModel::MinTroopsCountB, 0));
    float m;
    if (Self()._isEnemy) {
        // The kind factor counts only for an enemy attacker. The steps multiply together: with
        // factor 1, P = 14, T = 2 and both minimums at 14 or less, m is 3.25 * 2.25 * 2.25, about
        // 16.45.
        m = kindFactor;
        if (P < A) {
            m *= 0.5f;
        }
        if (P < B) {
            m *= 0.25f;
        }
        if (P >= 10 && T <= 2) {
            m *= 3.25f;
        }
        if (P >= 14) {
            m *= 2.25f;
        }
        if (P > T) {
            m *= 2.25f;
        }
    } else {
        // This side starts from 7 or 2 whatever the victim's kind. The two target steps stack, so
        // 61 targets give a factor of 4: with P = 3, A = 5, B = 4 and T = 61, m is 7 * 5.5 * 2 * 2
        // = 154.
        m = P < A ? 7.f : 2.f;
        if (P < B) {
            m *= 5.5f;
        }
        if (T >= 41) {
            m *= 2.f;
        }
        if (T >= 61) {
            m *= 2.f;
        }
    }
    return m;
}

void CharacterMelee::StartAttacking() {
    Character& me = Self();
    helpers::SoundStop(me._walkAudioSource);
    // Spent before the branch, so a close-combat unit counts down too.
    me.AmmoCurrent -= 1;
    if (me._archer.Get()) {
        me.StartRangedAttack();
        return;
    }
    me.StartShootAttackAnimationAction();
    me._action = &Character::ActionAttacking;
    me.StopAgent();
}

void CharacterMelee::ActionAttacking() {
    Character& me = Self();
    const float dt = me.GetWorld().DeltaTime();
    me._aiTimer += dt;
    const glm::vec3 at = me.GetTransform().Position();
    // The choice to stay, chase or retreat waits for both the clip's end and the refresh time, so
    // a swing is not cut short because the target stepped away.
    if (!helpers::ClipIsPlaying(me._animation) && me._aiTimer > Character::_aiRefresh) {
        Character* target = me.currentTarget.Get();
        if (!target) {
            me.StartRunToOpponent();
            return;
        }
        float d = glm::distance(target->GetTransform().Position(), at);
        if (me.WantsToRetreat(d)) {
            me.StartActionRunningToCover();
            return;
        }
        if (d > minAttackDistance) {
            me.StartRunToOpponent();
            return;
        }
        me._aiTimer = 0.f;
    }
    // Looked up again because the block above runs only now and then, while the target can vanish
    // in any frame.
    Character* target = me.currentTarget.Get();
    if (!target) {
        me.StartRunToOpponent();
        me._aiTimer = 0.f;
        return;
    }
    me.LookAtFlat(target->GetTransform().Position());

    // Scaled by frame time, so `damage` is a rate per second: with multiplier 2, damage 10 and a
    // frame of 0.02 s the target loses 0.4. This only lowers the lives; the target's death is not
    // triggered here.
    target->lives -= DamageMultiplier(*target) * dt * damage;
    target->UpdateHealthBar();

    if (me._isCrouching) {
        if (me._animationAction != &Character::CrouchAttackAnimationAction) {
            me.StartCrouchAttackAnimationAction();
        }
    } else if (me._animationAction != &Character::AttackAnimationAction) {
        StartAttackAnimationAction();
    }
}

void CharacterMelee::StartAttackAnimationAction() {
    Character& me = Self();
    me._animationAction = &Character::AttackAnimationAction;
    if (archer* weapon = me._archer.Get()) {
        weapon->ArcherCanShoot = true;
    }
    // Must come before ClipPlay, since it may pick a new name for ATTACKING.
    NextAttackAnimation();
    IsAttacking = true;
    helpers::ClipPlay(me._animation, ATTACKING);
    if (helpers::EffectIsPlaying(me.dustEffect)) {
        helpers::EffectStop(me.dustEffect);
    }
    // The call is made by name, so renaming the method means changing this string as well.
    me.Invoke("PlayParticlesDelayed", me._particlesDelay);
}

void CharacterMelee::AttackAnimationAction() {
    Character& me = Self();
    engine::ClipPlayer* clips = me._animation.Get();
    if (!clips || clips->IsPlaying()) {
        return;
    }
    NextAttackAnimation();
    clips->Play(ATTACKING);
    if (archer* weapon = me._archer.Get(); weapon && !me._throwingGrenade) {
        weapon->SetShootParticles(true);
        PlayAttackSound();
    }
    me.Invoke("PlayParticlesDelayed", me._particlesDelay);
}

void CharacterMelee::NextAttackAnimation() {
    PlayAttackSound();
    // The count is still 0 during the first attack, so the weapon turns bloody from the second one
    // on.
    if (_attackCount > 0) {
        if (RandomSprite* sprite = _randomMeleeWeapon.Get()) {
            sprite->SetBloody();
        }
        for (const auto& mesh : _bloodyMeleeMeshes) {
            if (BloodyMesh* m = mesh.Get()) {
                m->SetBloody();
            }
        }
    }
    if (!_attackingAnimNames.empty()) {
        ATTACKING = helpers::PickOne(_attackingAnimNames);
    }
    _attackCount += 1;
}

// ---- sounds ----

void CharacterMelee::PlayAttackSound() {
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlayAttackSound(_attackSoundsGroupA, _attackSoundsPitch);
    }
}

void CharacterMelee::OnSwordAttackSound() {
    // Reached through a clip event that CharacterFigure passes on, so the sound follows the clip's
    // own timing.
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlaySwordSounds(Self().GetTransform().Position());
    }
}

void CharacterMelee::OnGoldMinerAttack() {
    if (SoundsGroup* group = _goldMiningSounds.Get()) {
        group->PlayRandomSound();
    }
}

}  // namespace game
