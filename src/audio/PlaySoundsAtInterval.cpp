/*
 * Accumulates frame time against a randomly drawn limit and asks the shared sound board for an
 * attack sound whenever the limit is passed.
 */
#include "audio/PlaySoundsAtInterval.h"

#include "audio/GameSounds.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

void PlaySoundsAtInterval::OnStart() {
    _timerMaxCurrent = static_cast<float>(engine::Random::Range(1, 4));
}

void PlaySoundsAtInterval::OnUpdate() {
    _timer += GetWorld().DeltaTime();
    if (_timer > _timerMaxCurrent) {
        if (GameSounds* sounds = GameSounds::Instance.Get()) {
            sounds->PlayAttackSound(_soundsGroup, 1.f);
        }
        // Drawn anew even when there is no board or the board dropped the request, so a missed
        // sound is not retried on the next frame.
        NextTimer();
    }
}

void PlaySoundsAtInterval::NextTimer() {
    _timer = 0.f;
    _timerMaxCurrent = engine::Random::Range(_timerMin, _timerMax);
}

}  // namespace game
