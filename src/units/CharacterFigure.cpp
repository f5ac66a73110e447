/*
 * Carries the unit's current animation over to its drawn stick figure and passes two sound calls
 * on to its Character. A figure syncs its pose in every late update, or, if poses were on demand
 * when it started, only when SyncPoses is called.
 */
#include "units/CharacterFigure.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "units/Character.h"

namespace game {

void CharacterFigure::DescribeMethods(engine::MethodTable<CharacterFigure> m) {
    m.Add("OnSwordAttackSound", &CharacterFigure::OnSwordAttackSound);
    m.Add("OnGoldMinerAttack", &CharacterFigure::OnGoldMinerAttack);
}

void CharacterFigure::OnSwordAttackSound() {
    if (Character* c = character.Get()) {
        c->OnSwordAttackSound();
    }
}

void CharacterFigure::OnGoldMinerAttack() {
    if (Character* c = character.Get()) {
        c->OnGoldMinerAttack();
    }
}

void CharacterFigure::OnStart() {
    // Copied once, so changing the shared setting later affects only figures that start
    // afterwards.
    _onDemand = PosesOnDemand;
}

void CharacterFigure::OnLateUpdate() {
    if (!_onDemand) {
        SyncPose();
    }
}

void CharacterFigure::SyncPoses(engine::World& world) {
    for (CharacterFigure* f : world.FindObjectsOfType<CharacterFigure>()) {
        if (f->IsActiveAndEnabled()) {
            f->SyncPose();
        }
    }
}

void CharacterFigure::SyncPose() {
    engine::StickFigureRenderer* r = figure.Get();
    if (!r) {
        return;
    }
    std::string_view name;
    float time = 0.f;
    if (engine::Animator* a = animator.Get(); a && !a->CurrentStateName().empty()) {
        name = a->CurrentStateName();
        // Normalized time is turned into clip time: 0.25 of a state of length 2 gives 0.5.
        time = a->NormalizedTime() * a->CurrentStateLength();
    } else if (engine::ClipPlayer* c = clips.Get(); c && c->CurrentClip()) {
        name = c->CurrentClipName();
        time = c->Time();
    } else {
        return;
    }
    // The joined name is rebuilt only when the clip changes, which spares a string allocation per
    // figure and frame.
    if (name != _lastShort) {
        _lastShort = name;
        _lastLibraryName = clipSet + "/" + _lastShort;
    }
    r->SetPose(_lastLibraryName, time);
}

}  // namespace game
