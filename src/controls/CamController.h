#pragma once
// CamController: the free camera for keys, mouse and touch. For now only its shared speeds, which
// the battle's settings menu sets from the preferences store when it starts; the camera's own
// movement comes later. The speeds are 0 until a settings menu has started.

#include "engine/core/Component.h"
#include "engine/core/WorldState.h"

namespace game {

class CamController : public engine::Component {
public:
    // Units per second of the keys and the camera buttons.
    inline static thread_local float& movespeed = engine::PerWorld<CamController, float, 0>();
    // Scroll wheel and pinch.
    inline static thread_local float& zoomSpeed = engine::PerWorld<CamController, float, 1>();
    // Degrees per second per unit of input.
    inline static thread_local float& mouseSensitivity =
        engine::PerWorld<CamController, float, 2>();
    // Pitch limit, degrees either side of level.
    inline static thread_local float& clampAngle = engine::PerWorld<CamController, float, 3>();

    bool multiplayer = false;
    float rotationY = 0.f;
    float rotationX = 0.f;
};

}  // namespace game
