#pragma once
// SoundsGroup: a small pool of sound sources and clips. PlayRandomSound picks a clip at random and
// plays it on the first free source; when every source is busy (or there is no clip) the request is
// dropped, never queued, so one kind of sound overlaps itself at most once per source.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SoundSource;
class SoundClip;
}  // namespace engine

namespace game {

class SoundsGroup : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::SoundClip>> _soundClips;
    std::vector<engine::Ref<engine::SoundSource>> _audioSource;

    // Each returns the source that plays, or nullptr when the request was dropped.
    engine::SoundSource* PlayRandomSound();
    engine::SoundSource* PlayRandomSound(float pitch);
    engine::SoundSource* PlayRandomSound(const glm::vec3& position);
};

}  // namespace game
