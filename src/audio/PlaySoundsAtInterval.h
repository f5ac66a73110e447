#pragma once
// PlaySoundsAtInterval: a creature that makes itself heard now and then. The first sound comes a
// whole 1 to 3 s after it starts (so a fresh army does not call out in chorus), then every 3 to 7 s
// (`_timerMin` to `_timerMax`, drawn anew each time). Each sound is the board's attack group
// `_soundsGroup` at pitch 1, so it shares the attack sounds' pool and least interval.

#include "engine/core/Component.h"

namespace game {

class PlaySoundsAtInterval : public engine::Component {
public:
    int _soundsGroup = -1;
    float _timerMin = 3.f;
    float _timerMax = 7.f;
    float _timer = 0.f;
    float _timerMaxCurrent = 0.f;

    void OnStart() override;
    void OnUpdate() override;
    void NextTimer();
};

}  // namespace game
