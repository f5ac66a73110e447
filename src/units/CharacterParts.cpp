/*
 * Gives callers one set of free functions for an object's animators, particle effect and sounds,
 * with fixed results. The searches return an empty list or an empty handle, the queries answer
 * false or null, and the commands change nothing. No state is kept between calls, so a value
 * passed to AnimatorSetBool does not show up in AnimatorGetBool, and callers must cope with empty
 * results.
 */
#include "units/CharacterParts.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/Random.h"
#include "engine/SoundSource.h"

namespace game::parts {

// TODO: forward to engine::Animator, ParticleEffect and SoundSource once they land.
std::vector<engine::Ref<engine::Animator>> FindAnimators(engine::Object&) {
    return {};
}
engine::Ref<engine::ParticleEffect> FindEffect(engine::Object&) {
    return {};
}
void AnimatorPlay(const engine::Ref<engine::Animator>&, const std::string&) {}
void AnimatorSetBool(const engine::Ref<engine::Animator>&, const std::string&, bool) {}
bool AnimatorGetBool(const engine::Ref<engine::Animator>&, const std::string&) {
    return false;
}
void EffectSetEmissionAndPlay(const engine::Ref<engine::ParticleEffect>&, bool) {}
void EffectPlay(const engine::Ref<engine::ParticleEffect>&) {}
void EffectStop(const engine::Ref<engine::ParticleEffect>&) {}
bool EffectIsPlaying(const engine::Ref<engine::ParticleEffect>&) {
    return false;
}
engine::Object* EffectObject(const engine::Ref<engine::ParticleEffect>&) {
    return nullptr;
}
void SoundPlayFromRandomTime(const engine::Ref<engine::SoundSource>&) {}
void SoundStop(const engine::Ref<engine::SoundSource>&) {}

}  // namespace game::parts
