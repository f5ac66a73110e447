#pragma once
// AirstrikeModeController: the airstrike rig. Each shot drops five `_rocketTemplate` shells from
// `_rocketPos`, each moved by a fresh whole offset from -25 to 24 in x and in z, so they land
// spread over a 50 × 50 square under the launch point. A reload takes about 14 s. Its sounds are
// drawn at random from the sound board's launch, dry-fire and reload groups.

#include "modes/AimedModeController.h"

namespace game {

class AirstrikeModeController : public AimedModeController {
public:
    static constexpr float kReloadRate = 0.07f;
    static constexpr int kShellsPerShot = 5;
    // Offsets are drawn from kSpreadMin to kSpreadMax − 1.
    static constexpr int kSpreadMin = -25;
    static constexpr int kSpreadMax = 25;

protected:
    float ReloadRate() const override { return kReloadRate; }
    void Fire() override;
    void PlayLaunchSound() override;
    void PlayDryFireSound() override;
    void PlayReloadSound() override;
};

}  // namespace game
