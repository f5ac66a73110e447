#pragma once
// LookAtCamera2D: turns its object about the vertical only, towards `_target` (the main camera,
// taken when it starts): it looks at the target and then drops the pitch and roll.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class LookAtCamera2D : public engine::Component {
public:
    engine::Ref<engine::Object> _target;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
