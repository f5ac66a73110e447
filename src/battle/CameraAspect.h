#pragma once
// CameraAspect: places the battle camera for the screen's shape when the scene starts — a wide
// screen (width / height above 1.5) gets the default placement, a squarer one a higher and farther
// one — and publishes the placement as `CameraStartPos`, which the special modes overwrite when
// they begin and restore the camera's height and depth from on their way back. The positions are
// local to the camera's parent (the pan root). Nothing per frame.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"

namespace engine {
class Camera;
}

namespace game {

class CameraAspect : public engine::Component {
public:
    static constexpr glm::vec3 kDefaultPos{-112.2f, -2.2f, -42.4f};
    static constexpr glm::vec3 kFarPos{-111.9f, 2.07f, -46.85f};
    // Above this width / height the default placement is used.
    static constexpr float kWideAspect = 1.5f;

    inline static thread_local glm::vec3& CameraStartPos =
        engine::PerWorld<CameraAspect, glm::vec3>();

    engine::Ref<engine::Camera> _camera;  // not used
    glm::vec3 _defaultPos{0.f};
    glm::vec3 _farPos{0.f};

    void OnStart() override;
};

}  // namespace game
