/*
 * Each OnEnable passes its own `lastTime` to one shared gate and plays only if the gate hands back
 * the board. The stamps belong to the component, so two effects don't hold each other back here.
 */
#include "audio/ShotSounds.h"

#include "engine/core/Random.h"

namespace game {

namespace {

// The board when `lastTime` allows another sound now (and `lastTime` moved to now), else nothing.
GameSounds* BoardIfDue(float& lastTime, float interval) {
    GameSounds* sounds = GameSounds::Instance.Get();
    if (!sounds) {
        return nullptr;
    }
    const float now = sounds->Now();
    // Strictly later: with a 0.3 interval and `lastTime` at 0, nothing sounds in the scene's first
    // 0.3 s.
    if (!(now > lastTime + interval)) {
        return nullptr;
    }
    lastTime = now;
    return sounds;
}

}  // namespace

void PlayRifleSound::OnEnable() {
    if (GameSounds* sounds = BoardIfDue(lastTime, kInterval)) {
        sounds->PlayRifleSound(_weaponType);
    }
}

void PlayLazerRifleSound::OnEnable() {
    if (GameSounds* sounds = BoardIfDue(lastTime, kInterval)) {
        sounds->PlayLazerRifleSound();
    }
}

void PlayPlayAttackSoundGroup::OnEnable() {
    if (GameSounds* sounds = BoardIfDue(lastTime, kInterval)) {
        // The board applies its own shorter interval as well, so this call can stay silent
        // although `lastTime` has moved. A draw of 0.5 gives pitch 1.0 by default.
        sounds->PlayAttackSound(_soundsGroup,
                                _pitchMin + engine::Random::Value() * _pitchAddRandomMultiplier);
    }
}

}  // namespace game
