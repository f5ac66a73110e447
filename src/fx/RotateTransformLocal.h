#pragma once
// RotateTransformLocal: turns its object by `_rotation` degrees per second on each axis, about the
// world's axes (wind turbines, floating crystals).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class RotateTransformLocal : public engine::Component {
public:
    glm::vec3 _rotation{0.f};

    void OnUpdate() override;
};

}  // namespace game
