#pragma once
// SniperModeController: the sniper rifle rig, with the same magazine and reload as the other rigs
// (a reload takes one second). A shot is a ray from the main camera through the middle of the
// screen, where the scope's crosshair sits: the first live unit or piece of ground along it stops
// the bullet, and an opponent of the player struck in the body dies at once. Own units stop the
// bullet unharmed; dead bodies and effects let it pass.

#include "modes/AimedModeController.h"

namespace game {

class SniperModeController : public AimedModeController {
public:
    static constexpr float kReloadRate = 1.f;
    static constexpr float kRange = 500.f;

    // The unit the last shot killed, if any.
    engine::Ref<engine::Object> _lastKill;

protected:
    float ReloadRate() const override { return kReloadRate; }
    void Fire() override;
    void PlayLaunchSound() override;
    void PlayDryFireSound() override;
    void PlayReloadSound() override;
};

}  // namespace game
