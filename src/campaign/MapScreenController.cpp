/*
 * Runs the campaign map on top of the registry's lock and star queries. OnStart prepares the
 * session and builds the stored zone through SetZone, which is also the way every later zone
 * change is drawn. The step buttons only move `_activeZoneIndex` and schedule UpdateZone, so for a
 * moment the index is ahead of the picture. A location press keeps a copy of the location and its
 * index; OnButtonStartMission passes both to GameModel and then schedules the load of the Game
 * scene.
 */
#include "campaign/MapScreenController.h"

#include <algorithm>

#include "campaign/LocationMissionRegistry.h"
#include "campaign/LocationObjectivesUIOnMap.h"
#include "campaign/LocationObjectivesUIOnMapNew.h"
#include "campaign/MapZoneUI.h"
#include "engine/core/Input.h"
#include "engine/core/Localization.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSystem.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"
#include "services/AnalyticsIntegration.h"
#include "services/NotificationWindow.h"
#include "services/PrivacyPolicy.h"

namespace game {

namespace {

constexpr float kMapVolume = 0.5f;
constexpr int kMapFrameRate = 60;
constexpr int kMapQualityLevel = 0;
// Where SetZone parks the select circle, far from the zone template, which is created at the
// origin.
const glm::vec3 kOutOfView{1000.f, 1000.f, 1000.f};
const glm::vec3 kObjectiveUiPlace{100.f, 100.f, 100.f};

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) {
        obj->SetActive(on);
    }
}

void Play(const engine::Ref<engine::SoundSource>& source) {
    if (engine::SoundSource* s = source.Get()) {
        s->Play();
    }
}

}  // namespace

void MapScreenController::OnStart() {
    engine::World& world = GetWorld();
    // The map's texts are composed in English; a player who left another language on gets the
    // map built again in English.
    const std::string previous = engine::Localization::CurrentLanguage();
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    // The language is already set when this reload is requested, so the next OnStart finds English
    // as the previous language and does not load again.
    if (previous != engine::Localization::kEnglish) {
        world.LoadScene(world.SceneName());
    }

    // After a battle the sound buffers of its units and effects are no longer needed.
    world.ReleaseUnusedAssets();

    AnalyticsIntegration::Init();
    Instance = this;

    world.GetSystem<engine::SoundSystem>().SetListenerVolume(kMapVolume);

    if (GameModel::FirstLaunch()) {
        AnalyticsIntegration::LogEvent("First Launch!");
        // Cleared as soon as the event is logged, so later visits to the map skip it.
        GameModel::SetFirstLaunch(false);
    }
    GameModel::LoggedAppLaunch = true;
    AnalyticsIntegration::LogEvent("Loaded Map Screen");

    world.SetTargetFrameRate(kMapFrameRate);
    // The map is flat: the lowest quality is enough here, and the battle gets its own back.
    engine::QualitySettings& quality = world.GetSystem<engine::RenderSystem>().Quality();
    // Must be read before the next line overwrites it; OnDestroy puts it back. It stays empty if
    // OnStart never ran, and then nothing is restored.
    _qualityBefore = quality.qualityLevel;
    quality.SetQualityLevel(kMapQualityLevel);
    world.SetTimeScale(1.f);

    // Has to come before SetZone and AnnounceUnlockedZone, which both query the catalogue.
    LocationMissionRegistry::Init();

    // The stored level serves the campaign from here on; the formation level waits aside.
    GameModel::EnterCampaign();
    // Read only after EnterCampaign, when the stored level holds the campaign's zone. A stored 7
    // opens zone 3, and -1 opens zone 0.
    _activeZoneIndex = std::clamp(GameModel::Level(), 0, kLastZone);
    SetZone(_activeZoneIndex);

    // Runs after the stored zone is shown, because it starts from `_activeZoneIndex` and may
    // replace that zone with the next one.
    AnnounceUnlockedZone();

    if (engine::UiAnimator* fade = _fadeToBlack.Get()) {
        fade->GetObject().SetActive(false);
    }
}

// Looks only at the zone directly after the open one, so the last zone has nothing to announce.
// For example, with zone 1 open and 5 stars collected in it, zone 2 is announced, marked as shown,
// stored as the level and displayed. On the next visit the mark makes this return early.
void MapScreenController::AnnounceUnlockedZone() {
    if (_activeZoneIndex >= kLastZone) {
        return;
    }
    const int next = _activeZoneIndex + 1;
    if (LocationMissionRegistry::IsZoneLocked(next) ||
        LocationMissionRegistry::IsZoneUnlockedNotificationShowed(next)) {
        return;
    }
    if (NotificationWindow* window = _notificationWindow.Get()) {
        window->ShowNotification(engine::Localization::Text("UNLOCKED_A") + " " +
                                 LocationMissionRegistry::ZoneNames[static_cast<size_t>(next)] +
                                 " !");
    }
    LocationMissionRegistry::SetZoneUnlockedNotificationShowed(next);
    // Stored here so that the map reopens in the new zone. Stepping with the next and previous
    // buttons does not store the level; starting a mission does.
    GameModel::SetLevel(next);
    SetZone(next);
    Play(_zoneUnlockedAudio);
}

void MapScreenController::OnUpdate() {
    if (GetWorld().GetInput().KeyPressedThisFrame(engine::Key::Escape)) {
        OnButtonMainMenu();
    }
}

void MapScreenController::OnDestroy() {
    if (_qualityBefore) {
        GetWorld().GetSystem<engine::RenderSystem>().Quality().SetQualityLevel(*_qualityBefore);
    }
    // Another controller may have put itself in `Instance` since this one started, and its entry
    // must survive.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

// Replaces the shown zone: destroys the old template, creates the new one by name (index 2 gives
// "MenuMap/ZonesNewUI/MapZone2") and refreshes the star count, title and lock hint. The index is
// clamped first because the registry does not check it and ZoneNames is indexed with it directly.
void MapScreenController::SetZone(int zoneIndex) {
    zoneIndex = std::clamp(zoneIndex, 0, kLastZone);
    engine::World& world = GetWorld();
    if (engine::Object* old = _activeZoneObject.Get()) {
        world.Destroy(*old);
    }
    const bool isLocked = LocationMissionRegistry::IsZoneLocked(zoneIndex);
    _activeZoneIndex = zoneIndex;
    if (engine::Object* circle = SelectCircle.Get()) {
        circle->GetTransform().SetPosition(kOutOfView);
    }

    // Reset before creating the new zone, so if the template cannot be created no reference to the
    // destroyed one remains.
    _activeZoneObject.Reset();
    if (engine::Object* zone =
            world.Instantiate(kZoneTemplatePrefix + std::to_string(zoneIndex), glm::vec3(0.f))) {
        _activeZoneObject = zone;
        if (auto* ui = zone->GetComponent<MapZoneUI>()) {
            ui->Init(_mapCamera.Get(), isLocked);
        }
    }

    const int stars = LocationMissionRegistry::GetStarsCount(zoneIndex);
    engine::Log("starsCollected = " + std::to_string(stars));
    if (engine::UiText* text = _textCollectedStars.Get()) {
        text->SetText(std::to_string(stars) + "/" +
                      std::to_string(LocationMissionRegistry::GetStarsMax(zoneIndex)));
    }
    if (engine::UiText* text = _textZoneName.Get()) {
        text->SetText(LocationMissionRegistry::ZoneNames[static_cast<size_t>(zoneIndex)]);
    }
    if (LocationObjectivesUIOnMap* panel = _locationObjectivesUIOnMap.Get()) {
        panel->CloseObjectives();
    }
    // Hidden first in every case, so that going from a locked zone to an open one removes the old
    // hint.
    Show(_zoneLockedUI, false);
    if (isLocked) {
        Show(_zoneLockedUI, true);
        if (engine::UiText* text = _textZoneLocked.Get()) {
            text->SetText(ZoneLockedText(zoneIndex));
        }
    }
}

// Builds the hint from the lock state of this zone and of the one before it. If the previous zone
// is locked too, its stars cannot be earned yet, so the text names that zone without a number.
// Otherwise it gives the count the registry reports as needed, where 1 selects "MORE_STAR_IN" and
// 2 selects "MORE_STARS_IN".
std::string MapScreenController::ZoneLockedText(int zoneIndex) {
    // The range tests come first so that the registry is never asked about an index outside the
    // catalogue; zone 0 has no previous zone to name.
    if (zoneIndex <= 0 || zoneIndex > kLastZone ||
        !LocationMissionRegistry::IsZoneLocked(zoneIndex)) {
        return {};
    }
    using engine::Localization;
    const std::string& previous =
        LocationMissionRegistry::ZoneNames[static_cast<size_t>(zoneIndex - 1)];
    if (LocationMissionRegistry::IsZoneLocked(zoneIndex - 1)) {
        return Localization::Text("GET_MORE_STARS_IN") + " " + previous + " " +
               Localization::Text("FIRST");
    }
    const int needed = LocationMissionRegistry::GetNeededStarsToUnlockZone(zoneIndex);
    return Localization::Text("GET") + " " + std::to_string(needed) + " " +
           Localization::Text(needed == 1 ? "MORE_STAR_IN" : "MORE_STARS_IN") + " " + previous +
           " " + Localization::Text("FIRST");
}

// Moves the index at once (0 to 1, 3 back to 0), while the picture changes 0.1 s later under the
// fade, which is taken away at 0.4 s. UpdateZone reads the index when it runs, so two quick
// presses from zone 0 end on zone 2.
void MapScreenController::OnButtonNextZone() {
    _activeZoneIndex = _activeZoneIndex >= kLastZone ? 0 : _activeZoneIndex + 1;
    PlayFade(kFadeInBlack);
    Invoke("UpdateZone", kZoneChangeAfter);
    Invoke("StopFade", kStopFadeAfter);
    PlaySelectSound();
}

void MapScreenController::OnButtonPreviousZone() {
    // Wraps the other way: zone 0 goes to zone 3, and zone 2 goes to zone 1.
    _activeZoneIndex = _activeZoneIndex <= 0 ? kLastZone : _activeZoneIndex - 1;
    PlayFade(kFadeInBlack);
    Invoke("UpdateZone", kZoneChangeAfter);
    Invoke("StopFade", kStopFadeAfter);
    PlaySelectSound();
}

void MapScreenController::UpdateZone() {
    SetZone(_activeZoneIndex);
}

void MapScreenController::StopFade() {
    if (engine::UiAnimator* fade = _fadeToBlack.Get()) {
        fade->GetObject().SetActive(false);
    }
}

void MapScreenController::PlayFade(const char* state) {
    if (engine::UiAnimator* fade = _fadeToBlack.Get()) {
        // OnStart and StopFade leave this object inactive, so it must be switched on before a
        // state is played.
        fade->GetObject().SetActive(true);
        fade->Play(state);
    }
}

void MapScreenController::PlaySelectSound() {
    Play(_selectZoneAudio);
}

// Sends a locked location to the first kind's panel, because the second kind's need-more-stars
// call does nothing. An open location goes to the second panel together with its picture, and the
// policy banner is closed.
void MapScreenController::OnPressLocationButtonNewUI(int zone, int index,
                                                     const engine::SpriteRef& missionImage) {
    const bool locked = LocationMissionRegistry::GetIsLocationLocked(zone, index);
    // Assigning to the optional copies the registry's entry. The panels are given this copy, which
    // the next press overwrites.
    _activeLocation = LocationMissionRegistry::GetLocationInfo(zone, index);
    _locationIndex = index;
    if (locked) {
        if (LocationObjectivesUIOnMap* panel = _locationObjectivesUIOnMap.Get()) {
            panel->SetNeedMoreStars(&*_activeLocation, _activeZoneIndex);
        }
    } else {
        if (LocationObjectivesUIOnMapNew* panel = _locationObjectivesUIOnMapNew.Get()) {
            panel->SetObjectives(*_activeLocation, 0, missionImage);
        }
        if (PrivacyPolicy* policy = _privacyPolicy.Get()) {
            policy->ClosePolicyBannerGUI();
        }
    }
    PlaySelectSound();
}

// Takes the same steps as the handler above, but one panel receives both outcomes and no picture
// is passed.
void MapScreenController::OnPressLocationButton(int zone, int index) {
    // This kind of location has no picture: the enemy's house keeps its own, not the one of a
    // mission pressed earlier in another zone.
    GameModel::EnemyHouseSprite.reset();
    const bool locked = LocationMissionRegistry::GetIsLocationLocked(zone, index);
    _activeLocation = LocationMissionRegistry::GetLocationInfo(zone, index);
    _locationIndex = index;
    if (LocationObjectivesUIOnMap* panel = _locationObjectivesUIOnMap.Get()) {
        if (locked) {
            panel->SetNeedMoreStars(&*_activeLocation, _activeZoneIndex);
        } else {
            panel->SetObjectives(&*_activeLocation);
        }
    }
    // Kept outside the panel test, so the banner closes for an open location even when no panel is
    // set.
    if (!locked) {
        if (PrivacyPolicy* policy = _privacyPolicy.Get()) {
            policy->ClosePolicyBannerGUI();
        }
    }
    PlaySelectSound();
}

void MapScreenController::CloseObjectivesUI() {
    if (LocationObjectivesUIOnMap* panel = _locationObjectivesUIOnMap.Get()) {
        panel->CloseObjectives();
    }
}

void MapScreenController::OnButtonStartMission() {
    // Nothing chosen yet: a start button cannot be reached without a location, but a stray call
    // must not start the battle of a default location.
    if (!_activeLocation) {
        return;
    }
    // The location, zone and index are handed over now, while the Game scene loads 1 second later
    // behind the fade, so they are in place before the battle is built.
    GameModel::LocationInfo = _activeLocation;
    GameModel::SetLevel(_activeZoneIndex);
    GameModel::CurrentLocationIndex = _locationIndex;
    engine::Log("MapScreenController OnButtonStartMission");
    PlayFade(kFadeBlack);
    PlaySelectSound();
    Invoke("LoadGameScene", kLoadGameAfter);
}

void MapScreenController::OnButtonMainMenu() {
    // Loads at once, without a fade; the Escape key in OnUpdate takes this same path.
    GetWorld().LoadScene(kMenuScene);
}

void MapScreenController::LoadGameScene() {
    GetWorld().LoadScene(kGameScene);
}

void MapScreenController::LoadOutro() {
    GetWorld().LoadScene(kOutroScene);
}

void MapScreenController::LoadCharacterCustomization() {
    GetWorld().LoadScene(kColorScene);
}

void MapScreenController::CreateObjectivesUI() {
    GetWorld().Instantiate(kFullScreenObjective, kObjectiveUiPlace);
}

// Invoke finds its target by text, so each name passed to it in this class must be listed here
// with exactly the same spelling.
void MapScreenController::DescribeMethods(engine::MethodTable<MapScreenController> m) {
    m.Add("UpdateZone", &MapScreenController::UpdateZone);
    m.Add("StopFade", &MapScreenController::StopFade);
    m.Add("LoadGameScene", &MapScreenController::LoadGameScene);
}

}  // namespace game
