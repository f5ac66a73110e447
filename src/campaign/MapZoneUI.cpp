/*
 * Sets up one zone template: passes the camera to its canvas, then shows either the buttons or the
 * shade according to the lock.
 */
#include "campaign/MapZoneUI.h"

#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"

namespace game {

void MapZoneUI::Init(engine::Camera* camera, bool isLocked) {
    if (engine::UiCanvas* canvas = _canvas.Get()) {
        canvas->SetCamera(camera);
    }
    if (engine::Object* buttons = _buttons.Get()) {
        buttons->SetActive(!isLocked);
    }
    if (engine::Object* shade = _lockedShade.Get()) {
        shade->SetActive(isLocked);
    }
}

}  // namespace game
