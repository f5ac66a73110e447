/*
 * Removes the map arrow on whichever comes first: a mission press, delivered through a GameModel
 * subscription held while the component is enabled, or enough camera travel, measured on each
 * update against the position recorded at start. Both paths end in SetActiveFalse.
 */
#include "tutorial/TutorialArrowFirstMission.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"

namespace game {

namespace {

// Enabling and disabling both build their binding here, so the event handed to unsubscribe matches
// the one subscribed.
GameEvent PressedMission(TutorialArrowFirstMission& arrow) {
    return GameEvent::Bind(arrow, &TutorialArrowFirstMission::SetActiveFalse);
}

}  // namespace

void TutorialArrowFirstMission::OnEnable() {
    GameModel::SubscribeOnPressMission(PressedMission(*this));
}

void TutorialArrowFirstMission::OnDisable() {
    GameModel::UnsubscribeOnPressMission(PressedMission(*this));
}

void TutorialArrowFirstMission::OnStart() {
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        _cameraStartPos = camera->GetTransform().Position();
    }
    if (GameModel::TutorialFinished()) {
        SetActiveFalse();
    }
}

void TutorialArrowFirstMission::OnUpdate() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera && glm::distance(camera->GetTransform().Position(), _cameraStartPos) > kMoveAway) {
        SetActiveFalse();
    }
}

// Despite its name this destroys the whole object, after storing both flags.
void TutorialArrowFirstMission::SetActiveFalse() {
    GameModel::SetFirstMissionPressed(true);
    GameModel::SetTutorialFinished(true);
    GetWorld().Destroy(GetObject());
}

}  // namespace game
