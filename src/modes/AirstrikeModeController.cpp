#include "modes/AirstrikeModeController.h"

#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

namespace {

void PlayFrom(engine::Ref<SoundsGroup> GameSounds::*group) {
    if (GameSounds* s = GameSounds::Instance.Get()) {
        if (SoundsGroup* g = (s->*group).Get()) {
            g->PlayRandomSound();
        }
    }
}

}  // namespace

void AirstrikeModeController::Fire() {
    engine::Object* from = _rocketPos.Get();
    if (!from) {
        return;
    }
    const glm::vec3 p = from->GetTransform().Position();
    const glm::quat r = from->GetTransform().Rotation();
    for (int i = 0; i < kShellsPerShot; ++i) {
        const auto a = static_cast<float>(engine::Random::Range(kSpreadMin, kSpreadMax));
        const auto b = static_cast<float>(engine::Random::Range(kSpreadMin, kSpreadMax));
        GetWorld().Instantiate(_rocketTemplate, {p.x + a, p.y, p.z + b}, r);
    }
}

void AirstrikeModeController::PlayLaunchSound() {
    PlayFrom(&GameSounds::_rocketLaunch);
}

void AirstrikeModeController::PlayDryFireSound() {
    PlayFrom(&GameSounds::_dryFire);
}

void AirstrikeModeController::PlayReloadSound() {
    PlayFrom(&GameSounds::_reload);
}

}  // namespace game
