/*
 * One base overload picks the clip and the source; the other two call it and then adjust the
 * source it returns.
 */
#include "audio/SoundsGroup.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/sound/SoundSource.h"

namespace game {

engine::SoundSource* SoundsGroup::PlayRandomSound() {
    if (_soundClips.empty()) {
        return nullptr;
    }
    const auto& clip = _soundClips[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_soundClips.size())))];
    for (const auto& entry : _audioSource) {
        engine::SoundSource* source = entry.Get();
        // Skips references whose source is gone as well as busy ones, so a playing sound is never
        // cut off.
        if (!source || source->IsPlaying()) {
            continue;
        }
        source->SetClip(clip);
        source->Play();
        return source;
    }
    return nullptr;
}

engine::SoundSource* SoundsGroup::PlayRandomSound(float pitch) {
    engine::SoundSource* source = PlayRandomSound();
    if (source) {
        // Set once the source is already playing. The base overload leaves pitch alone, so a
        // source keeps this value until another pitch is set.
        source->SetPitch(pitch);
    }
    return source;
}

engine::SoundSource* SoundsGroup::PlayRandomSound(const glm::vec3& position) {
    engine::SoundSource* source = PlayRandomSound();
    if (source) {
        source->GetTransform().SetPosition(position);
    }
    return source;
}

}  // namespace game
