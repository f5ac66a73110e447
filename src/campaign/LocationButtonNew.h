#pragma once
// LocationButtonNew: the other kind of location button, with a lock picture and a star display.
// When it starts it hides both; a locked location switches its own object off, an unlocked one
// shows its stars. A press (in an unlocked zone) opens the mission panel of the first kind
// through the map.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class UiImage;
}

namespace game {

class MapScreenController;

class LocationButtonNew : public engine::Component {
public:
    engine::Ref<MapScreenController> _mapScreenController;
    int _locationIndex = 0;
    int _zoneIndex = 0;
    engine::Ref<engine::UiImage> _squareImage;
    engine::Ref<engine::Object> _lockImage;
    engine::Ref<engine::Object> _stars;
    bool _isLocked = true;
    engine::SpriteRef _starFull;
    engine::SpriteRef _starEmpty;
    std::vector<engine::Ref<engine::UiImage>> _missionStars;

    void OnStart() override;
    void Init();
    void SetLocationLocked(bool locked);
    void OnPress();
};

}  // namespace game
