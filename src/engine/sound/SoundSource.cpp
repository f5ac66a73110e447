/*
 * Keeps a source's playing state in game time and turns it into voices for the sound system.
 * Commands start, end or restart voices; each frame CollectVoices, with a backend attached,
 * describes what is audible, then Advance moves the times on and ends what has run out. The main
 * clip's time lives in _time, a one-shot's in its own Voice. Commands that depend on the time
 * reached call Rejoin before touching state, so a source waiting aside is settled first.
 */
#include "engine/sound/SoundSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundSystem.h"

namespace engine {

namespace {

uint64_t NextVoiceId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

void SoundSource::SetClip(std::shared_ptr<const SoundClip> clip) {
    if (clip == _clip) {
        return;
    }
    // Has to come before the clip changes: the time reached aside is wrapped by the old clip's
    // length.
    Rejoin();
    // the clip's voice ends; one-shots carry on
    if (_playing) {
        EndVoice(_main, false);
        _playing = false;
    }
    _time = 0.f;
    _clip = std::move(clip);
}

bool SoundSource::SetClip(std::string_view libraryName) {
    auto clip = SoundLibrary::Find(libraryName);
    if (!clip) {
        LogWarning("SoundSource on '" + GetObject().Name() + "': no clip '" +
                   std::string(libraryName) + "' in the sound library");
        return false;
    }
    SetClip(std::move(clip));
    return true;
}

void SoundSource::Wake() {
    if (!_awakePending) {
        return;
    }
    // Cleared before Play, which calls Wake itself and would otherwise recurse.
    _awakePending = false;
    if (_playOnAwake && _clip) {
        Play();
    }
}

void SoundSource::EndVoice(Voice& voice, bool finished) {
    // Only a voice the backend knows of needs an end sent; clearing the flag makes its next
    // hand-over count as a start.
    if (voice.reported) {
        if (SoundSystem* sound = GetWorld().FindSystem<SoundSystem>()) {
            sound->VoiceEnded(voice.id, finished);
        }
    }
    voice.reported = false;
}

void SoundSource::StartMain() {
    // A fresh id makes each start a new voice, even for the same clip, beginning at whatever _time
    // the caller left.
    _main.id = NextVoiceId();
    _main.clip = _clip;
    _main.time = _time;
    _main.volumeScale = 1.f;
    _main.reported = false;
    _playing = true;
    Relist();
}

void SoundSource::Relist() {
    if (!_listed && IsActiveAndEnabled()) {
        GetWorld().GetSystem<SoundSystem>().Add(*this);
    }
}

void SoundSource::Play() {
    Rejoin();
    Wake();
    if (!_clip) {
        LogWarning("SoundSource on '" + GetObject().Name() + "': no clip to play");
        return;
    }
    // After SetTime(2) on a stopped source with a longer clip, the first Play starts at 2 s, a
    // second one at 0.
    if (_playing) {
        EndVoice(_main, false);
        _time = 0.f;
    }
    StartMain();
}

void SoundSource::Stop() {
    Rejoin();
    // Dropped rather than resolved through Wake, so a stop right after enabling cancels the awake
    // play.
    _awakePending = false;
    if (_playing) {
        EndVoice(_main, false);
        _playing = false;
    }
    for (Voice& v : _oneShots) {
        EndVoice(v, false);
    }
    _oneShots.clear();
    _time = 0.f;
}

void SoundSource::PlayOneShot(std::shared_ptr<const SoundClip> clip, float volumeScale) {
    Rejoin();
    Wake();
    if (!clip) {
        LogWarning("SoundSource on '" + GetObject().Name() + "': no clip for a one-shot");
        return;
    }
    Voice v;
    v.id = NextVoiceId();
    v.clip = std::move(clip);
    // Negative, NaN and infinite scales become 0; there is no upper limit, so 2 doubles the
    // one-shot.
    v.volumeScale = std::max(0.f, std::isfinite(volumeScale) ? volumeScale : 0.f);
    _oneShots.push_back(std::move(v));
    Relist();
}

bool SoundSource::IsPlaying() const {
    // A const query cannot run Wake, so it answers as if the pending awake play had begun.
    if (_awakePending && _playOnAwake && _clip) {
        return true;
    }
    return _playing || !_oneShots.empty();
}

void SoundSource::SetTime(float seconds) {
    Rejoin();
    Wake();
    float length = _clip ? _clip->Length() : 0.f;
    _time = std::isfinite(seconds) ? std::clamp(seconds, 0.f, length) : 0.f;
    if (_playing) {
        // a device seeks by starting over at the new place
        EndVoice(_main, false);
        StartMain();
    }
}

void SoundSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void SoundSource::SetPitch(float pitch) {
    // TimeAside applies the current pitch to the frames not yet in _time, so those must be settled
    // at the old pitch: 1 s waited at pitch 1 would otherwise turn into 2 s after SetPitch(2).
    Rejoin();
    _pitch = std::isfinite(pitch) && pitch > 0.f ? pitch : 0.f;
}

void SoundSource::SetLoop(bool loop) {
    Rejoin();
    _loop = loop;
}

bool SoundSource::CanWaitAside() const {
    return _playing && _loop && _clip && _clip->Length() > 0.f && _oneShots.empty() &&
           !_awakePending;
}

// The main clip's part of Advance for a looping clip, once per frame stepped since it went aside.
float SoundSource::TimeAside() const {
    const SoundSystem* sound = GetWorld().FindSystem<SoundSystem>();
    float time = _time;
    if (!sound || !_clip) {
        return time;
    }
    const float length = _clip->Length();
    // Wraps frame by frame as Advance does, so a change there must be made here too. In a 2 s clip
    // at 1.9 s, a step of 0.25 gives 2.15 and wraps to 0.15.
    for (uint64_t frame = _asideFrom; frame < sound->FramesStepped(); ++frame) {
        const float dt = sound->StepOf(frame);
        const float step = dt > 0.f ? dt * _pitch : 0.f;
        if (step > 0.f) {
            time += step;
            if (time >= length) {
                time = std::fmod(time, length);
            }
        }
    }
    return time;
}

void SoundSource::Rejoin() {
    if (!_aside) {
        return;
    }
    _time = TimeAside();
    // This also makes the system's waiting entry stale; the system drops it later, so nothing is
    // removed here.
    _aside = false;
    GetWorld().GetSystem<SoundSystem>().Add(*this);
}

void SoundSource::SetDistances(float minDistance, float maxDistance) {
    _minDistance = std::max(0.f, minDistance);
    _maxDistance = std::max(_minDistance, maxDistance);
}

glm::vec3 SoundSource::Position() const {
    return GetTransform().Position();
}

void SoundSource::CollectVoices(std::vector<VoiceCandidate>& out, float listenerVolume) {
    Wake();
    auto report = [&](Voice& v, bool loop) {
        const float volume = _volume * v.volumeScale;
        const float gain = volume * listenerVolume;
        if (!(gain > 0.f)) {
            // Nothing to hear: the device lets it go until it sounds again.
            EndVoice(v, false);
            return;
        }
        VoiceCandidate& c = out.emplace_back();
        AudioVoice& a = c.voice;
        a.id = v.id;
        a.clip = v.clip;
        a.time = v.time;
        a.pitch = _pitch;
        a.volume = volume;
        a.gain = gain;
        a.position = Position();
        a.spatial = _spatial;
        a.minDistance = _minDistance;
        a.maxDistance = _maxDistance;
        a.loop = loop;
        a.started = !v.reported;
        // Points into _main or _oneShots, so the candidate must be used up before the one-shots
        // change; HandOver does so before Advance runs.
        c.reported = &v.reported;
    };
    if (_playing) {
        _main.time = _time;
        report(_main, _loop);
    }
    for (Voice& v : _oneShots) {
        report(v, false);
    }
}

void SoundSource::Advance(float dt) {
    Wake();
    const float step = dt > 0.f ? dt * _pitch : 0.f;
    if (_playing && step > 0.f) {
        const float length = _clip->Length();
        _time += step;
        if (_time >= length) {
            // A zero-length clip ends even when looping, as fmod by 0 gives NaN.
            if (_loop && length > 0.f) {
                _time = std::fmod(_time, length);
            } else {
                EndVoice(_main, true);
                _playing = false;
                _time = 0.f;
            }
        }
    }
    if (step > 0.f) {
        for (Voice& v : _oneShots) {
            v.time += step;
        }
        auto done = std::remove_if(_oneShots.begin(), _oneShots.end(), [&](Voice& v) {
            if (v.time < v.clip->Length()) {
                return false;
            }
            EndVoice(v, true);
            return true;
        });
        _oneShots.erase(done, _oneShots.end());
    }
}

void SoundSource::OnEnable() {
    // Set even with play on awake off: it keeps the source Busy, and thus listed, until Wake looks
    // at the settings.
    _awakePending = true;
    if (!_listed) {
        GetWorld().GetSystem<SoundSystem>().Add(*this);
    }
}

void SoundSource::OnDisable() {
    Stop();
}

}  // namespace engine
