#pragma once
// Sounds that belong to an effect object and play when it is switched on: a muzzle flash that
// lights for each shot sounds its firearm, a laser flash its beam, an attack effect its group. Each
// plays at most once per its own interval (0.3 s for shots, 0.2 s for attack groups), measured from
// its last sound in seconds since the scene was loaded: an enable inside the interval is silent and
// does not move `lastTime`. Without a sound board nothing plays.
//
//   PlayRifleSound            GameSounds::PlayRifleSound(_weaponType)
//   PlayLazerRifleSound       GameSounds::PlayLazerRifleSound()
//   PlayPlayAttackSoundGroup  GameSounds::PlayAttackSound(_soundsGroup, _pitchMin + random ×
//                             _pitchAddRandomMultiplier)   (0.8 to 1.2 by default)

#include "audio/GameSounds.h"
#include "engine/core/Component.h"

namespace game {

class PlayRifleSound : public engine::Component {
public:
    static constexpr float kInterval = 0.3f;

    float lastTime = 0.f;
    WeaponTypes _weaponType = WeaponTypes::PistolA;

    void OnEnable() override;
};

class PlayLazerRifleSound : public engine::Component {
public:
    static constexpr float kInterval = 0.3f;

    float lastTime = 0.f;

    void OnEnable() override;
};

class PlayPlayAttackSoundGroup : public engine::Component {
public:
    static constexpr float kInterval = 0.2f;

    float lastTime = 0.f;
    int _soundsGroup = -1;
    float _pitchMin = 0.8f;
    float _pitchAddRandomMultiplier = 0.4f;

    void OnEnable() override;
};

}  // namespace game
