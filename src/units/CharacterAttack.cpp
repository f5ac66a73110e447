// Character: starting an attack, the damage drain, grenade throws, reloading and the animation
// states that show them.

#include <glm/geometric.hpp>

#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/BloodyMesh.h"
#include "units/Character.h"
#include "units/CharacterParts.h"
#include "units/RandomSprite.h"
#include "units/archer.h"

namespace game {

namespace {

// Closer than this a ranged unit backs off instead of standing and shooting.
constexpr float kRangedTooClose = 15.f;
// Compared as Value() > 0.8, so with an even spread from 0 to 1 a weak unit breaks off on about
// one draw in five, not four in five.
constexpr float kRunAwayChance = 0.8f;

bool ClipPlaying(const engine::Ref<engine::ClipPlayer>& clips) {
    engine::ClipPlayer* c = clips.Get();
    return c && c->IsPlaying();
}

void PlayClip(const engine::Ref<engine::ClipPlayer>& clips, const std::string& name) {
    // An empty name is a clip the unit does not have (no crouched shot, no death clip).
    if (engine::ClipPlayer* c = clips.Get(); c && !name.empty()) {
        c->Play(name);
    }
}

// The list must not be empty. The result refers into the caller's list, so it lasts only as long
// as that entry does.
const std::string& PickOne(const std::vector<std::string>& names) {
    return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace

// Scales the drain by how the battle stands. The conditions are tested separately and their
// factors multiply. An enemy with factor 1 facing 14 player troops with 2 targets left, both
// minimums at or below 14, gets 3.25 * 2.25 * 2.25, about 16.5. A player unit below both minimums
// gets 7 * 5.5 = 38.5 before the target counts.
float Character::DamageMultiplier(const Character& victim) const {
    const size_t P = GameModel::PlayerTroops.size();
    const size_t T = GameModel::PlayerTargets.size();
    // Clamped before the cast: a negative minimum would turn into a huge unsigned number and make
    // P < A true for every troop count.
    const size_t A = static_cast<size_t>(std::max(GameModel::MinTroopsCountA, 0));
    const size_t B = static_cast<size_t>(std::max(GameModel::MinTroopsCountB, 0));
    float m;
    if (_isEnemy) {
        auto it = _unitDamageFactors.find(victim.UnitType);
        m = it == _unitDamageFactors.end() ? 1.f : it->second;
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
        m = P < A ? 7.f : 2.f;
        if (P < B) {
            m *= 5.5f;
        }
        if (T >= 41) {
            m *= 2.f;
        }
        // 61 targets also pass the test for 41, so both doublings apply and the factor is 4.
        if (T >= 61) {
            m *= 2.f;
        }
    }
    return m;
}

// Picks the form of the attack and the state that carries it out. A unit without a weapon attacks
// at once; one with a weapon may crouch, shoot or throw a grenade.
void Character::StartAttacking() {
    parts::SoundStop(_walkAudioSource);
    // Ammunition counts attacks started, not single shots. The running state looks at it and
    // reloads once it reaches 0.
    AmmoCurrent -= 1;
    archer* weapon = _archer.Get();
    if (!weapon) {
        StartShootAttackAnimationAction();
        _action = &Character::ActionAttacking;
        StopAgent();
        return;
    }
    if (_canCrouchAttack) {
        if (engine::Random::Value() > 0.5f) {
            _isCrouching = true;
            StartCrouchAttackAnimationAction();
        } else {
            _isCrouching = false;
        }
    }
    if (!_isCrouching) {
        Character* target = currentTarget.Get();
        // Beyond 15 a standing unit with a target always shoots. At 15 or closer half the draws
        // shoot, and the rest throw a grenade if the unit can. If it can't, no animation starts
        // here, and ActionAttacking starts the attack animation on its next run.
        if (target && (engine::Random::Value() > 0.5f ||
                       glm::distance(target->GetTransform().Position(), GetTransform().Position()) >
                           kRangedTooClose)) {
            StartShootAttackAnimationAction();
        } else if (_canThrowGrenade) {
            _throwingGrenade = true;
            StartThrowGrenadeAnimationAction();
            StopAgent();
        }
    }
    if (_stopsWhenShoots || _isCrouching) {
        StopAgent();
    }
    _action = _throwingGrenade ? &Character::ActionThrowGrenade : &Character::ActionAttacking;
    if (!_throwingGrenade) {
        if (archer* w = _archer.Get()) {
            w->SetShootParticles(true);
        }
    }
}

void Character::ActionAttacking() {
    const float dt = GetWorld().DeltaTime();
    _aiTimer += dt;
    const glm::vec3 me = GetTransform().Position();
    // Decisions wait for both the clip to end and the tick to pass, so an attack clip is not cut
    // short by a change of mind. The drain below still runs on the frames between.
    if (!ClipPlaying(_animation) && _aiTimer > _aiRefresh) {
        Character* target = currentTarget.Get();
        if (!target) {
            StartRunToOpponent();
            return;
        }
        // The random draw is made only for a unit low on lives, since the conditions before it
        // short-circuit. Ranged units that are too close leave without a draw.
        float d = glm::distance(target->GetTransform().Position(), me);
        if ((d < kRangedTooClose && IsRanged()) || (lives < static_cast<float>(_livesRunAway) &&
                                                    engine::Random::Value() > kRunAwayChance)) {
            StartActionRunningToCover();
            return;
        }
        if (d > minAttackDistance) {
            StartRunToOpponent();
            return;
        }
        _aiTimer = 0.f;
    }
    // Looked up again because the block above is skipped on most frames, and the target may have
    // gone since the last decision.
    Character* target = currentTarget.Get();
    if (!target) {
        StartRunToOpponent();
        _aiTimer = 0.f;
        return;
    }
    LookAtFlat(target->GetTransform().Position());

    // Scaled by frame time, so the loss per second does not depend on the frame rate: damage 10
    // with multiplier 2 takes 20 lives per second, or 0.4 in a frame of 0.02 s. The victim notices
    // in its own update.
    target->lives -= DamageMultiplier(*target) * dt * damage;
    target->UpdateHealthBar();

    if (_isCrouching) {
        // Started only on a change of state; otherwise each frame would restart the clip and queue
        // another delayed particle call.
        if (_animationAction != &Character::CrouchAttackAnimationAction) {
            StartCrouchAttackAnimationAction();
        }
    } else if (_animationAction != &Character::AttackAnimationAction) {
        StartAttackAnimationAction();
    }
}

// Turns the thrower towards its target until the clip ends, then runs again. No lives are drained
// in this state, and without a clip player it ends on its first update.
void Character::ActionThrowGrenade() {
    _aiTimer += GetWorld().DeltaTime();
    if (Character* target = currentTarget.Get()) {
        LookAtFlat(target->GetTransform().Position());
    }
    if (!ClipPlaying(_animation)) {
        StartRunToOpponent();
        _aiTimer = 0.f;
    }
}

// A unit that needs no reload only has its counter refilled and keeps its current state; the
// others stand still until ActionReloading sees the clip end.
void Character::StartReloading() {
    if (_needsReload) {
        StopAgent();
        _animationAction = &Character::ActionAnimationReloading;
        PlayClip(_animation, _isCrouching ? CROUCH_RELOAD : RELOAD);
        _action = &Character::ActionReloading;
    }
    AmmoCurrent = AmmoMaxCount;
}

void Character::ActionReloading() {
    _aiTimer += GetWorld().DeltaTime();
    if (!ClipPlaying(_animation)) {
        AmmoCurrent = AmmoMaxCount;
        StartRunToOpponent();
    }
}

// ---- animation ----

void Character::PlayAnimation(const std::string& name) {
    if (!animators.empty()) {
        for (const auto& a : animators) {
            parts::AnimatorPlay(a, name);
        }
    } else {
        PlayClip(_animation, name);
    }
}

void Character::SetIsAttacking(bool attacking) {
    for (const auto& a : animators) {
        parts::AnimatorSetBool(a, ATTACKING, attacking);
    }
}

void Character::SetShootParticles(bool isEnabled) {
    for (const auto& p : _particles) {
        parts::EffectSetEmissionAndPlay(p, isEnabled);
    }
}

// Invoke takes a method by name and passes no argument, so this wrapper supplies the `true`.
void Character::PlayParticlesDelayed() {
    SetShootParticles(true);
}

void Character::PlayAttackSound() {
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlayAttackSound(_attackSoundsGroupA, _attackSoundsPitch);
    }
}

void Character::OnSwordAttackSound() {
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlaySwordSounds(GetTransform().Position());
    }
}

void Character::OnGoldMinerAttack() {
    if (SoundsGroup* group = _goldMiningSounds.Get()) {
        group->PlayRandomSound();
    }
}

void Character::StartIdleAnimationAction() {
    SetShootParticles(false);
    _animationAction = &Character::IdleAnimationAction;
    if (!animators.empty()) {
        SetIsAttacking(false);
        for (const auto& a : animators) {
            parts::AnimatorPlay(a, IDLE);
        }
    } else {
        PlayClip(_animation, IDLE);
    }
    if (parts::EffectIsPlaying(dustEffect)) {
        parts::EffectStop(dustEffect);
    }
    IsAttacking = false;
}

// With animators, clearing the attack flag is all that is done, and the animator moves on by
// itself. The clip player needs the clip started first and then set to a random time, so that
// units do not step in unison.
void Character::StartRunningAnimationAction() {
    _animationAction = &Character::RunningAnimationAction;
    if (!animators.empty()) {
        SetIsAttacking(false);
    } else if (engine::ClipPlayer* clips = _animation.Get()) {
        clips->Play(RUNNING);
        clips->SetTime(RUNNING, engine::Random::Range(0.f, 1.f));
    }
    SetShootParticles(false);
    IsAttacking = false;
    if (!parts::EffectIsPlaying(dustEffect)) {
        parts::EffectPlay(dustEffect);
    }
}

void Character::StartAttackAnimationAction() {
    _animationAction = &Character::AttackAnimationAction;
    if (archer* weapon = _archer.Get()) {
        weapon->ArcherCanShoot = true;
    }
    // Comes before PlayClip because it may draw the new clip name into ATTACKING.
    NextAttackAnimation();
    IsAttacking = true;
    PlayClip(_animation, ATTACKING);
    if (parts::EffectIsPlaying(dustEffect)) {
        parts::EffectStop(dustEffect);
    }
    Invoke("PlayParticlesDelayed", _particlesDelay);
}

void Character::StartCrouchAttackAnimationAction() {
    _animationAction = &Character::CrouchAttackAnimationAction;
    if (archer* weapon = _archer.Get()) {
        weapon->ArcherCanShoot = true;
    }
    PlayClip(_animation, CROUCH_SHOOT);
    IsAttacking = true;
    Invoke("PlayParticlesDelayed", _particlesDelay);
}

void Character::StartShootAttackAnimationAction() {
    _animationAction = &Character::ShootAttackAnimationAction;
    if (archer* weapon = _archer.Get()) {
        weapon->ArcherCanShoot = true;
    } else {
        // With two or more names, one is drawn for this attack only and ATTACKING stays unchanged.
        PlayClip(_animation,
                 _attackingAnimNames.size() > 1 ? PickOne(_attackingAnimNames) : ATTACKING);
    }
    IsAttacking = true;
    Invoke("PlayParticlesDelayed", _particlesDelay);
}

void Character::StartThrowGrenadeAnimationAction() {
    _animationAction = &Character::ThrowGrenadeAnimationAction;
    if (archer* weapon = _archer.Get()) {
        weapon->StartActionThrowGrenade();
    }
    PlayClip(_animation, THROW_GRENADE);
    IsAttacking = true;
    Invoke("PlayParticlesDelayed", _particlesDelay);
}

void Character::NextAttackAnimation() {
    PlayAttackSound();
    // The count is raised at the end, so the first call finds 0 and leaves the weapons clean, and
    // the second finds 1 and turns them bloody. Later calls repeat this, which also reaches a mesh
    // that joined the list late.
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
        ATTACKING = PickOne(_attackingAnimNames);
    }
    _attackCount += 1;
}

// Chains attack clips: while one plays it does nothing, and once it ends it draws and plays the
// next.
void Character::AttackAnimationAction() {
    engine::ClipPlayer* clips = _animation.Get();
    if (!clips || clips->IsPlaying()) {
        return;
    }
    NextAttackAnimation();
    clips->Play(ATTACKING);
    if (archer* weapon = _archer.Get(); weapon && !_throwingGrenade) {
        weapon->SetShootParticles(true);
        PlayAttackSound();
    }
    Invoke("PlayParticlesDelayed", _particlesDelay);
}

}  // namespace game
