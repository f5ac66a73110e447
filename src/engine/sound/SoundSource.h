#pragma once
// SoundSource: plays sound clips from its object's position.
//
// Contract:
// - Play() plays the clip from Time() — 0 unless SetTime moved it while stopped — and from the
//   start again when it was already playing. Stop() silences the clip and every one-shot and puts
//   the time back to 0. Without a clip Play() logs and does nothing.
// - Time runs in game time, in the SoundSystem's frame work: by the scaled frame time × pitch. So a
//   clip that does not loop plays for its length / pitch seconds, then IsPlaying() turns false (the
//   same headless as with a device); a looping clip wraps until stopped; at time scale 0 or pitch 0
//   everything holds still.
// - PlayOneShot(clip, volumeScale) plays a clip over whatever else plays, at the source's pitch,
//   once; it does not change Clip() or Time(). IsPlaying() is true while the clip or any one-shot
//   plays (a pooled source busy with a one-shot is busy).
// - SetClip with another clip stops the old clip first (a device cannot swap a playing buffer);
//   one-shots play on.
// - Disabling the component or deactivating its object stops it. Play on awake (off by default)
//   starts the clip when the component is enabled; settings made right after adding the component
//   still count, as the awake play is resolved at the first command, query or frame.
// - Without a backend, a source that only loops its clip waits aside from the sound system's
//   frame walk (SoundSystem.h); its time is worked out from the frames' steps when asked, and any
//   command brings it back first, so what it answers is the same as if it had been moved on every
//   frame.
// - Volume is clamped to [0, 1], pitch to at least 0. The listener volume of the SoundSystem scales
//   what a device outputs, not Volume().

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/sound/SoundClip.h"

namespace engine {

struct AudioVoice;
struct VoiceCandidate;

class SoundSource : public Component {
public:
    void SetClip(std::shared_ptr<const SoundClip> clip);
    // From the SoundLibrary; false and a log line when it has no such clip.
    bool SetClip(std::string_view libraryName);
    const SoundClip* Clip() const { return _clip.get(); }

    void Play();
    void Stop();
    void PlayOneShot(std::shared_ptr<const SoundClip> clip, float volumeScale = 1.f);
    bool IsPlaying() const;

    // Seconds into the clip.
    float Time() const { return _aside ? TimeAside() : _time; }
    void SetTime(float seconds);

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    // Heard from the object's position with distance fall-off between the two distances; otherwise
    // the same everywhere (music, UI clicks).
    bool Spatial() const { return _spatial; }
    void SetSpatial(bool spatial) { _spatial = spatial; }
    void SetDistances(float minDistance, float maxDistance);
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }

    glm::vec3 Position() const;

    // Called by the sound system: appends the voices playing now, then moves time on.
    void CollectVoices(std::vector<VoiceCandidate>& out, float listenerVolume);
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SoundSystem;

    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<const SoundClip> clip;
        float time = 0.f;
        float volumeScale = 1.f;
        bool reported = false;  // the backend was told it started
    };

    void Wake();
    void StartMain();
    // Back in the sound system's list, which holds only sources with something to play.
    void Relist();
    bool Busy() const { return _playing || !_oneShots.empty() || _awakePending; }
    // Only a looping clip that nothing else plays over: every frame would only move its time on.
    bool CanWaitAside() const;
    // The time every frame's advance since it went aside would have reached.
    float TimeAside() const;
    // Takes the time it has reached and puts it back in the frame walk; done first by every
    // command that could change what a frame does with it.
    void Rejoin();
    void EndVoice(Voice& voice, bool finished);

    std::shared_ptr<const SoundClip> _clip;
    bool _playing = false;
    Voice _main;
    std::vector<Voice> _oneShots;
    float _time = 0.f;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _spatial = true;
    float _minDistance = 1.f;
    float _maxDistance = 500.f;
    bool _awakePending = false;
    bool _listed = false;  // in the sound system's list
    bool _aside = false;   // waiting aside (never with a backend); not listed meanwhile
    uint32_t _asideStint = 0;
    uint64_t _asideFrom = 0;  // the first of the system's frames not yet in _time
};

}  // namespace engine
