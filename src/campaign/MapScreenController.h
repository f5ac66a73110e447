#pragma once
// MapScreenController: the campaign map (the Map scene). It shows one zone at a time: the zone's
// template (a picture with a button per location), its title, the stars collected out of those
// it holds and, for a locked zone, the line that says how to open it. The next/previous buttons
// step through the four zones (wrapping round) behind a short fade; a location button opens its
// mission panel; the panel's start button hands the location to the castle battle and loads the
// Game scene behind a fade. Entering the map announces, once, a zone the player has just opened.
//
// The map works in the stored level, which holds the zone while the campaign is played (the
// formation battle's level is put aside meanwhile, GameModel::EnterCampaign). A stored value
// outside 0..3 opens the nearest zone.
//
// The device back key leads to the main menu. One per scene; published in `Instance` when it
// starts.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "engine/render/Sprite.h"
#include "model/LocationInfo.h"

namespace engine {
class Camera;
class SoundSource;
class Transform;
class UiAnimator;
class UiText;
}  // namespace engine

namespace game {

class LocationObjectivesUIOnMap;
class LocationObjectivesUIOnMapNew;
class NotificationWindow;
class PrivacyPolicy;

class MapScreenController : public engine::Component {
public:
    static constexpr int kLastZone = 3;
    static constexpr const char* kZoneTemplatePrefix = "MenuMap/ZonesNewUI/MapZone";
    static constexpr const char* kFadeInBlack = "FadeInBlack";
    static constexpr const char* kFadeBlack = "FadeBlack";
    static constexpr const char* kGameScene = "Game";
    static constexpr const char* kOutroScene = "Outro0";
    static constexpr const char* kColorScene = "CharacterCustomization";
    static constexpr const char* kMenuScene = "MainMenu";
    static constexpr const char* kFullScreenObjective = "FullScreenObjectiveUI";
    static constexpr float kZoneChangeAfter = 0.1f;
    static constexpr float kStopFadeAfter = 0.4f;
    static constexpr float kLoadGameAfter = 1.f;

    engine::Ref<LocationObjectivesUIOnMap> _locationObjectivesUIOnMap;
    engine::Ref<LocationObjectivesUIOnMapNew> _locationObjectivesUIOnMapNew;
    std::optional<LocationInfo> _activeLocation;
    engine::Ref<engine::UiText> _textCollectedStars;
    engine::Ref<engine::UiText> _textZoneName;
    engine::Ref<engine::UiAnimator> _fadeToBlack;
    engine::Ref<engine::Object> _activeZoneObject;
    int _activeZoneIndex = 0;
    inline static thread_local engine::Ref<MapScreenController>& Instance =
        engine::PerWorld<MapScreenController, engine::Ref<MapScreenController>>();
    engine::Ref<engine::Camera> _mapCamera;
    engine::Ref<engine::UiText> _textZoneLocked;
    engine::Ref<engine::Object> _zoneLockedUI;
    engine::Ref<NotificationWindow> _notificationWindow;
    engine::Ref<engine::SoundSource> _selectZoneAudio;
    engine::Ref<engine::SoundSource> _zoneUnlockedAudio;
    engine::Ref<PrivacyPolicy> _privacyPolicy;
    // The marker put on the pressed location button (held by its object, which owns the
    // transform).
    engine::Ref<engine::Object> SelectCircle;
    int _locationIndex = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // ---- bound to the map's controls ----
    void OnButtonNextZone();
    void OnButtonPreviousZone();
    void OnButtonStartMission();
    void OnButtonMainMenu();
    void CloseObjectivesUI();

    // ---- called by the location buttons ----
    void OnPressLocationButtonNewUI(int zone, int index, const engine::SpriteRef& missionImage);
    void OnPressLocationButton(int zone, int index);

    void LoadOutro();
    void LoadCharacterCustomization();
    void CreateObjectivesUI();

    void SetZone(int zoneIndex);
    // The hint a locked zone shows (empty for an unlocked one).
    static std::string ZoneLockedText(int zoneIndex);

    // ---- delayed calls by name ----
    void UpdateZone();
    void StopFade();
    void LoadGameScene();

    static void DescribeMethods(engine::MethodTable<MapScreenController> m);

private:
    void AnnounceUnlockedZone();
    void PlayFade(const char* state);
    void PlaySelectSound();

    std::optional<int> _qualityBefore;
};

}  // namespace game
