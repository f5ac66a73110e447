// The campaign map through the real Map scene, headless: stepping through the zones, the hints of
// locked zones, the once-only announcement of an opened zone, the location buttons and both
// mission panels, starting a mission into the Game scene, the first-mission arrow, the stored
// level outside the zones, the outro scenes, and the formation level kept through a campaign
// mission.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Castle.h"
#include "battle/Settings.h"
#include "campaign/LocationButton.h"
#include "campaign/LocationButtonNew.h"
#include "campaign/LocationObjectivesUIOnMap.h"
#include "campaign/LocationObjectivesUIOnMapNew.h"
#include "campaign/OutroScene.h"
#include "content/MenuScenes.h"
#include "content/Terrain.h"
#include "engine/core/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSystem.h"
#include "engine/ui/UiAnimator.h"
#include "scenery/SetEnemyHouseGameImage.h"
#include "services/NotificationWindow.h"

namespace {

using engine::Localization;
using game::GameModel;
using game::LocationMissionRegistry;
using game::MapScreenController;

// Drives the real campaign map headlessly and checks what a player would see: zones, hints,
// panels, the first-mission arrow and scene changes. Tests put progress into the prefs and the
// mission registry first, then load the map, because the checks describe the state the map opens
// with. From there taps and timed steps move the scene, and results are read from the map
// controller, the scene's objects and GameModel. GameModel also carries the chosen mission on into
// the Game scene. Table-driven tests reload the map for every row, with the row's name or numbers
// in the failure trace.
class MapScreenTest : public testsupport::GameSceneTest {
protected:
    // Marks locations 0 to count - 1 of the zone as won. A won location is worth one star, so
    // Complete(0, 5) gives zone 0 the five stars that open zone 1. It has to run before the map is
    // loaded for the map to open with these stars.
    void Complete(int zone, int count) {
        LocationMissionRegistry::Init();
        for (int i = 0; i < count; ++i) {
            LocationMissionRegistry::GetLocationInfo(zone, i).SetIsCompleted(true);
        }
    }
    // A new player's store, consent given.
    void FreshProgress() {
        // The wipe has to come before the consent is written, or it would take the consent with
        // it.
        Prefs().DeleteAll();
        Prefs().SetInt(game::PrivacyPolicy::kAgreedStartPolicy, 1);
    }
    // The Level of a player who never opened the map, as the formation battle left it.
    void StoredLevel(int level) { Prefs().SetInt("LEVEL", level); }
    // An empty reference counts as not showing; it is tested first so that it is never followed.
    bool Showing(const engine::Ref<engine::Object>& o) const { return o && o->ActiveInHierarchy(); }
    bool ButtonShows(int location) {
        return LocationButtonOf(location).GetObject().ActiveInHierarchy();
    }
    std::string ShownTitle() const { return MapScene().zoneName->Text(); }
    static const std::string& Title(int zone) {
        return LocationMissionRegistry::ZoneNames[static_cast<size_t>(zone)];
    }
    // The index is looked up in the zone whose picture is up, which lags behind the active zone
    // index for the first 0.1 s of a step. After a zone step, wait out the fade before tapping. An
    // index past the zone's buttons throws from at().
    void TapLocation(int location) {
        TapOn(ShownZone().locationButtons.at(static_cast<size_t>(location)));
    }
    // Taps the zone step button and waits out the fade.
    void StepZone(bool next) {
        TapOn(next ? MapScene().nextZoneButton : MapScene().previousZoneButton);
        // Half a second covers both the picture change at 0.1 s and the end of the fade, which is
        // gone by 0.4 s, so the next tap meets the new zone.
        StepSeconds(0.5);
    }
    // Steps with the next button until the zone shows.
    void GoToZone(int zone) {
        // The next button wraps from zone 3 to zone 0, so four steps are enough to pass every
        // zone. From zone 3 to zone 0 takes a single step.
        for (int i = 0; i < 4 && TheMap()._activeZoneIndex != zone; ++i) {
            StepZone(true);
        }
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with the
        // wrong zone showing.
        ASSERT_EQ(TheMap()._activeZoneIndex, zone);
    }
};

TEST_F(MapScreenTest, ZoneStepsWrapRoundBehindAShortFadeWithoutTouchingTheStoredLevel) {
    struct Case {
        int from;
        bool next;
        int to;
    } cases[] = {{0, true, 1}, {2, true, 3}, {3, true, 0}, {0, false, 3}, {2, false, 1}};
    // No stars are given here, so the steps also pass through locked zones. The rows include both
    // wraps, 3 to 0 going forward and 0 to 3 going back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
        StoredLevel(c.from);
        LoadMap();
        ASSERT_EQ(ShownTitle(), Title(c.from));
        TapOn(c.next ? MapScene().nextZoneButton : MapScene().previousZoneButton);
        // The index moves at once, the fade plays, the picture changes 0.1 s into it.
        EXPECT_EQ(TheMap()._activeZoneIndex, c.to);
        EXPECT_TRUE(Showing(MapScene().fade));
        EXPECT_TRUE(MapScene().fade->GetComponent<engine::UiAnimator>()->IsInState("FadeInBlack"));
        // The controller's index has already moved on while the picture is still the old one. Code
        // that needs the visible zone has to ask the shown zone, not the index.
        EXPECT_EQ(ShownZone().zone, c.from);
        StepSeconds(0.1);
        EXPECT_EQ(ShownZone().zone, c.to);
        EXPECT_EQ(ShownTitle(), Title(c.to));
        EXPECT_EQ(CountNamed("Zone Picture"), 1) << "the old zone's picture is gone";
        EXPECT_TRUE(Showing(MapScene().fade));
        // This makes 0.4 s since the tap, by which time the fade object has to be hidden again.
        StepSeconds(0.3);
        EXPECT_FALSE(Showing(MapScene().fade));
        // Browsing is not choosing: stepping from zone 0 to zone 1 leaves the level at 0.
        EXPECT_EQ(GameModel::Level(), c.from);
    }
}

TEST_F(MapScreenTest, ALockedZoneHidesItsButtonsAndSaysHowToOpenIt) {
    // The number is the full requirement. The row with three stars still expects "5" here, not the
    // 2 that are left to win.
    const std::string collect5 = Localization::Text("GET") + " 5 " +
                                 Localization::Text("MORE_STARS_IN") + " Northumbria " +
                                 Localization::Text("FIRST");
    // When the zone before is locked as well, the hint gives no number and only names that zone:
    // zone 2 points to The Levant, which is zone 1.
    const std::string moreInLevant =
        Localization::Text("GET_MORE_STARS_IN") + " The Levant " + Localization::Text("FIRST");
    struct Case {
        const char* name;
        int zone;
        int zone0Stars;
        std::string hint;  // empty: unlocked
    } cases[] = {
        {"the first zone is always open", 0, 0, ""},
        {"three stars of five", 1, 3, collect5},
        {"the zone before is locked itself", 2, 3, moreInLevant},
        {"five stars open the next zone", 1, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from wiped prefs, so the stars and the announcement mark are set again
        // after this call.
        FreshProgress();
        Complete(0, c.zone0Stars);
        // Seen already: the announcement would move the map on.
        LocationMissionRegistry::SetZoneUnlockedNotificationShowed(1);
        StoredLevel(c.zone);
        LoadMap();
        ASSERT_EQ(ShownZone().zone, c.zone);
        const bool locked = !c.hint.empty();
        // The hint, the buttons and the shade go together: a locked zone has the hint and the
        // shade but no buttons, an open one the reverse.
        EXPECT_EQ(Showing(MapScene().zoneLockedUI), locked);
        EXPECT_EQ(Showing(ShownZone().buttons), !locked);
        EXPECT_EQ(Showing(ShownZone().lockedShade), locked);
        if (locked) {
            EXPECT_EQ(MapScene().zoneLockedText->Text(), c.hint);
        }
        // The counter is about the shown zone alone. With five stars won in zone 0, zone 1 still
        // reads 0 over its own maximum.
        EXPECT_EQ(MapScene().stars->Text(),
                  std::to_string(c.zone == 0 ? c.zone0Stars : 0) + "/" +
                      std::to_string(LocationMissionRegistry::GetStarsMax(c.zone)));
    }
    // In English the whole requirement reads as a goal, never as stars still missing.
    EXPECT_EQ(collect5, "Collect 5 stars in Northumbria first");
    EXPECT_EQ(moreInLevant, "Collect more stars in The Levant first");
}

// The map is opened on zone 0 with just enough stars for zone 1. The announcement then takes the
// player along: both the shown zone and the level become 1 without a tap.
TEST_F(MapScreenTest, AnOpenedZoneIsAnnouncedOnceWithItsFanfare) {
    StoredLevel(0);
    Complete(0, 5);
    LoadMap();
    game::NotificationWindow& window = *MapScene().notification;
    ASSERT_TRUE(window.IsNotificationShowing());
    EXPECT_EQ(window._notificationText->Text(), Localization::Text("UNLOCKED_A") + " The Levant !");
    EXPECT_EQ(window._notificationText->Text(), "Unlocked The Levant !");
    EXPECT_TRUE(TheMap()._zoneUnlockedAudio->IsPlaying());
    EXPECT_EQ(ShownZone().zone, 1);
    EXPECT_EQ(GameModel::Level(), 1);
    // The mark is already set while the window is still open, so it does not depend on the OK
    // button being pressed.
    EXPECT_TRUE(LocationMissionRegistry::IsZoneUnlockedNotificationShowed(1));
    TapOn(MapScene().notificationOk);
    EXPECT_FALSE(window.IsNotificationShowing());

    // Back on zone 0 and in again: no second announcement.
    StoredLevel(0);
    // The five stars are still there on this second load; only the mark from the first one keeps
    // the window closed and the map on zone 0.
    LoadMap();
    EXPECT_FALSE(MapScene().notification->IsNotificationShowing());
    EXPECT_EQ(ShownZone().zone, 0);
}

TEST_F(MapScreenTest, FourStarsOrTheLastZoneAnnounceNothing) {
    // Four stars are one short of the five that open zone 1. Zone 3 is the last, so even seven
    // stars there have no next zone to announce.
    struct Case {
        int level;
        int zone;
        int stars;
    } cases[] = {{0, 0, 4}, {3, 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        FreshProgress();
        Complete(c.zone, c.stars);
        StoredLevel(c.level);
        LoadMap();
        EXPECT_FALSE(MapScene().notification->IsNotificationShowing());
        EXPECT_EQ(ShownZone().zone, c.level);
    }
}

TEST_F(MapScreenTest, LockedLocationsHideTheirButtonsAndWonOnesShowAStar) {
    StoredLevel(0);
    Complete(0, 1);  // 0_0 won: 0_1 and 0_2 need one star, 0_3 two
    LoadMap();
    EXPECT_TRUE(ButtonShows(0));
    EXPECT_TRUE(ButtonShows(1));
    EXPECT_TRUE(ButtonShows(2));
    // Location 3 asks for two stars and only one has been won.
    EXPECT_FALSE(ButtonShows(3));
    EXPECT_FALSE(ButtonShows(6));
    // Zone 0 uses the picture kind of button, LocationButton. The square kind in zone 2 is a
    // different component, LocationButtonNew, and this lookup would not find it there.
    const auto* won = LocationButtonOf(0).GetObject().GetComponent<game::LocationButton>();
    const auto* open = LocationButtonOf(1).GetObject().GetComponent<game::LocationButton>();
    EXPECT_EQ(won->_squareImage->GetSprite(), won->_starFull);
    EXPECT_NE(open->_squareImage->GetSprite(), open->_starFull);
    EXPECT_EQ(open->_squareImage->GetSprite(), open->_imageMission);
}

TEST_F(MapScreenTest, APictureButtonOpensTheMissionPanelWithTheLineSizedToFit) {
    // The rows sit on both sides of the size change: a line of 30 characters keeps size 57, one of
    // 31 drops to 48.
    struct Case {
        int zone;
        int location;
        const char* text;
        float size;
    } cases[] = {
        {0, 0, "Destroy the Obrisal Dynasty", 57.f},
        {1, 1, "Obliterate the Daequca Dynasty", 57.f},   // 30 characters
        {0, 1, "The Ukhousian Dynasty must fall", 48.f},  // 31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FreshProgress();
        Complete(0, 5);
        LocationMissionRegistry::SetZoneUnlockedNotificationShowed(1);
        // Cleared so that the comparison further down shows that this press set the picture, not
        // the row before.
        GameModel::EnemyHouseSprite.reset();
        StoredLevel(c.zone);
        LoadMap();
        engine::UiButton& button = LocationButtonOf(c.location);
        TapLocation(c.location);
        game::LocationObjectivesUIOnMapNew& panel = *MapScene().panelNew;
        EXPECT_TRUE(panel.GetObject().ActiveInHierarchy());
        // The panel holds two alternative contents, the mission and the request for more stars.
        // Exactly one of them is expected to be on.
        EXPECT_TRUE(panel._objectivesUI->ActiveSelf());
        EXPECT_FALSE(panel._needMoreStarsUI->ActiveSelf());
        EXPECT_EQ(MapScene().panelNewText->Text(), c.text);
        EXPECT_EQ(MapScene().panelNewText->FontSize(), c.size);
        EXPECT_TRUE(panel._UIAnimator->IsInState("ObjectivesUIAppear"));
        EXPECT_FALSE(MapScene().panel->GetObject().ActiveInHierarchy());
        // The picture goes to the panel and on to the battle; the circle marks the button.
        const auto* lb = button.GetObject().GetComponent<game::LocationButton>();
        EXPECT_EQ(panel._objectiveIcon->GetSprite(), lb->_imageMission);
        EXPECT_EQ(GameModel::EnemyHouseSprite, lb->_imageMission);
        EXPECT_EQ(TheMap().SelectCircle->GetTransform().Position(),
                  button.GetTransform().Position());
        EXPECT_EQ(TheMap()._activeLocation->UniquePrefsName(),
                  std::to_string(c.zone) + "_" + std::to_string(c.location));
        // Its close button takes it away.
        TapOn(MapScene().panelNewClose);
        // The panel is given 0.3 s to go away, so it is not checked in the same frame as the tap.
        StepSeconds(0.3);
        EXPECT_FALSE(panel.GetObject().ActiveInHierarchy());
    }
}

TEST_F(MapScreenTest, StartingAMissionWritesTheLocationAndLoadsTheBattleAfterTheFade) {
    StoredLevel(0);
    LoadMap();
    TapLocation(0);
    TapOn(MapScene().panelNewStart);
    // The mission is written to GameModel as soon as the start button is tapped, while the map is
    // still up. The battle scene loaded later finds it there.
    ASSERT_TRUE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationInfo->UniquePrefsName(), "0_0");
    EXPECT_EQ(GameModel::CurrentLocationIndex, 0);
    EXPECT_EQ(GameModel::Level(), 0);
    EXPECT_TRUE(Showing(MapScene().fade));
    EXPECT_TRUE(MapScene().fade->GetComponent<engine::UiAnimator>()->IsInState("FadeBlack"));
    // The map is still there after 0.9 s and the battle is up after 1.1 s, so the scene change
    // falls about one second after the tap. Other tests that start a mission wait at least 1.1 s
    // for this reason.
    StepSeconds(0.9);
    EXPECT_EQ(World().SceneName(), "Map");
    StepSeconds(0.2);
    EXPECT_EQ(World().SceneName(), "Game");
    ASSERT_TRUE(game::Manager::Instance);
    EXPECT_EQ(game::Manager::Instance->destroyCastle, true);
}

// The enemy's house in the mission's battle shows the picture of the location pressed on the
// map; a location of the square kind has none, so after one the house keeps its own picture, not
// the one pressed before in another zone.
TEST_F(MapScreenTest, TheEnemysHouseShowsThePressedLocationsPictureOrItsOwn) {
    Complete(0, 5);
    Complete(1, 5);
    for (int z = 1; z <= 2; ++z) {
        LocationMissionRegistry::SetZoneUnlockedNotificationShowed(z);
    }
    // Expects a single enemy house in the scene. With none it returns null, so the caller's
    // comparison fails instead of reading past an empty list.
    const auto houseSprite = [&] {
        const auto houses = World().FindObjectsOfType<game::SetEnemyHouseGameImage>();
        EXPECT_EQ(houses.size(), 1u);
        return houses.empty() ? nullptr : houses[0]->_spriteRenderer->GetSprite().get();
    };
    GameModel::EnemyHouseSprite.reset();
    StoredLevel(0);
    LoadMap();
    const auto* button = LocationButtonOf(0).GetObject().GetComponent<game::LocationButton>();
    ASSERT_TRUE(button && button->_imageMission);
    // Only the address is kept for the comparison, as the button belongs to the map scene, which
    // the battle replaces.
    const engine::Sprite* picture = button->_imageMission.get();
    TapLocation(0);
    TapOn(MapScene().panelNewStart);
    StepSeconds(1.3);
    ASSERT_EQ(World().SceneName(), "Game");
    EXPECT_EQ(houseSprite(), picture);

    // The picture from the first battle is deliberately not cleared here. The second mission has
    // to get rid of it by itself, or the house would show zone 0's picture.
    StoredLevel(2);
    LoadMap();
    ASSERT_EQ(ShownZone().zone, 2);
    TapLocation(0);
    // A square button opens the first panel, so its start button is the one to tap, not the one on
    // panelNew.
    TapOn(MapScene().panelStart);
    StepSeconds(1.3);
    ASSERT_EQ(World().SceneName(), "Game");
    EXPECT_EQ(houseSprite(), content::DefaultEnemyHouseSprite().get());
}

TEST_F(MapScreenTest, ASquareButtonOpensTheOtherPanelAndStartsThatZonesMission) {
    // Zone 2 opens with five stars of zone 1, which opens with five of zone 0.
    Complete(0, 5);
    Complete(1, 5);
    for (int z = 1; z <= 2; ++z) {
        LocationMissionRegistry::SetZoneUnlockedNotificationShowed(z);
    }
    StoredLevel(2);
    LoadMap();
    ASSERT_EQ(ShownZone().zone, 2);
    EXPECT_TRUE(ButtonShows(0));
    EXPECT_FALSE(ButtonShows(1));  // 2_1 needs a star of zone 2
    // The names cross over: the square LocationButtonNew opens LocationObjectivesUIOnMap, while
    // the picture button LocationButton opens LocationObjectivesUIOnMapNew. Keep this in mind when
    // changing either pair.
    auto* square = LocationButtonOf(0).GetObject().GetComponent<game::LocationButtonNew>();
    EXPECT_FALSE(square->_lockImage->ActiveSelf());
    EXPECT_TRUE(square->_stars->ActiveSelf());
    TapLocation(0);
    game::LocationObjectivesUIOnMap& panel = *MapScene().panel;
    EXPECT_TRUE(panel.GetObject().ActiveInHierarchy());
    EXPECT_TRUE(panel._objectivesUI->ActiveSelf());
    EXPECT_FALSE(MapScene().panelNew->GetObject().ActiveInHierarchy());
    // This panel gets one frame before its text is read, unlike the other one, whose text is
    // checked straight after the tap.
    Step();
    EXPECT_EQ(MapScene().panelText->Text(), "Destroy the Ledel Dynasty");
    TapOn(MapScene().panelStart);
    StepSeconds(1.1);
    EXPECT_EQ(World().SceneName(), "Game");
    EXPECT_EQ(GameModel::LocationInfo->UniquePrefsName(), "2_0");
    EXPECT_EQ(GameModel::Level(), 2);
}

TEST_F(MapScreenTest, TheNeedMoreStarsMessageShowsOnTheFirstPanelForEitherButtonKind) {
    StoredLevel(0);
    LoadMap();
    // Location 3 needs two stars and none are won, so its button is hidden and cannot be tapped.
    // The controller is called directly instead.
    TheMap().OnPressLocationButton(0, 3);
    game::LocationObjectivesUIOnMap& panel = *MapScene().panel;
    EXPECT_TRUE(panel.GetObject().ActiveInHierarchy());
    EXPECT_FALSE(panel._objectivesUI->ActiveSelf());
    EXPECT_TRUE(panel._needMoreStarsUI->ActiveSelf());
    TheMap().CloseObjectivesUI();
    StepSeconds(0.3);
    EXPECT_FALSE(panel.GetObject().ActiveInHierarchy());
    // This is the handler for the other button kind, yet the message still has to appear on the
    // first panel and panelNew has to stay closed.
    TheMap().OnPressLocationButtonNewUI(0, 4, nullptr);
    EXPECT_TRUE(panel._needMoreStarsUI->ActiveInHierarchy());
    EXPECT_FALSE(MapScene().panelNew->GetObject().ActiveInHierarchy());
}

TEST_F(MapScreenTest, ButtonsOfALockedZoneDoNothing) {
    StoredLevel(1);  // a fresh player's level: zone 1, locked
    LoadMap();
    ASSERT_FALSE(Showing(ShownZone().buttons));
    auto* button =
        ShownZone().locationButtons.at(0)->GetObject().GetComponent<game::LocationButton>();
    // Called on the component because the hidden button cannot be tapped. The press itself has to
    // be refused, not just kept out of reach.
    button->OnPress();
    EXPECT_FALSE(TheMap()._activeLocation);
    EXPECT_FALSE(MapScene().panelNew->GetObject().ActiveInHierarchy());
    TheMap().OnButtonStartMission();  // nothing chosen: no battle
    // Longer than the second or so a started mission takes to leave the map, so a battle begun by
    // mistake would show up here.
    StepSeconds(1.2);
    EXPECT_EQ(World().SceneName(), "Map");
}

TEST_F(MapScreenTest, TheFirstMissionArrowGoesForGoodOnAPressOrWhenTheViewMoves) {
    // The two view rows lie on either side of the limit: 9.5 leaves the arrow alone, 10.5 removes
    // it.
    struct Case {
        const char* name;
        float cameraMove;  // 0: press the first mission instead
        bool gone;
    } cases[] = {{"a mission pressed", 0.f, true},
                 {"the view moved 10.5", 10.5f, true},
                 {"the view moved 9.5", 9.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshProgress();
        StoredLevel(0);
        LoadMap();
        ASSERT_EQ(CountNamed("First Mission Arrow"), 1);
        if (c.cameraMove > 0.f) {
            engine::Camera::Main(World())->GetTransform().SetPosition({0.f, c.cameraMove, 0.f});
        } else {
            TapLocation(0);
        }
        Step(2);
        EXPECT_EQ(CountNamed("First Mission Arrow"), c.gone ? 0 : 1);
        // Both flags follow the arrow however it went, so moving the view also counts as the first
        // mission pressed.
        EXPECT_EQ(GameModel::TutorialFinished(), c.gone);
        EXPECT_EQ(GameModel::FirstMissionPressed(), c.gone);
        // Once gone, it does not come back.
        LoadMap();
        Step();
        // In the 9.5 row the arrow is expected again after the reload, since nothing has dismissed
        // it yet.
        EXPECT_EQ(CountNamed("First Mission Arrow"), c.gone ? 0 : 1);
    }
}

TEST_F(MapScreenTest, AStoredLevelOutsideTheZonesOpensTheNearestZone) {
    // The zones run from 0 to 3, so 25 and 40 both end at 3 and -4 ends at 0. Each row writes one
    // key only, which shows that the level and the campaign zone are both brought into range.
    struct Case {
        const char* name;
        const char* key;
        int value;
        int zone;
    } cases[] = {
        {"a formation level above the zones", "LEVEL", 25, 3},
        {"a damaged campaign zone below them", "CAMPAIGN_ZONE", -4, 0},
        {"a damaged campaign zone above them", "CAMPAIGN_ZONE", 40, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshProgress();
        Prefs().SetInt(c.key, c.value);
        for (int z = 1; z <= 3; ++z) {
            LocationMissionRegistry::SetZoneUnlockedNotificationShowed(z);
        }
        LoadMap();
        EXPECT_EQ(TheMap()._activeZoneIndex, c.zone);
        EXPECT_EQ(ShownZone().zone, c.zone);
        EXPECT_EQ(ShownTitle(), Title(c.zone));
    }
}

TEST_F(MapScreenTest, TheMapStartsInEnglishAtItsOwnSettingsAndReleasesUnusedAssets) {
    // What the sound device is told.
    struct Device : engine::AudioBackend {
        std::vector<bool> releases;
        void Update(const engine::AudioFrame& frame) override {
            releases.push_back(frame.releaseUnused);
        }
    } device;
    auto& sound = World().GetSystem<engine::SoundSystem>();
    // The sound system now points at a local object. It is detached again after the three frames,
    // before later steps could add to the list or use it once the test has ended.
    sound.SetBackend(&device);
    Localization::SetLanguage("DE");
    StoredLevel(0);
    // Taken before the load so that the rebuild can be counted: one load finds German set, the
    // second builds the scene again in English, which makes two.
    const uint64_t loads = World().SceneLoadCount();
    ASSERT_TRUE(World().LoadSceneNow(content::kMapScene));
    Step(3);
    sound.SetBackend(nullptr);
    EXPECT_EQ(Localization::CurrentLanguage(), "EN");
    // The first frame (and the one of the English rebuild) lets the battle's sound buffers go.
    EXPECT_EQ(device.releases, (std::vector<bool>{true, true, false}));
    // Built again in English.
    EXPECT_EQ(World().SceneLoadCount(), loads + 2);
    EXPECT_FLOAT_EQ(sound.ListenerVolume(), 0.5f);
    EXPECT_EQ(World().TargetFrameRate(), 60);
    EXPECT_EQ(World().TimeScale(), 1.f);
    EXPECT_EQ(World().GetSystem<engine::RenderSystem>().Quality().qualityLevel, 0);
    EXPECT_TRUE(GameModel::LoggedAppLaunch);
    EXPECT_FALSE(GameModel::FirstLaunch());
    const auto& events = game::AnalyticsIntegration::LoggedEvents();
    // Logged once even though the scene was built twice, so the rebuild must not count as another
    // first launch.
    EXPECT_EQ(std::count(events.begin(), events.end(), "First Launch!"), 1);
    EXPECT_GE(std::count(events.begin(), events.end(), "Loaded Map Screen"), 1);
    // Escape goes back to the menu.
    h.PressKey(engine::Key::Escape);
    Step();
    EXPECT_EQ(World().SceneName(), "MainMenu");
}

TEST_F(MapScreenTest, TheMenusCampaignButtonOpensTheMap) {
    ASSERT_TRUE(World().LoadSceneNow(content::kMainMenuScene));
    Step();
    TapOn(content::LastMenuScene().campaignButton);
    Step(2);
    EXPECT_EQ(World().SceneName(), "Map");
    EXPECT_TRUE(game::MapScreenController::Instance);
}

TEST_F(MapScreenTest, TheOutroPlaysItsTwoScenesAndEndsOnTheMenu) {
    ASSERT_TRUE(World().LoadSceneNow(content::kOutro0Scene));
    Step();
    engine::Ref<engine::Object> fade = content::LastOutro().fade;
    EXPECT_FALSE(Showing(fade));
    // Together with the next steps this brackets the times: the fade appears between 2.4 and 2.6
    // s, and the scene changes between 6.9 and 7.1 s after the first frame.
    StepSeconds(2.4);
    EXPECT_FALSE(Showing(fade));
    StepSeconds(0.2);
    EXPECT_TRUE(Showing(fade));
    StepSeconds(4.3);
    EXPECT_EQ(World().SceneName(), content::kOutro0Scene);
    StepSeconds(0.2);
    EXPECT_EQ(World().SceneName(), content::kOutro1Scene);
    // LastOutro now describes the second scene, whose next scene is the menu.
    EXPECT_EQ(content::LastOutro().outro->_nextSceneName, "MainMenu");
    StepSeconds(9.1);
    EXPECT_EQ(World().SceneName(), "MainMenu");
}

TEST_F(MapScreenTest, AnOutroWithoutAFadeStillMovesOn) {
    engine::Object& o = World().CreateObject("Outro");
    auto& outro = o.AddComponent<game::OutroScene>();
    // The fade is left unset on purpose. The scene change has to come within the same 7.1 s as in
    // the first outro scene.
    outro._nextSceneName = "MainMenu";
    StepSeconds(7.1);
    EXPECT_EQ(World().SceneName(), "MainMenu");
}

TEST_F(MapScreenTest, TheFullScreenMissionCardShowsTheChosenMission) {
    StoredLevel(0);
    LoadMap();
    TapLocation(0);
    TheMap().CreateObjectivesUI();
    ASSERT_EQ(CountNamed(content::kFullScreenObjectiveTemplate), 1);
    bool found = false;
    // The mission panel carries the same sentence, so the text alone proves nothing. The name and
    // a parent called "Shade" single out the card's own text, and the component and parent are
    // checked before they are used.
    for (const auto& obj : World().Objects()) {
        if (obj->Name() == "Mission Text" && obj->GetComponent<engine::UiText>() &&
            obj->GetComponent<engine::UiText>()->Text() == "Destroy the Obrisal Dynasty" &&
            obj->GetTransform().Parent() &&
            obj->GetTransform().Parent()->GetObject().Name() == "Shade") {
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// The formation battle at level 25, its settings' way to the map, a campaign mission won, and
// back through the menu to the formation battle: level 25 again.
TEST_F(MapScreenTest, AFormationLevelSurvivesACampaignMission) {
    Load(25);
    TapOn(Ui().settingsButtons.front());
    TapOn(Ui().settingsMapButton);
    Step(2);
    ASSERT_EQ(World().SceneName(), "Map");
    // First time on the map: the level is read as a zone, the nearest one.
    EXPECT_EQ(TheMap()._activeZoneIndex, 3);
    GoToZone(0);
    TapLocation(0);
    TapOn(MapScene().panelNewStart);
    StepSeconds(1.1);
    ASSERT_TRUE(game::Manager::Instance);
    // During a campaign mission Level() gives the zone, not the formation level, which is kept
    // apart and checked as FormationLevel() after the win.
    EXPECT_EQ(GameModel::Level(), 0);
    // The opponent's base falls.
    for (engine::Object* piece : World().FindAllWithTag(game::Castle::kEnemyCastleTag)) {
        for (game::Castle* c : piece->GetComponents<game::Castle>()) {
            c->lives = 0.f;
        }
    }
    // Leaves 5.6 s in all for the fallen base to be noticed, the battle to end and the map to
    // load.
    StepSeconds(1.5 + 4.1);
    ASSERT_EQ(World().SceneName(), "Map");
    EXPECT_TRUE(LocationMissionRegistry::GetLocationInfo(0, 0).IsCompleted());
    EXPECT_EQ(TheMap()._activeZoneIndex, 0) << "the map comes back to the zone fought in";
    EXPECT_EQ(GameModel::FormationLevel(), 25);

    TapOn(MapScene().menuButton);
    Step(2);
    ASSERT_EQ(World().SceneName(), "MainMenu");
    TapOn(content::LastMenuScene().formationButton);
    Step(3);  // through the colour screen, which forwards once a colour was chosen
    if (World().SceneName() == "CharacterCustomization") {
        TapOn(content::LastMenuScene().nextButton);
        Step(3);
    }
    ASSERT_EQ(World().SceneName(), "Game");
    ASSERT_TRUE(game::GameController::Instance);
    // Level() gives 25 again once the battle is entered through the formation button, after giving
    // 0 in the campaign.
    EXPECT_EQ(GameModel::Level(), 25);

    // And the map remembers its zone for the next visit.
    TapOn(Ui().settingsButtons.front());
    TapOn(Ui().settingsMapButton);
    Step(2);
    // On the first visit level 25 led to zone 3. Now the zone fought in is stored, and it wins
    // over the formation level.
    EXPECT_EQ(TheMap()._activeZoneIndex, 0);
}

}  // namespace
