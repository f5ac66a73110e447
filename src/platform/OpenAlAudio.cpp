/*
 * Plays the engine's voices on a fixed pool of OpenAL sources. Opening sets up a device, a context
 * and the pool; after that each Update takes one frame of engine state, first handling voices that
 * ended, then starting or adjusting the live ones, then dropping unused buffers, freeing sources
 * whose tails are over and moving the listener. A source stays tied to a voice id from its start
 * until Release, and both the pool entry and the id map record that tie, so they must change
 * together. Pausing, counting and rendering work on the same pool.
 */
#include "platform/OpenAlAudio.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"

namespace platform {

namespace {

// Positions and both listener orientation vectors must go through this flip; leaving one out would
// swap front and back for it.
ALfloat Z(float z) {
    return -z;
}

}  // namespace

struct OpenAlAudio::Al {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // One entry of the pool. A draining source still holds its voice id, so it counts as taken
    // until its tail ends or Acquire claims it.
    struct Source {
        ALuint id = 0;
        uint64_t voice = 0;     // 0: free
        bool draining = false;  // finished in game time; its tail may still sound
    };
    // Filled by Start and not resized afterwards, so the indexes kept in byVoice stay valid.
    std::vector<Source> sources;
    std::unordered_map<uint64_t, size_t> byVoice;
    // Clips are shared and immutable: one buffer per clip, kept with the clip alive.
    struct CachedBuffer {
        // Owning the clip also protects the map's key: while it lives, no other clip can get the
        // same address and be given this buffer by mistake.
        std::shared_ptr<const engine::SoundClip> clip;
        ALuint buffer = 0;
    };
    std::unordered_map<const engine::SoundClip*, CachedBuffer> buffers;
    // The sources that SetPaused itself stopped, so that resuming leaves alone a voice Update
    // holds at pitch 0.
    std::vector<ALuint> paused;

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first, and the context must be released before it is destroyed and its device closed. It
    // also cleans up after a Start that failed halfway.
    ~Al() {
        for (Source& s : sources) {
            alSourceStop(s.id);
            alDeleteSources(1, &s.id);
        }
        for (auto& [clip, cached] : buffers) {
            alDeleteBuffers(1, &cached.buffer);
        }
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }

    // Needs device to be set. The context must be current before any al call, and a driver that
    // offers fewer than kSources sources gives a smaller pool; only an empty pool counts as
    // failure.
    bool Start(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            return false;
        }
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        for (int i = 0; i < kSources; ++i) {
            Source s;
            alGenSources(1, &s.id);
            if (alGetError() != AL_NO_ERROR) {
                break;
            }
            sources.push_back(s);
        }
        return !sources.empty();
    }

    ALuint BufferFor(const std::shared_ptr<const engine::SoundClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            return it->second.buffer;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const std::vector<int16_t> pcm = clip->ToInt16();
        // The size is in bytes: 1000 mono samples make 2000.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->SampleRate());
        buffers[clip.get()] = {clip, buffer};
        return buffer;
    }

    // Only ends the bookkeeping. Callers stop the source first or have seen that it stopped, as a
    // free source is expected to be silent.
    void Release(size_t index) {
        Source& s = sources[index];
        byVoice.erase(s.voice);
        s.voice = 0;
        s.draining = false;
    }

    // A free source, else one whose voice ended and is only playing out its tail.
    std::optional<size_t> Acquire() {
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].voice == 0) {
                return i;
            }
        }
        // Cutting off a tail is the last resort, so this pass runs only when no source is free.
        // Voices still live in game time are not taken.
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].draining) {
                alSourceStop(sources[i].id);
                Release(i);
                return i;
            }
        }
        return std::nullopt;
    }
};

OpenAlAudio::OpenAlAudio() : _al(std::make_unique<Al>()) {}

// Defined here because the unique_ptr can only destroy Al where the type is complete.
OpenAlAudio::~OpenAlAudio() = default;

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open() {
    // Our one line says it all when there is no device; keep the driver's own errors quiet.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio());
    Al& al = *audio->_al;
    al.device = alcOpenDevice(nullptr);
    if (!al.device || !al.Start(nullptr)) {
        engine::LogWarning("Sound: no audio device could be opened; the game runs silently");
        return nullptr;
    }
    const ALCchar* name = alcGetString(al.device, ALC_DEVICE_SPECIFIER);
    // The driver may return null, which a std::string must not be built from.
    audio->_deviceName = name ? name : "";
    return audio;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        return nullptr;
    }
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio());
    Al& al = *audio->_al;
    al.device = open(nullptr);
    al.renderSamples = render;
    // Pairs of name and value closed by a 0. Stereo floats are what Render sizes its output for.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kLoopbackRate,
                                 0};
    if (!al.device || !al.Start(attributes)) {
        return nullptr;
    }
    audio->_deviceName = "loopback";
    return audio;
}

void OpenAlAudio::Update(const engine::AudioFrame& frame) {
    Al& al = *_al;
    alcMakeContextCurrent(al.context);

    // Ends come before the voices so that a source released here can serve a new voice in the same
    // frame.
    for (const engine::AudioVoiceEnd& end : frame.ended) {
        auto it = al.byVoice.find(end.id);
        if (it == al.byVoice.end()) {
            continue;
        }
        // A voice that reached its end in game time keeps sounding until the device has caught up;
        // one cut short is silenced at once.
        if (end.finished) {
            al.sources[it->second].draining = true;
        } else {
            alSourceStop(al.sources[it->second].id);
            al.Release(it->second);
        }
    }

    for (const engine::AudioVoice& v : frame.voices) {
        auto it = al.byVoice.find(v.id);
        size_t index = 0;
        if (it == al.byVoice.end()) {
            // A voice we never started (pool full then, or started before the device) waits for
            // its next start: only new voices are started, from their own time.
            if (!v.started || !v.clip || v.clip->SampleCount() == 0) {
                continue;
            }
            const auto acquired = al.Acquire();
            if (!acquired) {
                continue;
            }
            index = *acquired;
            Al::Source& s = al.sources[index];
            s.voice = v.id;
            s.draining = false;
            al.byVoice[v.id] = index;
            // OpenAL does not let the buffer of a playing or paused source be changed.
            alSourceStop(s.id);
            alSourcei(s.id, AL_BUFFER, static_cast<ALint>(al.BufferFor(v.clip)));
        } else {
            index = it->second;
        }
        const ALuint id = al.sources[index].id;
        // Everything from here to the state query is set again each frame, since a source may have
        // served a voice of the other kind before. OpenAL rejects a negative gain.
        alSourcef(id, AL_GAIN, std::max(0.f, v.gain));
        alSourcei(id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        if (v.spatial) {
            alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(id, AL_POSITION, v.position.x, v.position.y, Z(v.position.z));
            // With roll-off 1 the gain is reference / distance: for distances 2 and 50, a voice 8
            // away plays at 0.25, and beyond 50 it stays at 0.04.
            alSourcef(id, AL_REFERENCE_DISTANCE, std::max(0.01f, v.minDistance));
            alSourcef(id, AL_MAX_DISTANCE, std::max(v.minDistance, v.maxDistance));
            alSourcef(id, AL_ROLLOFF_FACTOR, 1.f);
        } else {
            // Placed on the listener itself and without roll-off, so neither moving nor turning
            // changes the sound.
            alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(id, AL_POSITION, 0.f, 0.f, 0.f);
            alSourcef(id, AL_ROLLOFF_FACTOR, 0.f);
        }
        ALint state = AL_INITIAL;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        // OpenAL wants a positive pitch: pitch 0 holds the voice where it is.
        if (v.pitch <= 0.f) {
            if (state == AL_PLAYING) {
                alSourcePause(id);
            }
            continue;
        }
        alSourcef(id, AL_PITCH, std::min(v.pitch, 8.f));
        if (v.started) {
            alSourcef(id, AL_SEC_OFFSET, std::clamp(v.time, 0.f, v.clip->Length()));
            // The offset is set before playing, so a voice already 1.5 seconds in starts there.
            // Without a start, only a paused source is set going again, which is how a voice held
            // at pitch 0 resumes.
            alSourcePlay(id);
        } else if (state == AL_PAUSED) {
            alSourcePlay(id);
        }
    }

    if (frame.releaseUnused) {
        std::unordered_set<ALuint> bound;
        for (const Al::Source& s : al.sources) {
            ALint buffer = 0;
            alGetSourcei(s.id, AL_BUFFER, &buffer);
            if (s.voice != 0) {
                bound.insert(static_cast<ALuint>(buffer));
            } else if (buffer != 0) {
                // A free source still has its last clip attached, and that would block the
                // deletion below.
                alSourcei(s.id, AL_BUFFER, 0);
            }
        }
        for (auto it = al.buffers.begin(); it != al.buffers.end();) {
            if (bound.count(it->second.buffer) == 0) {
                alDeleteBuffers(1, &it->second.buffer);
                it = al.buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Tails that have played out free their source.
    for (size_t i = 0; i < al.sources.size(); ++i) {
        if (al.sources[i].voice != 0 && al.sources[i].draining) {
            ALint state = AL_STOPPED;
            alGetSourcei(al.sources[i].id, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                al.Release(i);
            }
        }
    }

    const glm::vec3 p = frame.listenerPosition;
    // The engine looks along +z; unrotated, this reaches OpenAL as (0, 0, -1), its own default
    // direction.
    const glm::vec3 at = frame.listenerRotation * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 up = frame.listenerRotation * glm::vec3(0.f, 1.f, 0.f);
    alListener3f(AL_POSITION, p.x, p.y, Z(p.z));
    const ALfloat orientation[6] = {at.x, at.y, Z(at.z), up.x, up.y, Z(up.z)};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.f);
}

void OpenAlAudio::SetPaused(bool paused) {
    Al& al = *_al;
    alcMakeContextCurrent(al.context);
    if (paused) {
        al.paused.clear();
        for (const Al::Source& s : al.sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(s.id, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(s.id);
                al.paused.push_back(s.id);
            }
        }
    } else {
        for (ALuint id : al.paused) {
            alSourcePlay(id);
        }
        al.paused.clear();
    }
}

// Counts tails as well, since a draining source keeps its voice id; voices held by a pause are
// left out.
int OpenAlAudio::ActiveVoices() const {
    int n = 0;
    for (const Al::Source& s : _al->sources) {
        if (s.voice == 0) {
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(s.id, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            ++n;
        }
    }
    return n;
}

// Two floats per frame, so 512 frames give 1024. On an ordinary device renderSamples is null and
// the result stays silent.
std::vector<float> OpenAlAudio::Render(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0.f);
    if (_al->renderSamples && frames > 0) {
        alcMakeContextCurrent(_al->context);
        _al->renderSamples(_al->device, out.data(), frames);
    }
    return out;
}

}  // namespace platform
