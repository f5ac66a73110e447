/*
 * Wraps calls on components that a unit may lack or may have lost. Each wrapper that takes a
 * reference resolves it anew and skips the call when nothing is there; the queries then answer
 * false or null. Callers can therefore run the same state code for units with different equipment.
 */
#include "units/CharacterHelpers.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"

namespace game::helpers {

void ClipPlay(const engine::Ref<engine::ClipPlayer>& clips, const std::string& name) {
    if (engine::ClipPlayer* c = clips.Get(); c && !name.empty()) {
        c->Play(name);
    }
}

bool ClipIsPlaying(const engine::Ref<engine::ClipPlayer>& clips) {
    engine::ClipPlayer* c = clips.Get();
    // A unit without a clip player reads as "not playing", so ActionAttacking does not wait for a
    // clip in that case.
    return c && c->IsPlaying();
}

const std::string& PickOne(const std::vector<std::string>& names) {
    // The index is not checked, so this relies on the integer Range leaving out its upper bound:
    // three names must give 0, 1 or 2. The result refers into the caller's list and is valid only
    // while that list is unchanged.
    return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

bool AgentOnNavMesh(const engine::Ref<engine::NavMeshAgent>& agent) {
    engine::NavMeshAgent* a = agent.Get();
    return a && a->IsOnNavMesh();
}

std::vector<engine::Ref<engine::Animator>> FindAnimators(engine::Object& root) {
    std::vector<engine::Ref<engine::Animator>> out;
    for (engine::Animator* a : root.GetComponentsInChildren<engine::Animator>(true)) {
        out.emplace_back(a);
    }
    return out;
}

engine::Ref<engine::ParticleEffect> FindEffect(engine::Object& object) {
    return object.GetComponent<engine::ParticleEffect>();
}

void AnimatorPlay(const engine::Ref<engine::Animator>& a, const std::string& state) {
    if (engine::Animator* animator = a.Get()) {
        animator->Play(state, 0, 0.f);
    }
}

void AnimatorSetBool(const engine::Ref<engine::Animator>& a, const std::string& name, bool value) {
    if (engine::Animator* animator = a.Get()) {
        animator->SetBool(name, value);
    }
}

bool AnimatorGetBool(const engine::Ref<engine::Animator>& a, const std::string& name) {
    engine::Animator* animator = a.Get();
    // False means either that the flag is off or that there is no animator; a caller that must
    // tell them apart has to check the reference itself.
    return animator && animator->GetBool(name);
}

void EffectSetEmissionAndPlay(const engine::Ref<engine::ParticleEffect>& p, bool emitting) {
    if (engine::ParticleEffect* effect = p.Get()) {
        effect->SetEmission(emitting);
        // Play is called even when emission has just been switched off, so `emitting` false is not
        // the same as EffectStop.
        effect->Play();
    }
}

void EffectPlay(const engine::Ref<engine::ParticleEffect>& p) {
    if (engine::ParticleEffect* effect = p.Get()) {
        effect->Play();
    }
}

void EffectStop(const engine::Ref<engine::ParticleEffect>& p) {
    if (engine::ParticleEffect* effect = p.Get()) {
        effect->Stop();
    }
}

bool EffectIsPlaying(const engine::Ref<engine::ParticleEffect>& p) {
    engine::ParticleEffect* effect = p.Get();
    return effect && effect->IsPlaying();
}

engine::Object* EffectObject(const engine::Ref<engine::ParticleEffect>& p) {
    engine::ParticleEffect* effect = p.Get();
    return effect ? &effect->GetObject() : nullptr;
}

void SoundPlayFromRandomTime(const engine::Ref<engine::SoundSource>& s) {
    engine::SoundSource* source = s.Get();
    if (!source || !source->Clip()) {
        return;
    }
    // Play restarts a playing source from 0, so stop it first and then set the time.
    source->Stop();
    // Keeps the start 0.01 short of the clip's end: a clip of length 2 starts between 0 and 1.99,
    // and one shorter than 0.01 starts at 0 because the bound is not allowed to go negative.
    const float end = std::max(source->Clip()->Length() - 0.01f, 0.f);
    source->SetTime(engine::Random::Range(0.f, end));
    source->Play();
}

void SoundStop(const engine::Ref<engine::SoundSource>& s) {
    if (engine::SoundSource* source = s.Get()) {
        source->Stop();
    }
}

}  // namespace game::helpers
