#pragma once
// Inertia: the swipe camera of a battle. The player pans the view along world x by dragging one
// finger; a released swipe coasts and slows down. The pan moves `refObject` (the camera, or the
// pan root once MoveCamera re-attached it) and never takes the view past the x of `_minXPos`
// (home end) and `_maxXPos` (opponent end). The "view" is the object carrying this component.
//
// Speeds are in screen pixels per frame; one pixel of finger movement moves the view 0.1 units,
// the field following the finger. The left tenth and the top 15 % of the screen never start or
// continue a pan (buttons live there). Disabling the component (pause) freezes its speeds;
// enabling it again continues from them. One per scene; published in `Instance` at start.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace game {

class Inertia : public engine::Component {
public:
    inline static thread_local engine::Ref<Inertia>& Instance =
        engine::PerWorld<Inertia, engine::Ref<Inertia>>();

    glm::vec3 speed{0.f};
    glm::vec3 avgSpeed{0.f};
    bool dragging = false;
    glm::vec3 targetSpeedX{0.f};  // not used
    float rotationSpeed = 0.f;    // not used
    float lerpSpeed = 0.f;        // not used
    engine::Touch theTouch;
    engine::Ref<engine::Object> refObject;
    engine::Ref<engine::Object> _minXPos;
    engine::Ref<engine::Object> _maxXPos;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The view is within 7 units of the high bound.
    bool CameraNearEnemyCastle() const;
    // The view is within 10 units of the low bound.
    bool CameraNearPlayerCastle() const;

private:
    float ViewX() const;
    float MinX() const;
    float MaxX() const;
    bool PointerInPanZone() const;
};

}  // namespace game
