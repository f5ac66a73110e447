#pragma once
// AudioBackend: what a sound device (OpenAL, in the platform layer) implements to make the game's
// sound sources audible. The engine decides what plays; the backend only mirrors it.
//
// Once per frame, just before the sound sources move on by the frame time, the SoundSystem hands
// the backend an AudioFrame (so a clip shorter than a frame is still heard):
// - voices: every voice playing now, with a stable id. A voice with `started` set is new: start its
//   clip at `time` seconds. Others are already playing; follow their pitch, gain, position and
//   loop. One source can have several voices (its clip and its one-shots); each Play or time change
//   of a source's clip is a new voice.
// - ended: voices that stopped since the last frame. `finished` means the clip ran out in game
//   time; the device may let its own tail play out. Otherwise it was stopped: silence it now.
// - the listener: gain (the global listener volume), position and rotation.
// - seconds: the game time the voices move on by after this update (the scaled frame time), which
//   a backend that mixes on demand renders; 0 while time stands still.
// Without a backend (headless) nothing is heard, but every source's state is the same.
//
// Only what can be heard is handed over: a voice at gain 0 (a silent loop, a muted game) is not
// in `voices`; when it rises above 0 it comes as a `started` voice at its current time, and when it
// falls to 0 it ends (stopped). A backend with fewer outputs than voices says so with MaxVoices():
// then only the loudest at the listener are handed over (those already playing win a near tie), and
// the others end and start again, from where they are by then, once they are among the loudest.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/sound/SoundClip.h"

namespace engine {

struct AudioVoice {
    uint64_t id = 0;
    std::shared_ptr<const SoundClip> clip;
    float time = 0.f;    // seconds into the clip
    float pitch = 1.f;   // playback rate; 0 holds the voice still
    float volume = 1.f;  // the source's own volume (× the one-shot's scale)
    float gain = 1.f;    // volume × the listener volume: what to output before distance
    glm::vec3 position{0.f};
    bool spatial = false;  // heard from `position`; otherwise flat
    float minDistance = 1.f;
    float maxDistance = 500.f;
    bool loop = false;
    bool started = false;
};

struct AudioVoiceEnd {
    uint64_t id = 0;
    bool finished = false;
};

struct AudioFrame {
    float seconds = 0.f;
    float listenerVolume = 1.f;
    glm::vec3 listenerPosition{0.f};
    glm::quat listenerRotation{1.f, 0.f, 0.f, 0.f};
    std::span<const AudioVoice> voices;
    std::span<const AudioVoiceEnd> ended;
    // Drop the device's copies of clips that no voice of this frame plays.
    bool releaseUnused = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Update(const AudioFrame& frame) = 0;
    // How many voices the device can play at once.
    virtual size_t MaxVoices() const { return SIZE_MAX; }
};

}  // namespace engine
