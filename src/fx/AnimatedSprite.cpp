/*
 * Steps through a list of sprites on a timer. Each frame runs the handler that _action points to,
 * and the handlers swap that pointer, the index and the direction flag when the index leaves the
 * list.
 */
#include "fx/AnimatedSprite.h"

#include "engine/core/World.h"
#include "engine/render/Renderers.h"

namespace game {

void AnimatedSprite::OnCreate() {
    _action = &AnimatedSprite::ActionIncrease;
}

void AnimatedSprite::OnUpdate() {
    (this->*_action)();
}

bool AnimatedSprite::Step() {
    _timer += GetWorld().DeltaTime();
    if (_timer > _timePerFrame) {
        // Resetting to zero drops the overshoot, so a long frame still advances by one step at
        // most.
        _timer = 0.f;
        return true;
    }
    return false;
}

void AnimatedSprite::Show(int index) {
    if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        r->SetSprite(_sprites[static_cast<size_t>(index)]);
    }
}

void AnimatedSprite::StartActionIncrease() {
    _action = &AnimatedSprite::ActionIncrease;
    _decreasing = false;
    _index = 0;
}

void AnimatedSprite::ActionIncrease() {
    if (!Step()) {
        return;
    }
    ++_index;
    if (_index < static_cast<int>(_sprites.size())) {
        Show(_index);
    } else if (_pingPong) {
        StartActionDecrease();
    } else {
        _index = 0;
    }
}

void AnimatedSprite::StartActionDecrease() {
    _action = &AnimatedSprite::ActionDecrease;
    _decreasing = true;
    // ActionDecrease decrements before it shows: with 3 sprites the index goes from 3 to 2, a
    // valid entry.
    _index = static_cast<int>(_sprites.size());
}

void AnimatedSprite::ActionDecrease() {
    if (!Step()) {
        return;
    }
    --_index;
    if (_index >= 0 && _index < static_cast<int>(_sprites.size())) {
        Show(_index);
    } else if (_index < 0) {
        StartActionIncrease();
    }
}

}  // namespace game
