/*
 * Event callbacks only choose `_targetVolume`; OnUpdate alone touches the source, so a new event
 * in mid-fade simply turns the glide from the level reached so far.
 */
#include "audio/GameMusic.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/sound/SoundSource.h"
#include "model/GameModel.h"

namespace game {

void GameMusic::OnEnable() {
    GameModel::SubscribeOnPlayerWin(GameEvent::Bind(*this, &GameMusic::OnWin));
    GameModel::SubscribeOnStart(GameEvent::Bind(*this, &GameMusic::OnStart));
}

// Binds the same object and method pairs as OnEnable, so each subscription has its counterpart.
void GameMusic::OnDisable() {
    GameModel::UnsubscribeOnPlayerWin(GameEvent::Bind(*this, &GameMusic::OnWin));
    GameModel::UnsubscribeOnStart(GameEvent::Bind(*this, &GameMusic::OnStart));
}

void GameMusic::OnWin() {
    _targetVolume = kVictoryVolume;
}

void GameMusic::OnStart() {
    _targetVolume = kBattleVolume;
}

void GameMusic::OnUpdate() {
    engine::SoundSource* audio = _audio.Get();
    if (!audio) {
        return;
    }
    const float step = kFadePerSecond * GetWorld().DeltaTime();
    const float volume = audio->Volume();
    const float gap = _targetVolume - volume;
    // Landing within one step keeps the level from swinging around the target: with a 0.05 step,
    // 0.12 goes straight to 0.1, not to 0.07.
    if (std::abs(gap) <= step) {
        audio->SetVolume(_targetVolume);
    } else {
        audio->SetVolume(volume + (gap > 0.f ? step : -step));
    }
}

}  // namespace game
