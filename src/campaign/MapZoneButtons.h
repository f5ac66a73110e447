#pragma once
// MapZoneButtons: the holder of a zone template's location buttons, listing them in location
// order (for tests and for whoever needs to reach one). It has no behaviour.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class LocationButton;

class MapZoneButtons : public engine::Component {
public:
    std::vector<engine::Ref<LocationButton>> _locationButtons;
};

}  // namespace game
