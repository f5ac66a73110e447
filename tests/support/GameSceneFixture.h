#pragma once
// The Game scene for tests, in one of three ways:
//
// - Load(level): the real scene the program plays, loaded headless at that level with every piece
//   of content the program registers, and stepped until the formation grid is built.
// - LoadCastle(stem): the same scene as a campaign location's castle battle.
// - BuildUi(level, units): the scene's screen UI on its own, with only a main camera behind it
//   and a troop list of the test's choosing; the buttons that would reach the battle controller
//   are unbound.
//
// Either way the test gets the UI's parts through Ui(), and acts as a player does: taps on a
// button's centre, taps on a grid marker where the camera shows it, swipes. Each test starts on a
// fresh world and preferences store (WorldTest), with the process-wide battle state the scene
// reads at its start put back as a fresh process has it (no campaign location, no gold, the
// defence tactic, no advertising or analytics history, the free camera's speeds at 0, the on-screen
// controls' and the selection's modes off).

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "battle/FormationButton.h"
#include "battle/FormationButtonsVisuals.h"
#include "battle/FreeCameraSpeeds.h"
#include "battle/GameController.h"
#include "battle/GameUI.h"
#include "battle/Manager.h"
#include "campaign/LocationMissionRegistry.h"
#include "campaign/MapScreenController.h"
#include "content/AppSettingsFile.h"
#include "content/CastleScene.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "content/GameSceneUi.h"
#include "content/MapScenes.h"
#include "content/TroopData.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "model/GameModel.h"
#include "production/CharacterManager.h"
#include "production/ControlModes.h"
#include "production/TutorialCounts.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppSettings.h"
#include "services/AskForReviewUI.h"
#include "services/InterstitialIntegration.h"
#include "services/PrivacyPolicy.h"
#include "units/Character.h"

namespace testsupport {

// Seven kinds over the five tabs, unlocking from level 1 to 14: a troop list for BuildUi.
inline std::vector<content::UnitButtonInfo> SmallTroopList() {
    using content::UnitTab;
    return {
        {0, UnitTab::Melee, 1, "Swordsman"}, {1, UnitTab::Melee, 2, "Spearman"},
        {2, UnitTab::Pistol, 3, "Gunman"},   {3, UnitTab::Projectile, 5, "Archer"},
        {4, UnitTab::Rifle, 10, "Rifleman"}, {5, UnitTab::Misc, 12, "Giant"},
        {6, UnitTab::Misc, 14, "Wizard"},
    };
}

class GameSceneTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        static const bool registered = [] {
            content::RegisterAllContent();
            return true;
        }();
        (void)registered;
        game::GameModel::LocationInfo.reset();
        game::GameModel::CurrentLocationIndex = 0;
        game::Manager::gameOver = false;
        game::Manager::victory = false;
        game::Manager::enemiesKilled = 0;
        game::GameModel::Gold = 0;
        game::GameModel::PlayerTactic = game::TacticTypes::Defend;
        game::FreeCameraSpeeds::Live() = {};
        game::ControlModes::Live() = {};
        game::CharacterManager::selectionMode = false;
        game::TutorialCounts::Live() = {};
        game::InterstitialIntegration::ResetProcessState();
        game::AnalyticsIntegration::ClearLoggedEvents();
        game::AppSettings::SetCurrent(content::DefaultAppSettings());
        // A player who has given consent; the consent tests take it back.
        Prefs().SetInt(game::PrivacyPolicy::kAgreedStartPolicy, 1);
        game::AskForReviewUI::didLogLaunch = false;
    }

    // --- The real scene -------------------------------------------------------------------------

    // Loads the scene at this level and steps until the grid is built (0.3 s; the start cover
    // is still fading then: it takes content::kCoverFadeSeconds).
    void Load(int level) {
        game::GameModel::SetLevel(level);
        ASSERT_TRUE(World().LoadSceneNow(content::kGameScene));
        StepSeconds(0.3);
        ASSERT_TRUE(game::FormationButtonsVisuals::Instance);
    }

    // Chooses the campaign location as the map does (the location, its index inside its zone, the
    // zone as the level, the formation level put aside) and loads the real scene, a castle battle.
    // Steps one frame (the battle controller has started: the bases stand, the start panel begins
    // to fade) and, with `pastStart`, on past the fade.
    void LoadCastle(const std::string& stem, bool pastStart = true) {
        int zone = 0;
        int index = 0;
        const game::LocationInfo* l =
            game::LocationMissionRegistry::FindLocation(stem, &zone, &index);
        ASSERT_NE(l, nullptr) << stem;
        game::GameModel::LocationInfo = *l;
        game::GameModel::CurrentLocationIndex = index;
        game::GameModel::EnterCampaign();
        game::GameModel::SetLevel(zone);
        ASSERT_TRUE(World().LoadSceneNow(content::kGameScene));
        Step();
        ASSERT_TRUE(game::Manager::Instance);
        if (pastStart) {
            StepSeconds(1.0);
        }
    }
    const content::CastleSceneRefs& CastleScene() const { return content::LastCastleScene(); }

    // --- The campaign map -----------------------------------------------------------------------

    // Loads the Map scene with the stored level as it is and steps one frame: the map has
    // started, its zone template is built and its buttons start in the next frame (StepMap()).
    void LoadMap() {
        ASSERT_TRUE(World().LoadSceneNow(content::kMapScene));
        Step(2);
        ASSERT_TRUE(game::MapScreenController::Instance);
    }
    const content::MapSceneRefs& MapScene() const { return content::LastMapScene(); }
    game::MapScreenController& TheMap() { return *game::MapScreenController::Instance; }
    // The zone template the map shows now.
    const content::MapZoneRefs& ShownZone() const { return content::LastZone(); }
    engine::UiButton& LocationButtonOf(int location) {
        return *ShownZone().locationButtons.at(static_cast<size_t>(location));
    }
    game::Manager& TheManager() { return *game::Manager::Instance; }

    // What the latest load built; after a reload, the fresh scene's parts.
    const content::GameSceneRefs& Scene() const { return content::LastGameScene(); }
    game::GameController& TheController() { return *Scene().controller; }
    game::CharacterManager& Manager() { return *Scene().characterManager; }
    game::FormationButtonsVisuals& TheGrid() { return *Scene().grid; }

    // --- The UI on its own ----------------------------------------------------------------------

    // Builds a main camera and the UI at this level with these troops, and runs their starts
    // unless told not to.
    void BuildUi(int level = 1, std::vector<content::UnitButtonInfo> units = SmallTroopList(),
                 bool start = true) {
        game::GameModel::SetLevel(level);
        engine::World& w = World();
        camera = &w.CreateObject("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->AddComponent<engine::Camera>();
        content::GameSceneUiInputs in;
        in.mainCamera = camera;
        in.units = std::move(units);
        _builtUi = content::BuildGameSceneUi(w, in);
        _uiOnly = true;
        if (start) {
            Step();
        }
    }
    // The main camera BuildUi made.
    engine::Object* camera = nullptr;

    // --- Either way -----------------------------------------------------------------------------

    // The screen UI: the one BuildUi made, else the loaded scene's.
    const content::GameSceneUi& Ui() const { return _uiOnly ? _builtUi : Scene().ui; }
    game::GameUI& TheGameUI() const { return *Ui().gameUI; }
    engine::UiSystem& UiSystem() { return World().GetSystem<engine::UiSystem>(); }

    static engine::Rect RectOf(const engine::Object& o) {
        return o.GetComponent<engine::UiRect>()->ScreenRect();
    }
    static glm::vec2 CenterOf(const engine::Object& o) { return RectOf(o).Center(); }

    // A player's tap on the middle of a button that shows.
    void TapOn(const engine::Ref<engine::UiButton>& b) {
        ASSERT_TRUE(b) << "no such button";
        ASSERT_TRUE(b->GetObject().ActiveInHierarchy()) << b->GetObject().Name() << " is hidden";
        h.Tap(CenterOf(b->GetObject()));
    }
    void TapOn(const engine::Object& o) { h.Tap(CenterOf(o)); }

    // Finger down at `from`, moved `perFrame` pixels in each of `frames` frames, then lifted.
    void Swipe(glm::vec2 from, glm::vec2 perFrame, int frames) {
        h.Press(from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            h.Drag(from + perFrame * static_cast<float>(i));
            Step();
        }
        h.Release(from + perFrame * static_cast<float>(frames));
        Step();
    }

    // --- The formation grid ---------------------------------------------------------------------

    engine::Object* Marker(int column, int row) {
        for (const auto& b : TheGrid().Buttons) {
            engine::Object* o = b.Get();
            auto* f = o ? o->GetComponent<game::FormationButton>() : nullptr;
            if (f && f->_xIndex == column && f->_yIndex == row) {
                return o;
            }
        }
        return nullptr;
    }
    // The pixel where the main camera shows this point or object.
    glm::vec2 ScreenPointOf(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::Main(World())->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    glm::vec2 ScreenPointOf(const engine::Object& o) {
        return ScreenPointOf(o.GetTransform().Position());
    }
    // Where the camera shows the marker at this grid place.
    glm::vec2 MarkerPoint(int column, int row) {
        engine::Object* m = Marker(column, row);
        EXPECT_NE(m, nullptr) << "no marker " << column << ", " << row;
        return m ? ScreenPointOf(*m) : glm::vec2{};
    }
    // A tap where the camera shows the marker's middle.
    void TapMarker(int column, int row) {
        engine::Object* m = Marker(column, row);
        ASSERT_NE(m, nullptr) << column << ", " << row;
        h.Tap(ScreenPointOf(*m));
    }
    // An unused marker in view, 20 pixels clear of the screen's edges and not under the UI.
    engine::Object* FreeMarker() {
        const glm::vec2 screen = glm::vec2(World().ScreenSize());
        for (const auto& ref : TheGrid().Buttons) {
            engine::Object* m = ref.Get();
            if (!m || !m->ActiveInHierarchy()) {
                continue;
            }
            const glm::vec2 p = ScreenPointOf(*m);
            if (p.x > 20.f && p.y > 20.f && p.x < screen.x - 20.f && p.y < screen.y - 20.f &&
                !UiSystem().IsOverUi(p)) {
                return m;
            }
        }
        return nullptr;
    }
    void TapFreeMarker() {
        engine::Object* marker = FreeMarker();
        ASSERT_NE(marker, nullptr);
        h.Tap(ScreenPointOf(*marker));
    }

    // --- Troops and the battle ------------------------------------------------------------------

    // Opens the troop's tab and taps its unit button.
    void SelectTroop(int index) {
        const content::TroopEntry& t =
            content::GetTroopData().troops.at(static_cast<size_t>(index));
        TapOn(Ui().tabButtons[static_cast<size_t>(t.tab)]);
        TapOn(Ui().unitButtons.at(static_cast<size_t>(index)));
    }
    int TroopIndex(const std::string& kind) const {
        const auto& troops = content::GetTroopData().troops;
        for (size_t i = 0; i < troops.size(); ++i) {
            if (troops[i].kind == kind) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no troop " << kind;
        return -1;
    }
    int PriceOf(int index) const {
        return content::GetTroopData().troops.at(static_cast<size_t>(index)).price;
    }

    // Selects the troop and taps `count` free markers, front column first, middle rows first.
    void PlaceUnits(const std::string& kind, int count) {
        SelectTroop(TroopIndex(kind));
        int placed = 0;
        for (int column = 6; column >= -7 && placed < count; --column) {
            for (int row = 0; row >= -7 && placed < count; --row) {
                engine::Object* m = Marker(column, row);
                if (m && m->ActiveSelf()) {
                    TapMarker(column, row);
                    ++placed;
                }
            }
        }
    }
    void PressBattle() { TapOn(Ui().battleButton); }

    // Every live unit of the list dies in its next frame, as a drained one does.
    static void KillAll(const game::GameModel::ObjectList& list) {
        for (const auto& e : list) {
            if (engine::Object* o = e.Get()) {
                if (auto* c = o->GetComponent<game::Character>()) {
                    c->lives = 0.f;
                }
            }
        }
    }
    static bool InState(void (game::GameController::*state)()) {
        return game::GameController::Instance && game::GameController::Instance->_action == state;
    }
    static bool Shows(const engine::Ref<engine::Object>& panel) {
        return panel && panel->ActiveInHierarchy();
    }
    // The first object of the world with this name, active or not.
    engine::Object* Named(const std::string& name) {
        for (const auto& o : World().Objects()) {
            if (o->Name() == name && !o->IsDestroying()) {
                return o.get();
            }
        }
        return nullptr;
    }
    static int Live(const game::GameModel::ObjectList& list) {
        int n = 0;
        for (const auto& e : list) {
            n += e.IsAlive() ? 1 : 0;
        }
        return n;
    }

private:
    content::GameSceneUi _builtUi;
    bool _uiOnly = false;
};

}  // namespace testsupport
