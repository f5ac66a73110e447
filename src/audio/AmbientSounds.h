#pragma once
// Sounds that run on by themselves.
//
// SoundsWhenParticlesEmitting: a looping source that follows a particle effect (a flame jet's roar,
// a fire's crackle). Silent when it starts; while the effect emits, the volume rises by 1 per
// second up to `_maxVolume`; once emission stops it falls by 1 per second to 0. State actions Off
// and On.
//
// SetRandomAudioAndOffset: a looping ambience that does not start in step with its neighbours. When
// it starts the source gets one of `_audioClips` at random and a random playback position within
// it.
//
// PlayExplosionSound: marks an explosion effect; the bang itself is played by the effect when it
// appears, so the marker does nothing on its own.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class ParticleEffect;
class SoundClip;
class SoundSource;
}  // namespace engine

namespace game {

class SoundsWhenParticlesEmitting : public engine::Component {
public:
    using StateAction = void (SoundsWhenParticlesEmitting::*)();

    engine::Ref<engine::ParticleEffect> _particleSystem;
    engine::Ref<engine::SoundSource> _audioSource;
    StateAction _action = nullptr;
    float _maxVolume = 1.f;

    void OnStart() override;
    void OnUpdate() override;

    void StartActionOff();
    void ActionOff();
    void StartActionOn();
    void ActionOn();

private:
    bool Emitting() const;
};

class SetRandomAudioAndOffset : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::SoundClip>> _audioClips;
    engine::Ref<engine::SoundSource> _audioSource;

    void OnStart() override;
};

class PlayExplosionSound : public engine::Component {};

}  // namespace game
