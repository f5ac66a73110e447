#pragma once
// The campaign's scenes and templates: the "Map" scene (header with the zone's title and stars,
// the zone steps, both mission panels, the locked-zone hint, the zone announcement, the fade),
// the four zone templates "MenuMap/ZonesNewUI/MapZone0" … "3" (each a region drawn as a map with
// a button per location along a road, a grey marker under every button for a location still
// locked, and a grey veil over a locked zone), the "FullScreenObjectiveUI" template and the
// outro scenes "Outro0" and "Outro1".
//
// Zones 0 and 1 use the location buttons with a picture (their panel shows the picture and the
// mission line); zones 2 and 3 the square buttons with a star (their panel shows the mission line
// and the star). The first-mission arrow points at the first location of zone 0.
//
// LastMapScene hands tests and screenshots what the latest build of the Map scene made, and
// LastZone what the latest zone template made.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {
class LocationObjectivesUIOnMap;
class LocationObjectivesUIOnMapNew;
class MapScreenController;
class NotificationWindow;
class OutroScene;
}  // namespace game

namespace content {

inline constexpr const char* kMapScene = "Map";
inline constexpr const char* kOutro0Scene = "Outro0";
inline constexpr const char* kOutro1Scene = "Outro1";
inline constexpr const char* kFullScreenObjectiveTemplate = "FullScreenObjectiveUI";

struct MapSceneRefs {
    engine::Ref<game::MapScreenController> controller;
    engine::Ref<engine::UiButton> nextZoneButton;
    engine::Ref<engine::UiButton> previousZoneButton;
    engine::Ref<engine::UiButton> menuButton;
    engine::Ref<engine::UiText> zoneName;
    engine::Ref<engine::UiText> stars;
    engine::Ref<engine::Object> zoneLockedUI;
    engine::Ref<engine::UiText> zoneLockedText;
    engine::Ref<engine::Object> fade;
    engine::Ref<game::NotificationWindow> notification;
    engine::Ref<engine::UiButton> notificationOk;
    // The first kind of panel (zones 2 and 3, and the need-more-stars message).
    engine::Ref<game::LocationObjectivesUIOnMap> panel;
    engine::Ref<engine::UiButton> panelStart;
    engine::Ref<engine::UiButton> panelClose;
    engine::Ref<engine::UiText> panelText;
    // The second kind (zones 0 and 1).
    engine::Ref<game::LocationObjectivesUIOnMapNew> panelNew;
    engine::Ref<engine::UiButton> panelNewStart;
    engine::Ref<engine::UiButton> panelNewClose;
    engine::Ref<engine::UiText> panelNewText;
    engine::Ref<engine::Object> selectCircle;
};

// What one zone template made.
struct MapZoneRefs {
    int zone = -1;
    engine::Ref<engine::Object> root;
    engine::Ref<engine::Object> buttons;
    engine::Ref<engine::Object> lockedShade;
    // In location order; each button's object is inactive while its location is locked.
    std::vector<engine::Ref<engine::UiButton>> locationButtons;
    engine::Ref<engine::Object> firstMissionArrow;
};

struct OutroRefs {
    engine::Ref<game::OutroScene> outro;
    engine::Ref<engine::Object> fade;
};

void RegisterMapScenes();
const MapSceneRefs& LastMapScene();
const MapZoneRefs& LastZone();
const OutroRefs& LastOutro();

}  // namespace content
