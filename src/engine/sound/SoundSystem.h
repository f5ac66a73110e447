#pragma once
// SoundSystem: runs every enabled SoundSource once per frame in the systems phase (after animation
// and particles, so sounds started by their events play that frame), holds the global listener
// volume and tells the AudioBackend, if one is attached, what is playing (AudioBackend.h). The
// listener is the first enabled SoundListener on an active object, or the world origin. Without a
// backend the sources only move on in time; nothing is collected for a device.
//
// Without a backend, a source that only loops its clip (footsteps, an engine hum) has nothing to
// decide from frame to frame, and with thousands of units the walk over them is a cache miss per
// source. Such a source waits aside: it leaves the walk, the system keeps every frame's step, and
// the source's time is worked out from them when it is read, when a command brings it back, or
// when a slow round-robin over the waiting sources reaches it (that round lets the kept steps be
// dropped). The arithmetic is the frame advance's own, step by step, so the times are the same
// to the bit. Attaching a backend brings every waiting source back first.

#include <cstdint>
#include <vector>

#include "engine/core/FrameSteps.h"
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
    void SetBackend(AudioBackend* backend);
    AudioBackend* Backend() const { return _backend; }

    // The voices handed over in the last frame (none without a backend: nothing is collected).
    const std::vector<AudioVoice>& Voices() const { return _voices; }
    size_t PlayingSourceCount() const;
    // Sources waiting aside now (see above).
    size_t WaitingAsideCount() const;

    void Add(SoundSource& source);
    void Add(SoundListener& listener);
    // A source's voice that the backend knows of has ended.
    void VoiceEnded(uint64_t id, bool finished) { _ended.push_back({id, finished}); }

    // For waiting sources: the frames stepped so far, and the scaled step of one of them (one not
    // older than the oldest waiting source's catch-up).
    uint64_t FramesStepped() const { return _steps.FramesStepped(); }
    float StepOf(uint64_t frame) const { return _steps.StepOf(frame); }

private:
    // Picks what the backend gets from the candidates (AudioBackend.h) into _voices.
    void HandOver(const glm::vec3& listener);
    void SetAside(SoundSource& source);
    // Brings a few waiting sources' times up to date (all of them over a few hundred frames) and
    // drops the steps no waiting source needs any more.
    void CatchUpSome();
    bool StillAside(const SoundSource* s, uint32_t stint) const;

    struct Waiting {
        Ref<SoundSource> source;
        uint32_t stint = 0;  // an entry of an earlier wait of the same source is stale
    };

    std::vector<Ref<SoundSource>> _sources;
    std::vector<VoiceCandidate> _candidates;
    std::vector<float> _loudness;
    std::vector<size_t> _order;
    std::vector<Ref<SoundListener>> _listeners;
    std::vector<AudioVoice> _voices;
    std::vector<AudioVoiceEnd> _ended;
    std::vector<AudioVoiceEnd> _endedSent;
    std::vector<Waiting> _waiting;
    size_t _waitingCursor = 0;
    FrameSteps _steps;
    AudioBackend* _backend = nullptr;
    float _listenerVolume = 1.f;
    bool _releaseUnused = false;
};

}  // namespace engine
