#pragma once
// HitFlash: a unit's figure flashes pale for a moment when it loses lives, so a hit can be seen
// at battle distance. It watches the unit's lives after every frame (damage reaches a unit from
// many places: melee drains, projectiles, blasts), so a steady melee drain flashes every
// `_minGap` seconds rather than every frame. Dead units do not flash. In a world that draws nothing
// (figure poses on demand) it switches itself off when it starts.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderColor.h"

namespace engine {
class StickFigureRenderer;
}

namespace game {

class Character;

class HitFlash : public engine::Component {
public:
    engine::Ref<Character> character;
    engine::Ref<engine::StickFigureRenderer> figure;
    // How far the body colour goes towards white, for how long, and the least time between two
    // flashes.
    float _strength = 0.7f;
    float _seconds = 0.09f;
    float _minGap = 0.25f;
    // Lives lost before a flash shows (a melee drain takes a little every frame).
    float _threshold = 1.f;

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    bool Flashing() const { return _flashing; }

private:
    void EndFlash();

    float _lastLives = 0.f;
    float _pending = 0.f;
    bool _flashing = false;
    float _flashLeft = 0.f;
    float _sinceFlash = 1e9f;
    engine::Color _base = engine::colors::kWhite;
};

}  // namespace game
