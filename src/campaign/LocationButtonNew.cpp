/*
 * Shows or hides a location button from the registry's lock state, read once at start, and
 * forwards presses to the map controller found at that time.
 */
#include "campaign/LocationButtonNew.h"

#include "campaign/LocationMissionRegistry.h"
#include "campaign/MapScreenController.h"

namespace game {

void LocationButtonNew::OnStart() {
    _mapScreenController = MapScreenController::Instance;
    Init();
}

void LocationButtonNew::Init() {
    _isLocked = LocationMissionRegistry::GetIsLocationLocked(_zoneIndex, _locationIndex);
    SetLocationLocked(_isLocked);
}

void LocationButtonNew::SetLocationLocked(bool locked) {
    // The lock picture goes off in both cases, since a locked location hides its whole object.
    if (engine::Object* lock = _lockImage.Get()) {
        lock->SetActive(false);
    }
    if (engine::Object* stars = _stars.Get()) {
        stars->SetActive(false);
    }
    if (locked) {
        GetObject().SetActive(false);
        return;
    }
    if (engine::Object* stars = _stars.Get()) {
        stars->SetActive(true);
    }
}

void LocationButtonNew::OnPress() {
    if (LocationMissionRegistry::IsZoneLocked(_zoneIndex)) {
        return;
    }
    // Without a map controller the press does nothing.
    if (MapScreenController* map = _mapScreenController.Get()) {
        map->OnPressLocationButton(_zoneIndex, _locationIndex);
    }
}

}  // namespace game
