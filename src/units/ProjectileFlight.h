#pragma once
// ProjectileFlight: makes a projectile fly by itself, for shells and rockets that no unit's
// launcher throws. When it starts it switches its rigid body's gravity off and sends it straight
// along its own forward axis at `_speed`; the sibling Arrow does the hitting.

#include "engine/core/Component.h"

namespace game {

class ProjectileFlight : public engine::Component {
public:
    float _speed = 100.f;

    void OnStart() override;
};

}  // namespace game
