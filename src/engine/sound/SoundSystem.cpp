#include "engine/sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/Object.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundSource.h"

namespace engine {

void SoundSystem::SetListenerVolume(float volume) {
    _listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void SoundSystem::OnFrame(float dt) {
    // sources enabled during the pass join next frame
    const size_t count = _sources.size();
    _voices.clear();
    if (!_backend) {
        _steps.Push(dt);
        CatchUpSome();
    }
    if (_backend) {
        AudioFrame frame;
        frame.seconds = dt > 0.f ? dt : 0.f;
        frame.listenerVolume = _listenerVolume;
        for (const auto& ref : _listeners) {
            if (SoundListener* l = ref.Get(); l && l->IsActiveAndEnabled()) {
                frame.listenerPosition = l->GetTransform().Position();
                frame.listenerRotation = l->GetTransform().Rotation();
                break;
            }
        }
        _candidates.clear();
        for (size_t i = 0; i < count; ++i) {
            if (SoundSource* s = _sources[i].Get(); s && s->IsActiveAndEnabled()) {
                s->CollectVoices(_candidates, _listenerVolume);
            }
        }
        HandOver(frame.listenerPosition);
        frame.voices = _voices;
        _endedSent.swap(_ended);
        frame.ended = _endedSent;
        frame.releaseUnused = _releaseUnused;
        _backend->Update(frame);
        _endedSent.clear();
    } else {
        _ended.clear();
    }
    _releaseUnused = false;
    // Time moves on, and only sources with something left to play stay listed (Play and
    // PlayOneShot put an idle one back). One walk does both: a source's advance touches no other
    // source, so checking each right after its own advance keeps the same ones.
    constexpr size_t kAhead = 4;
    size_t kept = 0;
    for (size_t i = 0; i < _sources.size(); ++i) {
        if (i + kAhead < _sources.size()) {
            if (const SoundSource* ahead = _sources[i + kAhead].Get()) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        SoundSource* s = _sources[i].Get();
        const bool on = s && s->IsActiveAndEnabled();
        if (on && i < count) {
            s->Advance(dt);
        }
        if (on && s->Busy()) {
            if (!_backend && s->CanWaitAside()) {
                SetAside(*s);
            } else {
                _sources[kept++] = _sources[i];
            }
        } else if (s) {
            s->_listed = false;
        }
    }
    _sources.resize(kept);
    DropDisabled(_listeners, [](SoundListener& l) { l._listed = false; });
}

namespace {

// How loud a voice arrives at the listener, with the device's distance fall-off (inverse distance,
// clamped to the voice's two distances).
float LoudnessAt(const AudioVoice& v, const glm::vec3& listener) {
    if (!v.spatial) {
        return v.gain;
    }
    const float ref = std::max(0.01f, v.minDistance);
    const float d =
        std::clamp(glm::length(v.position - listener), ref, std::max(ref, v.maxDistance));
    return v.gain * ref / d;
}

}  // namespace

void SoundSystem::HandOver(const glm::vec3& listener) {
    const size_t limit = _backend->MaxVoices();
    if (_candidates.size() > limit) {
        // The loudest win; one already playing keeps its place against one up to twice as loud,
        // so two voices near a tie do not take turns restarting.
        _loudness.resize(_candidates.size());
        _order.resize(_candidates.size());
        for (size_t i = 0; i < _candidates.size(); ++i) {
            const VoiceCandidate& c = _candidates[i];
            _loudness[i] = LoudnessAt(c.voice, listener) * (*c.reported ? 2.f : 1.f);
            _order[i] = i;
        }
        const auto louder = [this](size_t a, size_t b) {
            return _loudness[a] != _loudness[b] ? _loudness[a] > _loudness[b] : a < b;
        };
        std::nth_element(_order.begin(), _order.begin() + static_cast<long>(limit), _order.end(),
                         louder);
        for (size_t k = limit; k < _order.size(); ++k) {
            VoiceCandidate& c = _candidates[_order[k]];
            if (*c.reported) {
                _ended.push_back({c.voice.id, false});
                *c.reported = false;
            }
            c.reported = nullptr;  // not handed over
        }
    }
    for (VoiceCandidate& c : _candidates) {
        if (!c.reported) {
            continue;
        }
        c.voice.started = !*c.reported;
        *c.reported = true;
        _voices.push_back(std::move(c.voice));
    }
    _candidates.clear();  // lets go of the clips of what was not handed over
}

size_t SoundSystem::PlayingSourceCount() const {
    size_t n = 0;
    for (const auto& ref : _sources) {
        if (SoundSource* s = ref.Get(); s && s->IsActiveAndEnabled() && s->IsPlaying()) {
            ++n;
        }
    }
    for (const Waiting& w : _waiting) {
        if (SoundSource* s = w.source.Get();
            StillAside(s, w.stint) && s->IsActiveAndEnabled() && s->IsPlaying()) {
            ++n;
        }
    }
    return n;
}

size_t SoundSystem::WaitingAsideCount() const {
    size_t n = 0;
    for (const Waiting& w : _waiting) {
        n += StillAside(w.source.Get(), w.stint) ? 1 : 0;
    }
    return n;
}

void SoundSystem::SetBackend(AudioBackend* backend) {
    if (backend) {
        // A device hears only what the frame walk hands over: every waiting source goes back.
        for (const Waiting& w : _waiting) {
            if (SoundSource* s = w.source.Get(); StillAside(s, w.stint)) {
                s->Rejoin();
            }
        }
        _waiting.clear();
        _waitingCursor = 0;
        _steps.Clear();
    }
    _backend = backend;
}

bool SoundSystem::StillAside(const SoundSource* s, uint32_t stint) const {
    return s && s->_aside && s->_asideStint == stint;
}

void SoundSystem::SetAside(SoundSource& source) {
    source._listed = false;
    source._aside = true;
    source._asideFrom = _steps.FramesStepped();
    ++source._asideStint;
    _waiting.push_back({Ref<SoundSource>(&source), source._asideStint});
}

void SoundSystem::CatchUpSome() {
    // Enough visits a frame to see every waiting source within about this many frames.
    constexpr size_t kRoundFrames = 512;
    size_t visits = _waiting.size() / kRoundFrames + 1;
    while (visits > 0 && _waitingCursor < _waiting.size()) {
        Waiting& w = _waiting[_waitingCursor];
        SoundSource* s = w.source.Get();
        if (!StillAside(s, w.stint)) {
            // Back in the walk, stopped or gone: the last entry (not visited yet) takes its place.
            w = _waiting.back();
            _waiting.pop_back();
            continue;
        }
        s->_time = s->TimeAside();
        s->_asideFrom = _steps.FramesStepped();
        ++_waitingCursor;
        --visits;
    }
    if (_waitingCursor < _waiting.size()) {
        return;
    }
    // Every source waiting now caught up (or went aside) since the round began.
    _steps.EndRound();
    _waitingCursor = 0;
}

void SoundSystem::Add(SoundSource& source) {
    source._listed = true;
    _sources.emplace_back(&source);
}

void SoundSystem::Add(SoundListener& listener) {
    listener._listed = true;
    _listeners.emplace_back(&listener);
}

}  // namespace engine
