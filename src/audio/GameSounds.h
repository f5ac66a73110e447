#pragma once
// GameSounds: the battle scene's sound board — one entry point per game event, each bound to a
// pooled SoundsGroup, with a pitch rule and, for the sounds many units trigger in the same instant
// (melee attacks, grenade bounces), a minimum interval. One per battle scene; it publishes itself
// in `Instance` when it starts. Callers go through Instance and skip when there is none.
//
// Time stamps are seconds since the scene was loaded (the world's game time at load is the zero).
// Groups left unset play nothing; a busy or empty group drops the request silently.

#include <array>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"

namespace engine {
class SoundSource;
}

namespace game {

class SoundsGroup;

// Firearm sound kinds, by value.
enum class WeaponTypes : int {
    PistolA = 0,
    PistolB = 1,
    AK47 = 2,
    ASKU = 3,
    M249 = 4,
    MAC10 = 5,
    MP5K = 6,
    ShotgunA = 7,
    ShotgunB = 8,
    SVD = 9,
    M4 = 10,
};

class GameSounds : public engine::Component {
public:
    inline static thread_local engine::Ref<GameSounds>& Instance =
        engine::PerWorld<GameSounds, engine::Ref<GameSounds>>();

    // The attack sound groups, by index into `_attackSounds`; the unit data names them.
    static constexpr std::array<std::string_view, 14> kAttackGroupNames = {
        "Sword",  "Punch", "Pick", "Smash", "Bite",  "Growl", "Buzz",
        "Blades", "Bow",   "Gun",  "Laser", "Flame", "Magic", "Rocket"};
    // Index of a named attack group, -1 for "None", -2 when the name is unknown.
    static int AttackGroupIndex(std::string_view name);
    static constexpr std::array<std::string_view, 11> kWeaponTypeNames = {
        "PistolA", "PistolB",  "AK47",     "ASKU", "M249", "MAC10",
        "MP5K",    "ShotgunA", "ShotgunB", "SVD",  "M4"};
    static constexpr float kAttackSoundInterval = 0.03f;
    static constexpr float kGrenadeBounceInterval = 0.23f;

    engine::Ref<engine::SoundSource> _buttonSound;
    engine::Ref<engine::SoundSource> _robotReadySound;
    engine::Ref<SoundsGroup> _soldierReadySound;
    engine::Ref<SoundsGroup> _cyberReadySound;
    engine::Ref<engine::SoundSource> _goblinReadySound;
    engine::Ref<engine::SoundSource> _wizardReadySound;
    engine::Ref<SoundsGroup> _winSounds;
    engine::Ref<SoundsGroup> _swordSounds;
    engine::Ref<SoundsGroup> _splatSounds;
    engine::Ref<SoundsGroup> _battleStartSound;
    engine::Ref<SoundsGroup> _rifleSounds;
    engine::Ref<SoundsGroup> _lazerRifleounds;
    std::vector<engine::Ref<SoundsGroup>> _attackSounds;
    // By WeaponTypes value: _pistolASounds … _M4Sounds.
    std::array<engine::Ref<SoundsGroup>, 11> _weaponSounds;
    engine::Ref<SoundsGroup> _grenadeSounds;
    engine::Ref<SoundsGroup> _explosionSounds;
    engine::Ref<SoundsGroup> _rocketLaunch;
    engine::Ref<SoundsGroup> _dryFire;
    engine::Ref<SoundsGroup> _reload;
    engine::Ref<SoundsGroup> _sniperRifle;
    engine::Ref<SoundsGroup> _explosion;
    float _lastAttackSoundTime = 0.f;
    float _lastgrenadeBounceTime = 0.f;

    void OnStart() override;
    void OnDestroy() override;

    void PlayButtonSound();
    void BattleStartSound(float pitch);
    void PlayAttackSound(int groupIndex, float pitch);
    void PlayGrenadeBounce();
    void PlaySoldierReadySound(float pitch);
    void PlayCyberReadySound(float pitch);
    void PlayRifleSound(WeaponTypes weaponTypes);
    void PlayLazerRifleSound();
    void PlayRobotReadySound();
    void PlayGoblinReadySound();
    void PlayWizardReadySound();
    void PlayVictorySound();
    void PlaySwordSounds(const glm::vec3& soundPos);
    void PlaySplatSounds(const glm::vec3& soundPos);
    void PlayExplosion();
    void PlayRocketLaunch();
    void PlayDryFireSound();
    void PlayReload();
    void PlaySniperRifleSound();
    void PlayTreeBreakSounds() {}

    // Seconds since the current scene was loaded.
    float Now() const;

private:
    double _sceneStart = 0.0;
};

}  // namespace game
