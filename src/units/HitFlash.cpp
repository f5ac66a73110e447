#include "units/HitFlash.h"

#include <glm/common.hpp>

#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "units/Character.h"
#include "units/CharacterFigure.h"

namespace game {

void HitFlash::OnStart() {
    // A flash is only a colour on the figure: in a world that draws nothing (figure poses on
    // demand) it would show nobody, and watching every unit's lives each frame is not free there.
    if (CharacterFigure::PosesOnDemand) {
        SetEnabled(false);
        return;
    }
    if (const Character* c = character.Get()) {
        _lastLives = c->lives;
    }
}

void HitFlash::OnLateUpdate() {
    const Character* c = character.Get();
    engine::StickFigureRenderer* f = figure.Get();
    if (!c || !f) {
        return;
    }
    const float dt = GetWorld().DeltaTime();
    _sinceFlash += dt;
    if (_flashing) {
        _flashLeft -= dt;
        if (_flashLeft <= 0.f) {
            EndFlash();
        }
    }
    if (c->lives < _lastLives) {
        _pending += _lastLives - c->lives;
    }
    _lastLives = c->lives;
    if (c->lives < 1.f) {
        EndFlash();
        return;
    }
    if (_pending >= _threshold && !_flashing && _sinceFlash >= _minGap) {
        _pending = 0.f;
        _sinceFlash = 0.f;
        _flashLeft = _seconds;
        _flashing = true;
        // The colour is taken now: the side's colours are set when the unit starts.
        _base = f->BodyColor();
        f->SetBodyColor(
            engine::Color(glm::mix(glm::vec3(_base), glm::vec3(1.f), _strength), _base.a));
    }
}

void HitFlash::OnDisable() {
    EndFlash();
}

void HitFlash::EndFlash() {
    if (_flashing) {
        if (engine::StickFigureRenderer* f = figure.Get()) {
            f->SetBodyColor(_base);
        }
    }
    _flashing = false;
    _flashLeft = 0.f;
}

}  // namespace game
