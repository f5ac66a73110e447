#pragma once
// LateRotate: after the frame's updates, turns its object by `_rotation` degrees about its own
// axes, the same step every frame whatever the frame time (on top of what the animation posed).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class LateRotate : public engine::Component {
public:
    glm::vec3 _rotation{0.f};

    void OnLateUpdate() override;
};

}  // namespace game
