#pragma once
// RocketModeController: the rocket launcher rig. Each shot launches one `_rocketTemplate` from
// `_rocketPos` along its direction; the projectile flies and explodes by itself. A reload takes
// half a second. Sounds through the battle's sound board (launch, dry fire, reload).

#include "modes/AimedModeController.h"

namespace game {

class RocketModeController : public AimedModeController {
public:
    static constexpr float kReloadRate = 2.f;

protected:
    float ReloadRate() const override { return kReloadRate; }
    void Fire() override;
    void PlayLaunchSound() override;
    void PlayDryFireSound() override;
    void PlayReloadSound() override;
};

}  // namespace game
