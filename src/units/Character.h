#pragma once
// Character: the one component every fighting unit carries. It holds the unit's whole state — kind,
// health, side, opponent, animation names, ammunition — and runs two state callbacks every frame:
// `_action` (behaviour: idle, running, attacking, grenade throw, reloading, retreat) and then
// `_animationAction` (which attack / run / idle animation is showing).
//
// Contract:
// - Creators set the side before the unit starts: SetIsEnemy() (opponent), `_isArmy` (third side);
//   neither means the player's side. Creators register the unit with GameModel; the unit removes
//   itself from the registries when it dies.
// - The unit subscribes to its side's GameModel events when it starts and unsubscribes when it is
//   disabled. It finds opponents only through its side's target list, on a 0.444 s decision tick.
// - Damage is a drain: while attacking, the opponent's `lives` falls every frame. A unit dies in
// its
//   own frame update once `lives` is below 1 (Death()).
// - Template values are the public fields below (the unit's data); a field named with a leading
//   underscore is still set by the template or a sibling component, and tests read it.
// - Optional parts (archer, dust, ragdoll, health bar, pickers) may be absent; they are skipped.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
class NavMeshAgent;
class Animator;
class ClipPlayer;
class ParticleEffect;
class SoundSource;
class StickFigureRenderer;
}  // namespace engine

namespace game {

enum class UnitTypes : int;
class archer;
class SoundsGroup;
class HealthBarsVisuals;
class RandomSprite;
class BloodyMesh;
class SetRandomSkinnedMesh;
class SetRandomMaterial;

// Damage factor by the victim's kind; an absent kind means factor 1.
using UnitDamageFactorDictionary = std::map<UnitTypes, float>;

class Character : public engine::Component {
public:
    using StateAction = void (Character::*)();

    // The decision tick period, seconds of accumulated frame time.
    static constexpr float _aiRefresh = 0.444f;

    // ---- data, in the order the unit's description gives them ----
    UnitTypes UnitType{};
    float lives = 100.f;
    float damage = 10.f;
    float minAttackDistance = 2.f;
    bool selected = false;
    engine::Ref<Character> currentTarget;
    glm::vec3 castleAttackPosition{0.f};
    bool wizard = false;
    engine::Ref<engine::ParticleEffect> spawnEffect;
    std::string skeleton;  // template path of the summoned unit; empty: none
    int skeletonAmount = 3;
    float newSkeletonsWaitTime = 10.f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Object> health;
    engine::Ref<engine::Object> healthbar;
    engine::Ref<engine::Object> selectedObject;
    float startLives = 0.f;
    std::vector<engine::Ref<engine::Animator>> animators;
    engine::Ref<engine::ParticleEffect> dustEffect;
    StateAction _action = nullptr;
    StateAction _animationAction = nullptr;
    std::string RUNNING = "Running";
    std::string ATTACKING = "Attacking";
    std::string IDLE = "Idle";
    std::string THROW_GRENADE = "ThrowGrenade";
    std::string RELOAD = "Reload";
    std::string CROUCH_RELOAD = "CrouchReload";
    std::string DEATH;
    std::string CROUCH_SHOOT;
    std::vector<std::string> _attackingAnimNames;
    std::vector<std::string> _walkingAnimNames;
    glm::vec4 _enemyMaterial{0.55f, 0.12f, 0.1f, 1.f};  // body colour of an enemy unit
    std::vector<engine::Ref<engine::StickFigureRenderer>> _renderers;
    bool _isEnemy = false;
    bool _isArmy = false;
    engine::Ref<SoundsGroup> _goldMiningSounds;
    engine::Ref<engine::Object> _skeletonSpawnPos;
    bool _useEnemyMaterials = true;
    engine::Ref<engine::ClipPlayer> _animation;
    engine::Ref<archer> _archer;
    std::vector<engine::Ref<engine::ParticleEffect>> _particles;
    float _particlesDelay = 0.f;
    std::string _ragdollTemplate;  // empty: no ragdoll
    std::string _bloodTemplate;    // empty: the default blood
    UnitDamageFactorDictionary _unitDamageFactors;
    bool _useBlood = true;
    int _attackSoundsGroupA = -1;
    float _attackSoundsPitch = 1.f;
    engine::Ref<RandomSprite> _randomMeleeWeapon;
    std::vector<engine::Ref<BloodyMesh>> _bloodyMeleeMeshes;
    engine::Ref<SetRandomSkinnedMesh> _setRandomSkinnedMesh;
    engine::Ref<SetRandomMaterial> _setRandomMaterials;
    bool _canCrouchAttack = false;
    bool _isCrouching = false;
    float _attackCooldownMax = 1.f;
    float _attackCooldownTimer = 0.f;
    bool _stopsWhenShoots = false;
    bool _canThrowGrenade = false;
    std::vector<engine::Ref<engine::Object>> _bloodPoints;
    bool _alwaysStopsWhenShoots = false;
    int AmmoMaxCount = 1;
    int AmmoCurrent = 1;
    glm::vec3 _startPosition{0.f};
    bool _needsReload = true;
    float _pavementMin = 1.8f;
    float _pavementMax = 23.3f;
    float _animatorStartY = 0.f;
    engine::Ref<engine::SoundSource> _walkAudioSource;
    engine::Ref<HealthBarsVisuals> _healthBarsVisuals;
    float _startSpeed = 0.f;
    int _livesRunAway = 0;
    float _aiTimer = 0.f;
    bool IsAttacking = false;
    int _attackCount = 0;
    bool _throwingGrenade = false;
    bool _grenadeDeath = false;
    // A freshly summoned skeleton charges as soon as it starts (its side is already attacking).
    bool _joinFightOnStart = false;

    // The castle battle's kill counter: called once per enemy death when set (its controller owns
    // the count and sets this while it runs).
    static std::function<void()> EnemyKilled;

    static void DescribeMethods(engine::MethodTable<Character> m);

    // ---- unit core ----
    void SetIsEnemy() { _isEnemy = true; }
    void SetIsArmy() { _isArmy = true; }
    bool IsZombie() const { return _isEnemy; }
    bool IsArmy() const { return _isArmy; }
    void UpdateHealthBar();
    void RestoreHealth();
    void GrenadeDamage(float amount);
    void Death();
    void OnPlayerWin();
    const std::string& BloodTemplate() const { return _bloodTemplate; }
    // Start-position watchdog (delayed calls by name).
    void SetStartPos();
    void CheckStartPos();

    // ---- decision loop and movement ----
    void RecieveCommandAttack();
    void RecieveCommandIdle();
    void StartRunToOpponent();
    void findCurrentOpponent();
    void ActionNoAction() {}
    void ActionRunningToOpponent();
    void SetDust(bool on);
    // The figure stands 0.25 higher off the pavement band.
    void ApplyHeightRule();

    // ---- attacks, ammunition and reload ----
    void StartAttacking();
    void ActionAttacking();
    void ActionThrowGrenade();
    void StartReloading();
    void ActionReloading();
    void PlayAnimation(const std::string& name);
    void SetIsAttacking(bool attacking);
    void PlayAttackSound();
    void OnSwordAttackSound();
    void OnGoldMinerAttack();
    void PlayParticlesDelayed();
    void SetShootParticles(bool isEnabled);
    // The balance multiplier m of the damage drain against a victim (includes the kind factor).
    float DamageMultiplier(const Character& victim) const;

    void StartIdleAnimationAction();
    void StartRunningAnimationAction();
    void StartAttackAnimationAction();
    void StartCrouchAttackAnimationAction();
    void StartShootAttackAnimationAction();
    void StartThrowGrenadeAnimationAction();
    void IdleAnimationAction() {}
    void RunningAnimationAction() {}
    void AttackAnimationAction();
    void CrouchAttackAnimationAction() {}
    void ShootAttackAnimationAction() {}
    void ThrowGrenadeAnimationAction() {}
    void ActionAnimationReloading() {}
    void NextAttackAnimation();

    // ---- retreat ----
    void StartActionRunningToCover();
    void ActionRunningToCover();

    // ---- wizards ----
    engine::Routine SkeletonRoutine();
    void SpawnSkeleton();

    // ---- component life cycle ----
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    bool IsRanged() const;

private:
    void Subscribe();
    void Unsubscribe();
    void LookAtFlat(const glm::vec3& target);
    void StopAgent();

    bool _subscribed = false;
    bool _subscribedAsEnemy = false;
    bool _dead = false;
};

}  // namespace game
