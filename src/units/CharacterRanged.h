#pragma once
// The unit's firearm and grenades: the archer component that fires, ammunition and reloading,
// the choice between a standing shot, a crouched shot and a grenade, the shot particles, and the
// grenade-throw state.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "units/CharacterPart.h"

namespace engine {
class ParticleEffect;
}  // namespace engine

namespace game {

class archer;

class CharacterRanged : public CharacterPart<CharacterRanged> {
public:
    // Closer than this a ranged unit backs off instead of standing and shooting.
    static constexpr float kTooClose = 15.f;

    engine::Ref<archer> _archer;  // absent: a close-fighting unit
    int AmmoMaxCount = 1;
    int AmmoCurrent = 1;
    bool _needsReload = true;
    std::string RELOAD = "Reload";
    std::string CROUCH_RELOAD = "CrouchReload";
    std::string CROUCH_SHOOT;  // empty: no crouched shot clip
    std::string THROW_GRENADE = "ThrowGrenade";
    bool _canCrouchAttack = false;
    bool _isCrouching = false;
    bool _canThrowGrenade = false;
    bool _throwingGrenade = false;
    bool _stopsWhenShoots = false;  // picked when the unit starts, unless always
    bool _alwaysStopsWhenShoots = false;
    float _attackCooldownMax = 1.f;
    float _attackCooldownTimer = 0.f;
    std::vector<engine::Ref<engine::ParticleEffect>> _particles;
    float _particlesDelay = 0.f;

    bool IsRanged() const;

    // The firearm's part of StartAttacking: crouch, shoot or throw a grenade.
    void StartRangedAttack();
    void ActionThrowGrenade();
    void StartReloading();
    void ActionReloading();

    void SetShootParticles(bool isEnabled);
    void PlayParticlesDelayed();

    void StartCrouchAttackAnimationAction();
    void StartShootAttackAnimationAction();
    void StartThrowGrenadeAnimationAction();
    void CrouchAttackAnimationAction() {}
    void ShootAttackAnimationAction() {}
    void ThrowGrenadeAnimationAction() {}
    void ActionAnimationReloading() {}

protected:
    // Only a Character is made of parts.
    CharacterRanged() = default;
    ~CharacterRanged() = default;
};

}  // namespace game
