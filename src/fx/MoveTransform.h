#pragma once
// MoveTransform: moves its object by `_direction` units per second, along its own axes or the
// world's (`_space`). SetSpeed changes the velocity.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class MoveTransform : public engine::Component {
public:
    glm::vec3 _direction{0.f};
    engine::Space _space = engine::Space::Self;

    void SetSpeed(const glm::vec3& v) { _direction = v; }
    void OnUpdate() override;
};

}  // namespace game
