/*
 * Runs as a two-state machine: OnUpdate calls the function `_action` points at, and each state
 * reads the unit's IsAttacking to hand over to the other. The sound source's volume is shared by
 * both states, so a fade starts from wherever the previous state left it. The splat timer also
 * survives a pause between attacks.
 */
#include "units/SpikesRotateOnAttack.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "audio/GameSounds.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/sound/SoundSource.h"
#include "units/Character.h"

namespace game {

void SpikesRotateOnAttack::OnStart() {
    StartActionIdle();
}

void SpikesRotateOnAttack::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void SpikesRotateOnAttack::StartActionIdle() {
    _action = &SpikesRotateOnAttack::ActionIdle;
}

void SpikesRotateOnAttack::ActionIdle() {
    Character* c = _character.Get();
    if (c && c->IsAttacking) {
        StartActionRotate();
    }
    engine::SoundSource* sound = _audioSource.Get();
    if (sound && sound->Volume() > 0.f) {
        sound->SetVolume(std::max(0.f, sound->Volume() - kFadeRate * GetWorld().DeltaTime()));
    }
}

void SpikesRotateOnAttack::StartActionRotate() {
    _action = &SpikesRotateOnAttack::ActionRotate;
}

void SpikesRotateOnAttack::ActionRotate() {
    const float dt = GetWorld().DeltaTime();
    engine::Transform& t = GetTransform();
    // Multiplying on the right turns about the blades' own axes; at 360 degrees per second, a 0.02
    // s frame adds 7.2 degrees.
    t.SetLocalRotation(t.LocalRotation() * glm::quat(glm::radians(_direction * dt)));

    Character* c = _character.Get();
    if (!c || !c->IsAttacking) {
        StartActionIdle();
    }
    engine::SoundSource* sound = _audioSource.Get();
    if (!sound) {
        return;
    }
    // The clamp lands exactly on `_maxVolme`, so the next frame takes the other branch and the
    // splat timer starts to count.
    if (sound->Volume() < _maxVolme) {
        sound->SetVolume(std::min(_maxVolme, sound->Volume() + kFadeRate * dt));
    } else {
        _splatTimer += dt;
    }
    if (_splatTimer > _nextSplatSoundTime) {
        _splatTimer = 0.f;
        _nextSplatSoundTime = 0.4f + engine::Random::Value() * 0.5f;
        Splat();
    }
}

void SpikesRotateOnAttack::Splat() {
    const glm::vec3 pos = GetTransform().Position();
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlaySplatSounds(pos);
    }
    // Only the blood needs a living target; the sound has already played without one.
    Character* c = _character.Get();
    Character* victim = c ? c->currentTarget.Get() : nullptr;
    if (victim && !victim->BloodTemplate().empty()) {
        GetWorld().Instantiate(victim->BloodTemplate(), pos);
    }
}

}  // namespace game
