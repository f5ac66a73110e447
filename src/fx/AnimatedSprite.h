#pragma once
// AnimatedSprite: shows `_sprites` one after another on `_spriteRenderer`, one every
// `_timePerFrame` seconds of frame time (strictly more than it).
//
// Two states (the state-action convention): increasing, where each step shows the next sprite,
// and decreasing, where each step shows the previous one. Running off the end while increasing
// either wraps the index to 0 without showing anything on that step (looping: after the first
// cycle the sequence is 1, 2, ..., last, a held step, 1, ...) or, with `_pingPong`, turns to the
// decreasing state with the index one past the end (so the last sprite shows on two steps).
// Running below 0 while decreasing turns back to increasing at index 0.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class AnimatedSprite : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::vector<engine::SpriteRef> _sprites;
    int _index = 0;
    float _timePerFrame = 0.1f;
    float _timer = 0.f;
    bool _pingPong = false;

    void OnCreate() override;
    void OnUpdate() override;

    void StartActionIncrease();
    void ActionIncrease();
    void StartActionDecrease();
    void ActionDecrease();

    bool Decreasing() const { return _decreasing; }

private:
    // True once a step is due (and the timer restarted).
    bool Step();
    void Show(int index);

    void (AnimatedSprite::*_action)() = &AnimatedSprite::ActionIncrease;
    bool _decreasing = false;
};

}  // namespace game
