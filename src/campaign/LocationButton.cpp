/*
 * Sets up a map location from the registry's lock and completion state, and passes a press on to
 * the game model and the map. OnStart must save the picture and find the map before Init runs, and
 * OnPress later uses both.
 */
#include "campaign/LocationButton.h"

#include <string>

#include "campaign/LocationMissionRegistry.h"
#include "campaign/MapScreenController.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"

namespace game {

void LocationButton::OnStart() {
    if (engine::UiImage* image = _squareImage.Get()) {
        // Saved before Init, which may replace the sprite with the full star; a press still needs
        // the original picture.
        _imageMission = image->GetSprite();
    }
    _mapScreenController = MapScreenController::Instance;
    Init();
}

void LocationButton::Init() {
    _isLocked = LocationMissionRegistry::GetIsLocationLocked(_zoneIndex, _locationIndex);
    engine::Log(GetObject().Name() + " Button Init _zoneIndex = " + std::to_string(_zoneIndex) +
                ", _locationIndex = " + std::to_string(_locationIndex) +
                " isLocked = " + (_isLocked ? "True" : "False"));
    SetLocationLocked(_isLocked);
}

void LocationButton::SetLocationLocked(bool locked) {
    if (locked) {
        GetObject().SetActive(false);
        return;
    }
    if (LocationMissionRegistry::GetLocationInfo(_zoneIndex, _locationIndex).IsCompleted()) {
        if (engine::UiImage* image = _squareImage.Get()) {
            image->SetSprite(_starFull);
        }
    }
}

void LocationButton::OnPress() {
    // Checks the zone only, since a locked location has already switched its object off.
    if (LocationMissionRegistry::IsZoneLocked(_zoneIndex)) {
        return;
    }
    // The model gets the press and the picture even if the map is gone; only the circle and the
    // panel need the map.
    GameModel::OnPressMissionInvoke();
    GameModel::EnemyHouseSprite = _imageMission;
    MapScreenController* map = _mapScreenController.Get();
    if (!map) {
        return;
    }
    if (engine::Object* circle = map->SelectCircle.Get()) {
        circle->GetTransform().SetPosition(GetTransform().Position());
    }
    map->OnPressLocationButtonNewUI(_zoneIndex, _locationIndex, _imageMission);
}

}  // namespace game
