#pragma once
// CamController: the free camera for keys, mouse and touch. For now only its shared speeds, which
// the battle's settings menu sets from the preferences store when it starts; the camera's own
// movement comes later. The speeds are 0 until a settings menu has started.

#include "engine/core/Component.h"

namespace game {

class CamController : public engine::Component {
public:
    // Units per second of the keys and the camera buttons.
    inline static float movespeed = 0.f;
    // Scroll wheel and pinch.
    inline static float zoomSpeed = 0.f;
    // Degrees per second per unit of input.
    inline static float mouseSensitivity = 0.f;
    // Pitch limit, degrees either side of level.
    inline static float clampAngle = 0.f;

    bool multiplayer = false;
    float rotationY = 0.f;
    float rotationX = 0.f;
};

}  // namespace game
