#pragma once
// GameMusic: the music's level follows the battle. A victory lowers it to 0.1 so the fanfare and
// the cheering stand out; the next battle's start brings it back to 0.99. The level glides there
// at 0.5 per second (a full fade takes about 1.8 s) and lands exactly on the target.
//
// Subscribed to the model's player-win and start events while enabled. `OnStart` is both the
// start event's callback and the component's first-frame start: either way the music is back at
// its full level.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SoundSource;
}

namespace game {

class GameMusic : public engine::Component {
public:
    static constexpr float kVictoryVolume = 0.1f;
    static constexpr float kBattleVolume = 0.99f;
    static constexpr float kFadePerSecond = 0.5f;

    engine::Ref<engine::SoundSource> _audio;
    float _targetVolume = kBattleVolume;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void OnWin();
    void OnStart() override;
};

}  // namespace game
