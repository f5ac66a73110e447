#pragma once
// SoundSystem: runs every enabled SoundSource once per frame in the systems phase (after animation
// and particles, so sounds started by their events play that frame), holds the global listener
// volume and tells the AudioBackend, if one is attached, what is playing (AudioBackend.h). The
// listener is the first enabled SoundListener on an active object, or the world origin. Without a
// backend the sources only move on in time; nothing is collected for a device.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/sound/AudioBackend.h"

namespace engine {

class SoundSource;
class SoundListener;

// A voice a source could hand over this frame; `reported` is the source's own flag that the
// backend knows of it.
struct VoiceCandidate {
    AudioVoice voice;
    bool* reported = nullptr;
};

class SoundSystem : public System {
public:
    explicit SoundSystem(World& /*world*/) {}

    void OnFrame(float dt) override;
    int Order() const override { return 300; }
    // The next frame tells the backend to drop the buffers of clips no voice plays.
    void OnReleaseUnusedAssets() override { _releaseUnused = true; }
    bool ReleasePending() const { return _releaseUnused; }

    // 0 silences everything, 1 is full volume; clamped to [0, 1].
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return _listenerVolume; }

    // Not owned; nullptr detaches.
    void SetBackend(AudioBackend* backend) { _backend = backend; }
    AudioBackend* Backend() const { return _backend; }

    // The voices handed over in the last frame (none without a backend: nothing is collected).
    const std::vector<AudioVoice>& Voices() const { return _voices; }
    size_t PlayingSourceCount() const;

    void Add(SoundSource& source);
    void Add(SoundListener& listener);
    // A source's voice that the backend knows of has ended.
    void VoiceEnded(uint64_t id, bool finished) { _ended.push_back({id, finished}); }

private:
    // Picks what the backend gets from the candidates (AudioBackend.h) into _voices.
    void HandOver(const glm::vec3& listener);

    std::vector<Ref<SoundSource>> _sources;
    std::vector<VoiceCandidate> _candidates;
    std::vector<float> _loudness;
    std::vector<size_t> _order;
    std::vector<Ref<SoundListener>> _listeners;
    std::vector<AudioVoice> _voices;
    std::vector<AudioVoiceEnd> _ended;
    std::vector<AudioVoiceEnd> _endedSent;
    AudioBackend* _backend = nullptr;
    float _listenerVolume = 1.f;
    bool _releaseUnused = false;
};

}  // namespace engine
