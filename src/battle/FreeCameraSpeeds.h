#pragma once
// The free camera's speeds (CamController reads them under its own names). The settings menu sets
// them from the preferences store when it starts; they are 0 until then. They live here, beside
// the settings menu, because the camera controls build on the battle and not the other way.

#include "engine/core/WorldState.h"

namespace game {

struct FreeCameraSpeeds {
    // Units per second of the keys and of the on-screen camera buttons.
    float movespeed = 0.f;
    // Scroll wheel and pinch.
    float zoomSpeed = 0.f;
    // Degrees per second per unit of input.
    float mouseSensitivity = 0.f;
    // Pitch limit, degrees either side of level.
    float clampAngle = 0.f;

    static FreeCameraSpeeds& Live() { return engine::WorldState<FreeCameraSpeeds>::Live(); }
};

}  // namespace game
