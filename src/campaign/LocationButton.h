#pragma once
// LocationButton: a location on a zone template of the map, with its picture. When it starts it
// asks the catalogue whether its location is locked: a locked one switches its own object off (the
// template shows a grey marker beneath), a completed one shows the full star instead of its
// picture. A press (in an unlocked zone) tells the game model a mission was pressed, hands the
// picture on for the battle's enemy house, moves the map's selection circle here and opens the
// mission panel of the second kind through the map.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {
class UiImage;
}

namespace game {

class MapScreenController;

class LocationButton : public engine::Component {
public:
    engine::Ref<MapScreenController> _mapScreenController;
    int _locationIndex = 0;
    int _zoneIndex = 0;
    engine::Ref<engine::UiImage> _squareImage;
    engine::SpriteRef _imageMission;
    bool _isLocked = true;
    engine::SpriteRef _starFull;
    engine::SpriteRef _starEmpty;

    void OnStart() override;
    void Init();
    void SetLocationLocked(bool locked);
    void OnPress();
};

}  // namespace game
