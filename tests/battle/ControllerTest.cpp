// The formation battle controller in the real Game scene, driven through its buttons and grid:
// start-up, the battle button with and without units, the armies and the fight order, the
// once-per-second evaluation, victory, defeat, pause and restart.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/GameUI.h"
#include "battle/Inertia.h"
#include "battle/MoveCamera.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "services/NotificationUI.h"

namespace {

using game::GameController;
using game::GameModel;
using game::TacticTypes;

class Controller : public testsupport::GameSceneTest {
protected:
    // A small army on the grid, then the battle button; returns the game time of the press.
    double StartBattle(int level, int units = 3) {
        Load(level);
        PlaceUnits("MeleeA", units);
        PressBattle();
        return World().Time();
    }
    // Steps until the game time is `seconds` after `from`.
    void StepUntil(double from, double seconds) {
        while (World().Time() < from + seconds - 1e-9) {
            Step();
        }
    }
};

TEST_F(Controller, StartLogsAppStartOncePerProcessAndEntersFormationSetup) {
    GameController::_loggedAppStart = false;
    game::AnalyticsIntegration::_inited = false;
    Load(4);
    using Events = std::vector<std::string>;
    EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents(),
              (Events{"Start App", "Start Level", "Started App"}));
    EXPECT_TRUE(InState(&GameController::ActionSetupFormation));
    EXPECT_EQ(World().TimeScale(), 1.f);
    EXPECT_EQ(World().GetSystem<engine::RenderSystem>().Screen().sleepTimeout,
              engine::ScreenSettings::kNeverSleep);
    GameModel::ResetGold();
    const int startGold = GameModel::Gold;
    EXPECT_EQ(Ui().gameUI->_goldText->Text(),
              std::to_string(startGold * GameModel::GoldFakeMultiplier));

    game::AnalyticsIntegration::ClearLoggedEvents();
    Load(4);
    EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents(), (Events{"Start Level"}));
}

TEST_F(Controller, BattleWithNoUnitsAsksForUnitsAndKeepsTheFormation) {
    Load(3);
    engine::LogCapture log;
    PressBattle();
    EXPECT_TRUE(log.Contains("SHOW NOTIFICATION  |First add some units!"));
    game::NotificationUI& window = *Ui().notification;
    EXPECT_TRUE(window.IsUIActive());
    EXPECT_EQ(window._text->Text(), "First add some units!");
    EXPECT_EQ(World().TimeScale(), 0.f);
    EXPECT_TRUE(InState(&GameController::ActionSetupFormation));
    EXPECT_EQ(Named("EnemyArmyLevel3"), nullptr);

    TapOn(Ui().notificationOkButton);
    EXPECT_EQ(World().TimeScale(), 1.f);
    PlaceUnits("MeleeA", 1);
    PressBattle();
    EXPECT_TRUE(InState(&GameController::ActionGame));
}

TEST_F(Controller, BattleButtonBringsTheLevelsArmiesAndTheFightOrderFollows) {
    const double pressed = StartBattle(5);
    EXPECT_NE(Named("EnemyArmyLevel5"), nullptr);
    EXPECT_NE(Named("AllyArmy0"), nullptr);  // up to level 6 always the first
    EXPECT_FALSE(TheGrid().GetObject().ActiveSelf());
    EXPECT_TRUE(Shows(TheGameUI()._battleUI));
    EXPECT_TRUE(Scene().inertia->Enabled());
    EXPECT_TRUE(TheController()._moveCamera->Enabled());
    EXPECT_TRUE(game::InterstitialIntegration::BannerVisible());

    StepUntil(pressed, 0.2);
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Defend);
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Defend);
    EXPECT_GT(Live(GameModel::PlayerTargets), 0);  // the spawn points have filled in
    StepUntil(pressed, 0.25);
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Attack);
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Attack);
}

TEST_F(Controller, BattleIsEvaluatedOncePerSecond) {
    const double pressed = StartBattle(2);
    StepUntil(pressed, 0.3);
    KillAll(GameModel::PlayerTargets);
    Step();
    ASSERT_TRUE(GameModel::PlayerTargets.empty());

    StepUntil(pressed, 0.98);
    EXPECT_TRUE(InState(&GameController::ActionGame));
    EXPECT_FALSE(TheController().Game1SecPassed());
    StepUntil(pressed, 1.05);
    EXPECT_TRUE(TheController().Game1SecPassed());
    EXPECT_TRUE(InState(&GameController::ActionGameWin));
}

// How a battle ends: the opponent's side or the player's army wiped out. The result waits for
// the next evaluation, its panel shows two seconds later, and the scene reloads after the
// result's own delay at the level the result left.
struct EndCase {
    const char* name;
    int level;
    int units;
    bool playerWiped;
    void (GameController::*state)();
    engine::Ref<engine::Object> game::GameUI::*panel;
    double reloadAfter;
    int levelAfter;
    const char* event;  // the last analytics event, for a victory
};

class ControllerEnd : public Controller, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ControllerEnd, ShowsItsPanelAfterTwoSecondsAndReloadsAtTheLevelItLeft) {
    const EndCase c = GetParam();
    StartBattle(c.level, c.units);
    StepSeconds(0.3);
    KillAll(c.playerWiped ? GameModel::PlayerTroops : GameModel::PlayerTargets);
    while (!InState(c.state)) {
        ASSERT_TRUE(InState(&GameController::ActionGame));
        Step();
    }
    const double ended = World().Time();
    EXPECT_EQ(GameModel::Level(), c.levelAfter);
    if (c.event) {
        EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents().back(), c.event);
    }
    EXPECT_TRUE(game::InterstitialIntegration::AllowShowInterstitial);

    const uint64_t loads = World().SceneLoadCount();
    StepUntil(ended, 1.95);
    EXPECT_FALSE(Shows(TheGameUI().*c.panel));
    StepUntil(ended, 2.05);
    EXPECT_TRUE(Shows(TheGameUI().*c.panel));
    StepUntil(ended, c.reloadAfter);
    EXPECT_EQ(World().SceneLoadCount(), loads);
    engine::LogCapture log;
    StepUntil(ended, c.reloadAfter + 0.1);
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    Step();
    EXPECT_TRUE(InState(&GameController::ActionSetupFormation));
    EXPECT_EQ(GameModel::Level(), c.levelAfter);
    // The reloaded scene's advertising component took the permission.
    EXPECT_TRUE(log.Contains("ADS ReturnedFromGame = True"));
    EXPECT_FALSE(game::InterstitialIntegration::AllowShowInterstitial);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ControllerEnd,
    ::testing::Values(
        // A victory raises the level, logs its tens and reloads after five seconds.
        EndCase{"VictoryAtLevel1", 1, 6, false, &GameController::ActionGameWin,
                &game::GameUI::_victoryUI, 5.0, 2, "Level_By10 00"},
        EndCase{"VictoryAtLevel9", 9, 6, false, &GameController::ActionGameWin,
                &game::GameUI::_victoryUI, 5.0, 10, "Level_By10 10"},
        EndCase{"VictoryAtLevel22", 22, 6, false, &GameController::ActionGameWin,
                &game::GameUI::_victoryUI, 5.0, 23, "Level_By10 20"},
        // A defeat keeps the level and reloads after two and a half.
        EndCase{"DefeatAtLevel6", 6, 2, true, &GameController::ActionGameOver,
                &game::GameUI::_youLostUI, 2.5, 6, nullptr}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST_F(Controller, BothSidesGoneAtOneEvaluationIsAVictory) {
    StartBattle(3, 2);
    StepSeconds(0.3);
    KillAll(GameModel::PlayerTargets);
    KillAll(GameModel::PlayerTroops);
    StepSeconds(1.0);
    EXPECT_TRUE(InState(&GameController::ActionGameWin));
    EXPECT_EQ(GameModel::Level(), 4);
}

TEST_F(Controller, ABigArmyFromLevel16MeetsAWaveAroundTheCameraInsteadOfVictory) {
    const double pressed = StartBattle(16, 14);
    // After the camera has moved in (the wave lands around where it then stands).
    StepUntil(pressed, 0.9);
    KillAll(GameModel::PlayerTargets);
    Step();
    ASSERT_TRUE(GameModel::PlayerTargets.empty());
    const float cx = engine::Camera::Main(World())->GetTransform().Position().x;
    // The wave comes on nine draws in ten: the evaluation starts from a seed whose next draw
    // gives it, whatever the scene drew before (its scenery's random looks, for one).
    uint64_t seed = 1;
    for (;; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Value() < 0.5f) {
            break;
        }
    }
    engine::Random::Seed(seed);
    StepUntil(pressed, 1.05);
    ASSERT_TRUE(InState(&GameController::ActionGame)) << "this seed's draw gives the victory";
    EXPECT_EQ(GameModel::Level(), 16);
    EXPECT_TRUE(GameModel::AdditionalEnemyUnits);
    engine::Object* army = Named("AddedEnemiesArmy");
    ASSERT_NE(army, nullptr);
    const float d = army->GetTransform().Position().x - cx;
    EXPECT_NEAR(std::abs(d), 70.f, 1e-3f);
    bool normal = false;
    for (const char* group : {"AddedEnemiesNormal", "AddedEnemiesNormalB", "AddedEnemiesNormalD"}) {
        if (engine::Object* o = Named(group)) {
            const float x = o->GetTransform().Position().x - cx;
            EXPECT_LT(x * d, 0.f) << "the normal group lands on the other side";
            normal = true;
        }
    }
    EXPECT_TRUE(normal);
    // The wave's units arrive and are ordered to attack again.
    StepSeconds(0.3);
    EXPECT_GT(Live(GameModel::PlayerTargets), 0);
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Attack);
}

TEST_F(Controller, PauseFreezesTheBattleAndTheCameraAndResumeGoesOn) {
    StartBattle(2);
    StepSeconds(0.5);
    ASSERT_TRUE(Scene().inertia->Enabled() && TheController()._moveCamera->Enabled());
    TapOn(Ui().pauseButton);
    EXPECT_EQ(World().TimeScale(), 0.f);
    EXPECT_FALSE(Scene().inertia->Enabled());
    EXPECT_FALSE(TheController()._moveCamera->Enabled());
    EXPECT_TRUE(Shows(TheGameUI()._pauseUI));
    EXPECT_FALSE(TheGameUI()._battleUI->ActiveSelf());
    const double frozen = World().Time();
    KillAll(GameModel::PlayerTargets);
    StepSeconds(3.0);
    EXPECT_EQ(World().Time(), frozen);
    EXPECT_TRUE(InState(&GameController::ActionGame));

    TapOn(Ui().resumeButton);
    EXPECT_EQ(World().TimeScale(), 1.f);
    EXPECT_TRUE(Scene().inertia->Enabled());
    EXPECT_TRUE(TheController()._moveCamera->Enabled());
    EXPECT_TRUE(Shows(TheGameUI()._battleUI));
    EXPECT_FALSE(TheGameUI()._pauseUI->ActiveSelf());
    StepSeconds(0.5);
    EXPECT_GT(World().Time(), frozen + 0.4);
    StepSeconds(0.6);
    EXPECT_TRUE(InState(&GameController::ActionGameWin));
}

TEST_F(Controller, RestartFromThePausePanelCoversTheScreenAndReloadsTheSameLevel) {
    StartBattle(8);
    StepSeconds(0.5);
    TapOn(Ui().pauseButton);
    const uint64_t loads = World().SceneLoadCount();
    TapOn(Ui().restartButton);
    EXPECT_EQ(World().TimeScale(), 1.f);
    EXPECT_TRUE(Shows(TheGameUI()._blackLoadingOverlay));
    StepSeconds(0.1);
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    // The fresh scene starts behind its own cover, in set-up.
    EXPECT_TRUE(TheGameUI()._blackLoadingOverlay->ActiveSelf());
    EXPECT_TRUE(TheGameUI()._gameUI->ActiveSelf());
    StepSeconds(0.3);
    EXPECT_TRUE(InState(&GameController::ActionSetupFormation));
    EXPECT_EQ(GameModel::Level(), 8);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

}  // namespace
