#pragma once
// MapZoneUI: on each zone template of the campaign map. Init hands the template's canvas the map
// camera and shows the location buttons only for an unlocked zone. `_lockedShade` (optional) is
// the grey veil the template lays over a locked zone's picture; it shows exactly when the
// buttons do not.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class UiCanvas;
}  // namespace engine

namespace game {

class MapZoneUI : public engine::Component {
public:
    engine::Ref<engine::UiCanvas> _canvas;
    engine::Ref<engine::Object> _buttons;
    engine::Ref<engine::Object> _lockedShade;

    void Init(engine::Camera* camera, bool isLocked);
};

}  // namespace game
