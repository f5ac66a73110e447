#pragma once
// HealingBuffController: the healing charge. The battle controller adds it to its own object when
// the player picks the healing mode and destroys it on the way back. The charge starts full and
// refills in about 3.3 s (the battle UI's meter shows it, the glow says it is ready). A quick tap
// (shorter than 0.2 s) on the field with a full charge drops a burst where the tap's ray from the
// main camera meets a collider within 100 units: every player unit within 10 of the burst (which
// floats 3.04 above the ground, so about 9.53 on the ground) gets RestoreHealth() and a small
// mark. The charge is spent even when the ray meets nothing.
//
// No burst from a tap in the top-right corner of the screen (x beyond 70 % and y beyond 80 %, where
// the hint and its back button sit), nor from a tap on any button or panel of the UI.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace game {

class HealingBuffController : public engine::Component {
public:
    static constexpr const char* kBurstTemplate = "Game/HealingBuff";
    static constexpr const char* kMarkTemplate = "Game/HealingBuffSmall";
    static constexpr float kChargeRate = 0.3f;
    static constexpr float kReady = 0.99f;
    static constexpr float kTapSeconds = 0.2f;
    static constexpr float kRayLength = 100.f;
    static constexpr float kBurstHeight = 3.04f;
    static constexpr float kRadius = 10.f;

    float _lastPressTime = 0.f;
    float _chargeProgress = 1.f;

    void OnStart() override;
    void OnUpdate() override;

    // True when a tap ending at this screen point may release a burst (outside the top-right
    // corner).
    static bool OutsideCorner(glm::vec2 point, glm::ivec2 screen);

private:
    void ReleaseBurst(glm::vec2 pointer);
};

}  // namespace game
