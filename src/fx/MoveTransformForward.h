#pragma once
// MoveTransformForward: holds a velocity set by SetSpeed for whoever reads it; it moves nothing.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class MoveTransformForward : public engine::Component {
public:
    glm::vec3 _direction{0.f};

    void SetSpeed(const glm::vec3& v) { _direction = v; }
};

}  // namespace game
