#include "modes/RocketModeController.h"

#include "audio/GameSounds.h"
#include "engine/core/World.h"

namespace game {

void RocketModeController::Fire() {
    if (engine::Object* from = _rocketPos.Get()) {
        const engine::Transform& t = from->GetTransform();
        GetWorld().Instantiate(_rocketTemplate, t.Position(), t.Rotation());
    }
}

void RocketModeController::PlayLaunchSound() {
    if (GameSounds* s = GameSounds::Instance.Get()) {
        s->PlayRocketLaunch();
    }
}

void RocketModeController::PlayDryFireSound() {
    if (GameSounds* s = GameSounds::Instance.Get()) {
        s->PlayDryFireSound();
    }
}

void RocketModeController::PlayReloadSound() {
    if (GameSounds* s = GameSounds::Instance.Get()) {
        s->PlayReload();
    }
}

}  // namespace game
