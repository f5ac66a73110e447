#include "engine/sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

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
    for (size_t i = 0; i < count; ++i) {
        if (SoundSource* s = _sources[i].Get(); s && s->IsActiveAndEnabled()) {
            s->CollectVoices(_voices, _listenerVolume);
        }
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
    for (size_t i = 0; i < count; ++i) {
        if (SoundSource* s = _sources[i].Get(); s && s->IsActiveAndEnabled()) {
            s->Advance(dt);
        }
    }
    // Only sources with something to play stay; Play and PlayOneShot put an idle one back.
    auto idle = std::remove_if(_sources.begin(), _sources.end(), [](const Ref<SoundSource>& r) {
        SoundSource* s = r.Get();
        if (s && s->IsActiveAndEnabled() && s->Busy()) {
            return false;
        }
        if (s) {
            s->_listed = false;
        }
        return true;
    });
    _sources.erase(idle, _sources.end());
    DropDisabled(_listeners, [](SoundListener& l) { l._listed = false; });
}

size_t SoundSystem::PlayingSourceCount() const {
    size_t n = 0;
    for (const auto& ref : _sources) {
        if (SoundSource* s = ref.Get(); s && s->IsActiveAndEnabled() && s->IsPlaying()) {
            ++n;
        }
    }
    return n;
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
