#include "audio/SoundsGroup.h"

namespace game {

// TODO: pool over engine::SoundSource once the sound engine lands.
engine::SoundSource* SoundsGroup::PlayRandomSound() {
    return nullptr;
}
engine::SoundSource* SoundsGroup::PlayRandomSound(float) {
    return nullptr;
}
engine::SoundSource* SoundsGroup::PlayRandomSound(const glm::vec3&) {
    return nullptr;
}

}  // namespace game
