#pragma once
// HealthLookAt: keeps a health bar level with the world. `_target` is the main camera's object,
// taken when it starts; every frame the object's world rotation is reset to zero, so the bar never
// tilts or spins with the unit under it (a turn towards the camera before the reset would leave
// no trace, so none is made). In a world that draws nothing it switches itself off when it starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class HealthLookAt : public engine::Component {
public:
    engine::Ref<engine::Object> _target;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
