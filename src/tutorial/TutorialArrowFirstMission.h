#pragma once
// TutorialArrowFirstMission: the arrow on the campaign map that points a new player at the first
// mission. It goes away for good (the first-mission and tutorial flags are stored) when any
// mission is pressed, or once the main camera has moved more than 10 units from where it was
// when the arrow started; it never shows once the tutorial is finished.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class TutorialArrowFirstMission : public engine::Component {
public:
    static constexpr float kMoveAway = 10.f;

    glm::vec3 _cameraStartPos{0.f};

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void SetActiveFalse();
};

}  // namespace game
