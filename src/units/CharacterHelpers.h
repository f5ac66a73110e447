#pragma once
// Internal to the unit code: the few calls the parts of Character make into clip players,
// animators, particle effects, nav-mesh agents and sound sources, in one place so the states read
// as what the unit does. Every call accepts an empty ref and then does nothing.

#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class NavMeshAgent;
class Animator;
class ClipPlayer;
class ParticleEffect;
class SoundSource;
class Object;
}  // namespace engine

namespace game::helpers {

// Plays a clip; an empty name is a clip the unit does not have (no crouched shot, no death clip).
void ClipPlay(const engine::Ref<engine::ClipPlayer>& clips, const std::string& name);
bool ClipIsPlaying(const engine::Ref<engine::ClipPlayer>& clips);

bool AgentOnNavMesh(const engine::Ref<engine::NavMeshAgent>& agent);

// One name picked at random; the list must not be empty.
const std::string& PickOne(const std::vector<std::string>& names);

// Every animator of the object and its children.
std::vector<engine::Ref<engine::Animator>> FindAnimators(engine::Object& root);
engine::Ref<engine::ParticleEffect> FindEffect(engine::Object& object);

void AnimatorPlay(const engine::Ref<engine::Animator>& a, const std::string& state);
void AnimatorSetBool(const engine::Ref<engine::Animator>& a, const std::string& name, bool value);
bool AnimatorGetBool(const engine::Ref<engine::Animator>& a, const std::string& name);

// Emission on or off, and the effect (re)started.
void EffectSetEmissionAndPlay(const engine::Ref<engine::ParticleEffect>& p, bool emitting);
void EffectPlay(const engine::Ref<engine::ParticleEffect>& p);
void EffectStop(const engine::Ref<engine::ParticleEffect>& p);
bool EffectIsPlaying(const engine::Ref<engine::ParticleEffect>& p);
engine::Object* EffectObject(const engine::Ref<engine::ParticleEffect>& p);

// Plays from a random point of its clip (footstep loops).
void SoundPlayFromRandomTime(const engine::Ref<engine::SoundSource>& s);
void SoundStop(const engine::Ref<engine::SoundSource>& s);

}  // namespace game::helpers
