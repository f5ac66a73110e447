/*
 * Both components steer an engine sound source and neither calls Play on it. The first is a
 * two-state machine: `_action` points to the current state's method, OnUpdate calls it once a
 * frame, and that method moves the volume first and tests the emitter second, so a change of state
 * shows in the volume one frame later. The second does all its work once, in OnStart.
 */
#include "audio/AmbientSounds.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"

namespace game {

// ---- SoundsWhenParticlesEmitting ----

void SoundsWhenParticlesEmitting::OnStart() {
    if (engine::SoundSource* s = _audioSource.Get()) {
        s->SetVolume(0.f);
    }
    StartActionOff();
}

void SoundsWhenParticlesEmitting::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

// A missing effect counts as not emitting, so the source fades out instead of holding its level.
bool SoundsWhenParticlesEmitting::Emitting() const {
    const engine::ParticleEffect* fx = _particleSystem.Get();
    return fx && fx->EmissionEnabled();
}

void SoundsWhenParticlesEmitting::StartActionOff() {
    _action = &SoundsWhenParticlesEmitting::ActionOff;
}

void SoundsWhenParticlesEmitting::ActionOff() {
    if (engine::SoundSource* s = _audioSource.Get(); s && s->Volume() > 0.f) {
        s->SetVolume(s->Volume() - GetWorld().DeltaTime());
    }
    if (Emitting()) {
        StartActionOn();
    }
}

void SoundsWhenParticlesEmitting::StartActionOn() {
    _action = &SoundsWhenParticlesEmitting::ActionOn;
}

void SoundsWhenParticlesEmitting::ActionOn() {
    // With a ceiling of 1, a volume of 0.9 and a frame of 0.25 s, the sum 1.15 is cut to 1.
    if (engine::SoundSource* s = _audioSource.Get(); s && s->Volume() < _maxVolume) {
        // Stops at the ceiling rather than a frame's step past it.
        s->SetVolume(std::min(_maxVolume, s->Volume() + GetWorld().DeltaTime()));
    }
    if (!Emitting()) {
        StartActionOff();
    }
}

// ---- SetRandomAudioAndOffset ----

void SetRandomAudioAndOffset::OnStart() {
    engine::SoundSource* source = _audioSource.Get();
    if (!source || _audioClips.empty()) {
        return;
    }
    // The integer range leaves out its upper bound: three clips give index 0, 1 or 2.
    const auto& clip = _audioClips[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_audioClips.size())))];
    if (!clip) {
        return;
    }
    // The offset below is drawn from this clip's own length, so clip and time belong together.
    source->SetClip(clip);
    source->SetTime(engine::Random::Range(0.f, clip->Length()));
}

}  // namespace game
