/*
 * Drives a ranged unit through function pointers: OnUpdate calls `_actionMain`, chosen once in
 * OnStart, and clip mode passes on to a second pointer, `_actionLegacy`. Both modes shoot by
 * starting ShootRoutine, while animation events come in through ShootVisualArrow. Either way
 * LaunchArrow creates the projectile and raises `addArrowForce`, and OnLateUpdate turns that flag
 * into a single push. Routines hold `shooting` up while they run, which keeps the idle clip state
 * and animator mode from starting another shot.
 */
#include "units/archer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "units/Arrow.h"
#include "units/Character.h"
#include "units/Grenade.h"

namespace game {

namespace {

constexpr float kShootCooldown = 0.5f;  // the shoot routine's length
constexpr float kThrowWindUp = 0.6f;    // from the start of a throw to the grenade's release
constexpr float kThrowRecovery = 1.f;   // after the release
constexpr int kGrenadeForceMin = 700;   // the throw force, a whole number in [min, max)
constexpr int kGrenadeForceMax = 900;
constexpr const char* kGrenadeTemplate = "Game/GrenadeExplosive";

// Normalized time counts whole loops too: 3.96 is the fourth loop at 0.96.
float Fraction(float t) {
    return t - std::floor(t);
}

}  // namespace

void archer::DescribeMethods(engine::MethodTable<archer> m) {
    m.Add("ForceShootParticles", &archer::ForceShootParticles);
    m.Add("ShootVisualArrow", &archer::ShootVisualArrow);
    m.Add("ForceStopShooting", &archer::ForceStopShooting);
}

void archer::OnStart() {
    // References set beforehand are kept. The character is looked up first because the clip player
    // is taken from it.
    if (!_character) {
        _character = GetObject().GetComponentInParent<Character>();
    }
    if (!_animation) {
        if (Character* c = _character.Get()) {
            _animation = c->_animation;
        }
    }
    // Set directly, because StartActionNotShooting would also start the unit's idle animation.
    _actionLegacy = &archer::ActionNotShooting;
    SetShootParticles(false);
    animator = GetObject().GetComponent<engine::Animator>();
    _actionMain = animator ? &archer::ActionAnimatorMode : &archer::ActionLegacyMode;
}

void archer::OnUpdate() {
    if (_actionMain) {
        (this->*_actionMain)();
    }
}

// ---- muzzle flash ----

void archer::SetFlash(engine::Object& flash, bool on) {
    flash.SetActive(on);
    if (auto* fx = flash.GetComponent<engine::ParticleEffect>()) {
        fx->Play(true);
    }
}

void archer::SetShootParticles(bool isEnabled) {
    const float now = static_cast<float>(GetWorld().Time());
    // Calls to switch on and off share this limit: after one accepted at 10.0 s, with an interval
    // of 0.25 s, all calls up to 10.25 s are dropped.
    if (!(now > _lastMuzzleFlashTime)) {
        return;
    }
    _lastMuzzleFlashTime = now + _minMuzzleInterval;
    // With two flashes the turns go first, second, first. The turn passes to the second only if
    // one is set, so a single flash is used every time.
    if (_secondMuzzleFlash) {
        if (engine::Object* b = _muzzleFlashB.Get()) {
            SetFlash(*b, isEnabled);
        }
        _secondMuzzleFlash = false;
    } else if (engine::Object* a = _muzzleFlash.Get()) {
        SetFlash(*a, isEnabled);
        _secondMuzzleFlash = static_cast<bool>(_muzzleFlashB);
    }
}

// ---- animator mode ----

void archer::ActionAnimatorMode() {
    engine::Animator* anim = animator.Get();
    if (!anim) {
        return;
    }
    const float phase = Fraction(anim->NormalizedTime(0));
    // The shot leaves in the last twentieth of the attack loop. Several frames can fall in that
    // window, and `shooting` stops each of them from starting a routine.
    if (anim->HasParameter("Attacking") && anim->GetBool("Attacking") && phase >= 0.95f &&
        !shooting) {
        StartRoutine(ShootRoutine());
    }
    if (engine::Object* held = animationArrow.Get()) {
        // The arrow in the hand appears a quarter into the loop and vanishes at 0.95, the moment
        // the real one may leave.
        held->SetActive(phase > 0.25f && phase < 0.95f);
    }
}

// ---- clip mode ----

void archer::ActionLegacyMode() {
    if (_actionLegacy) {
        (this->*_actionLegacy)();
    }
}

void archer::StartActionNotShooting() {
    if (Character* c = _character.Get()) {
        c->StartIdleAnimationAction();
    }
    SetShootParticles(false);
    _actionLegacy = &archer::ActionNotShooting;
}

void archer::ActionNotShooting() {
    Character* c = _character.Get();
    if (c && c->IsAttacking && !shooting) {
        StartActionShooting();
    }
}

void archer::StartActionShooting() {
    _actionLegacy = &archer::ActionShooting;
    if (_activateShootOverride) {
        StartRoutine(ShootRoutine());
    }
    SetShootParticles(true);
}

void archer::ActionShooting() {
    engine::ClipPlayer* clips = _animation.Get();
    const bool clipEnded = clips && !clips->IsPlaying();
    // A shot repeats when the clip has run out or when ArcherCanShoot is raised; the flag is
    // cleared afterwards, so it counts once. IsAttacking is not read here: the state lasts until
    // StartActionNotShooting or StartActionThrowGrenade replaces it.
    if (clipEnded || (ArcherCanShoot && !arrow.empty())) {
        SetShootParticles(true);
        StartActionShooting();
        ArcherCanShoot = false;
    }
}

void archer::StartActionThrowGrenade() {
    _actionLegacy = &archer::ActionThrowGrenade;
    // Cleared before the routine starts, since ThrowRoutine tests it after the wind-up.
    _grenadeThrown = false;
    if (_activateShootOverride) {
        StartRoutine(ThrowRoutine());
    }
    SetShootParticles(true);
}

void archer::ActionThrowGrenade() {
    engine::ClipPlayer* clips = _animation.Get();
    // Once the throw clip ends, the unit goes straight on to shooting, not back to idle. Without a
    // clip player this state does not end by itself.
    if (clips && !clips->IsPlaying()) {
        SetShootParticles(true);
        StartActionShooting();
        ArcherCanShoot = false;
    }
}

void archer::ForceStopShooting() {
    // Only clip mode has a state to put back; in animator mode just the flash is affected. A
    // routine already running is not stopped.
    if (_actionMain == &archer::ActionLegacyMode) {
        StartActionNotShooting();
    }
    SetShootParticles(false);
}

// ---- launching ----

void archer::FaceOpponent() {
    Character* c = _character.Get();
    Character* opponent = c ? c->currentTarget.Get() : nullptr;
    if (!opponent) {
        return;
    }
    engine::Transform& t = GetTransform();
    glm::vec3 flat = opponent->GetTransform().Position() - t.Position();
    flat.y = 0.f;
    // An opponent straight above or below leaves no horizontal direction to look along, so the
    // present facing is kept.
    if (glm::dot(flat, flat) > 1e-8f) {
        t.LookAt(t.Position() + flat);
    }
}

engine::Object* archer::LaunchArrow() {
    engine::Object* spawner = arrowSpawner.Get();
    engine::Transform& from = spawner ? spawner->GetTransform() : GetTransform();
    engine::Object* projectile = GetWorld().Instantiate(arrow, from.Position(), from.Rotation());
    // On failure `newArrow` and the flag stay as they were. Callers check that `arrow` is not
    // empty before calling.
    if (!projectile) {
        return nullptr;
    }
    newArrow = projectile;
    addArrowForce = true;
    if (Arrow* a = projectile->GetComponent<Arrow>()) {
        a->arrowOwner = GetObject();
        if (Character* c = _character.Get()) {
            a->IsZombie = c->_isEnemy;
        }
    }
    return projectile;
}

engine::Routine archer::ShootRoutine() {
    shooting = true;
    FaceOpponent();
    const float now = static_cast<float>(GetWorld().Time());
    // ActionShooting can restart this routine while an earlier one still waits, so the stamp, not
    // `shooting`, limits launches there. A launch at 10.0 s closes the gate until 10.45 s. Sound
    // and flash follow even when nothing is launched.
    if (!arrow.empty() && now > _lastArrowTime) {
        LaunchArrow();
        _lastArrowTime = now + kArrowInterval;
    }
    SetShootParticles(true);
    if (Character* c = _character.Get()) {
        c->PlayAttackSound();
    }
    co_await engine::Seconds(kShootCooldown);
    shooting = false;
}

void archer::ShootVisualArrow() {
    Character* c = _character.Get();
    if (!c) {
        return;
    }
    c->AmmoCurrent -= 1;
    c->PlayAttackSound();
    SetShootParticles(true);
    // Ammo is taken before the test: the last round goes from 1 to 0 and still flies, and the next
    // call reaches -1 and reloads instead.
    if (c->AmmoCurrent < 0) {
        c->StartReloading();
        return;
    }
    FaceOpponent();
    if (!arrow.empty()) {
        LaunchArrow();
        _lastArrowTime = static_cast<float>(GetWorld().Time()) + kArrowInterval;
    }
}

engine::Routine archer::ThrowRoutine() {
    shooting = true;
    if (Character* c = _character.Get()) {
        if (Character* opponent = c->currentTarget.Get()) {
            FaceOpponent();
            // Remembered before the wait, so the grenade still has an aim point if the opponent is
            // gone at release.
            _oldEnemyPos = opponent->GetTransform().Position();
        }
    }
    SetShootParticles(false);
    co_await engine::Seconds(kThrowWindUp);

    // If two throws overlap in their wind-up, the first to release sets the flag and the other
    // ends without a grenade.
    if (!_grenadeThrown) {
        engine::Object* at = _grenadePos.Get();
        const glm::vec3 from = at ? at->GetTransform().Position() : GetTransform().Position();
        if (engine::Object* g = GetWorld().Instantiate(kGrenadeTemplate, from)) {
            // The character and its target are fetched again, as either may have changed during
            // the wind-up.
            Character* c = _character.Get();
            if (auto* grenade = g->GetComponent<Grenade>(); grenade && c) {
                grenade->IsArmy = c->_isArmy;
                grenade->IsZombie = c->_isEnemy;
            }
            Character* opponent = c ? c->currentTarget.Get() : nullptr;
            const glm::vec3 aim = opponent ? opponent->GetTransform().Position() : _oldEnemyPos;
            const glm::vec3 delta = aim - GetTransform().Position();
            const float len = glm::length(delta);
            // A zero distance would divide by zero; the grenade then gets no push. Otherwise the
            // strength does not depend on the distance.
            const glm::vec3 dir = len > 0.f ? delta / len : glm::vec3(0.f);
            if (auto* body = g->GetComponent<engine::Rigidbody>()) {
                const int strength = engine::Random::Range(kGrenadeForceMin, kGrenadeForceMax);
                body->AddForce(dir * static_cast<float>(strength), engine::ForceMode::Force);
            }
        }
        _grenadeThrown = true;
        co_await engine::Seconds(kThrowRecovery);
    }
    shooting = false;
}

// The launch step: a projectile gets its force once, in the frame it was launched.
void archer::OnLateUpdate() {
    // The flag first: it is set only on the frame an arrow leaves, and reads no other object.
    if (!addArrowForce || arrow.empty() || !arrowSpawner) {
        return;
    }
    engine::Object* projectile = newArrow.Get();
    if (!projectile) {
        return;
    }
    Character* c = _character.Get();
    Character* opponent = c ? c->currentTarget.Get() : nullptr;
    // The unit aims at its opponent, else at its castle attack position, and without a character
    // at the world's origin.
    const glm::vec3 aim = opponent ? opponent->GetTransform().Position()
                                   : (c ? c->castleAttackPosition : glm::vec3(0.f));
    engine::Transform& t = GetTransform();
    const float s = glm::distance(t.Position(), aim);
    shootingForce = s;
    // For a target 10 away and 2 higher, the local force is (0, 2 * 45 + 10 * 12, 10 * 55) = (0,
    // 210, 550). It is then turned by the component's own rotation, which is why FaceOpponent runs
    // before a launch.
    const glm::vec3 local = LaunchForce(s, aim.y - t.Position().y);
    if (auto* body = projectile->GetComponent<engine::Rigidbody>()) {
        body->AddForce(t.TransformDirection(local), engine::ForceMode::Force);
    }
    addArrowForce = false;
}

}  // namespace game
