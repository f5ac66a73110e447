#pragma once
// MoveCamera: when the player presses on the scene (the press ray from the main camera hits a
// collider), it hands the swipe camera the pan root: `inertia.refObject` := `_root`, and `_root`
// becomes the main camera's parent with the camera's local values kept as they are. From then on
// a pan moves the root with the camera under it. Enabled and disabled with Inertia by the battle
// controller; while disabled it does nothing.

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class Inertia;

class MoveCamera : public engine::Component {
public:
    engine::Ray ray;
    engine::RaycastHit hit;
    engine::Ref<Inertia> inertia;
    engine::Ref<engine::Object> _root;

    void OnUpdate() override;
};

}  // namespace game
