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
#include "engine/render/RenderSystem.h"
#include "services/NotificationUI.h"

namespace {

using game::GameController;
using game::GameModel;
using game::TacticTypes;

class Controller : public gamescene::GameSceneTest {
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
    game::GameUI& Ui() { return *Scene().ui.gameUI; }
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
    EXPECT_EQ(Scene().ui.gameUI->_goldText->Text(),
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
    game::NotificationUI& window = *Scene().ui.notification;
    EXPECT_TRUE(window.IsUIActive());
    EXPECT_EQ(window._text->Text(), "First add some units!");
    EXPECT_EQ(World().TimeScale(), 0.f);
    EXPECT_TRUE(InState(&GameController::ActionSetupFormation));
    EXPECT_EQ(Named("EnemyArmyLevel3"), nullptr);

    TapButton(Scene().ui.notificationOkButton);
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
    EXPECT_TRUE(Shows(Ui()._battleUI));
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

struct VictoryCase {
    int level;
    const char* event;
};

class ControllerVictory : public Controller, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(ControllerVictory, RaisesTheLevelLogsItsTensAndReloadsAfterFiveSeconds) {
    const VictoryCase c = GetParam();
    StartBattle(c.level, 6);
    StepSeconds(0.3);
    KillAll(GameModel::PlayerTargets);
    while (!InState(&GameController::ActionGameWin)) {
        ASSERT_TRUE(InState(&GameController::ActionGame));
        Step();
    }
    const double won = World().Time();
    EXPECT_EQ(GameModel::Level(), c.level + 1);
    EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents().back(), c.event);
    EXPECT_TRUE(game::InterstitialIntegration::AllowShowInterstitial);

    const uint64_t loads = World().SceneLoadCount();
    StepUntil(won, 1.95);
    EXPECT_FALSE(Shows(Ui()._victoryUI));
    StepUntil(won, 2.05);
    EXPECT_TRUE(Shows(Ui()._victoryUI));
    StepUntil(won, 5.0);
    EXPECT_EQ(World().SceneLoadCount(), loads);
    engine::LogCapture log;
    StepUntil(won, 5.1);
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    Step();
    EXPECT_TRUE(InState(&GameController::ActionSetupFormation));
    EXPECT_EQ(GameModel::Level(), c.level + 1);
    // The reloaded scene's advertising component took the permission.
    EXPECT_TRUE(log.Contains("ADS ReturnedFromGame = True"));
    EXPECT_FALSE(game::InterstitialIntegration::AllowShowInterstitial);
}

INSTANTIATE_TEST_SUITE_P(Levels, ControllerVictory,
                         ::testing::Values(VictoryCase{1, "Level_By10 00"},
                                           VictoryCase{9, "Level_By10 10"},
                                           VictoryCase{22, "Level_By10 20"}));

TEST_F(Controller, DefeatKeepsTheLevelAndReloadsAfterTwoAndAHalfSeconds) {
    StartBattle(6, 2);
    StepSeconds(0.3);
    KillAll(GameModel::PlayerTroops);
    while (!InState(&GameController::ActionGameOver)) {
        ASSERT_TRUE(InState(&GameController::ActionGame));
        Step();
    }
    const double lost = World().Time();
    EXPECT_EQ(GameModel::Level(), 6);
    EXPECT_TRUE(game::InterstitialIntegration::AllowShowInterstitial);
    const uint64_t loads = World().SceneLoadCount();
    StepUntil(lost, 1.95);
    EXPECT_FALSE(Shows(Ui()._youLostUI));
    StepUntil(lost, 2.05);
    EXPECT_TRUE(Shows(Ui()._youLostUI));
    StepUntil(lost, 2.5);
    EXPECT_EQ(World().SceneLoadCount(), loads);
    StepUntil(lost, 2.6);
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    EXPECT_EQ(GameModel::Level(), 6);
}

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
    StepUntil(pressed, 0.3);
    KillAll(GameModel::PlayerTargets);
    Step();
    ASSERT_TRUE(GameModel::PlayerTargets.empty());
    const float cx = engine::Camera::Main(World())->GetTransform().Position().x;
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

TEST_F(Controller, PauseFreezesTheBattleAndResumeGoesOn) {
    StartBattle(2);
    StepSeconds(0.5);
    TapButton(Scene().ui.pauseButton);
    EXPECT_EQ(World().TimeScale(), 0.f);
    EXPECT_FALSE(Scene().inertia->Enabled());
    EXPECT_FALSE(TheController()._moveCamera->Enabled());
    EXPECT_TRUE(Shows(Ui()._pauseUI));
    const double frozen = World().Time();
    KillAll(GameModel::PlayerTargets);
    StepSeconds(3.0);
    EXPECT_EQ(World().Time(), frozen);
    EXPECT_TRUE(InState(&GameController::ActionGame));

    TapButton(Scene().ui.resumeButton);
    EXPECT_EQ(World().TimeScale(), 1.f);
    EXPECT_TRUE(Scene().inertia->Enabled());
    EXPECT_TRUE(TheController()._moveCamera->Enabled());
    EXPECT_TRUE(Shows(Ui()._battleUI));
    StepSeconds(1.1);
    EXPECT_TRUE(InState(&GameController::ActionGameWin));
}

TEST_F(Controller, RestartReloadsTheSameLevelFromThePausePanel) {
    StartBattle(8);
    StepSeconds(0.5);
    TapButton(Scene().ui.pauseButton);
    const uint64_t loads = World().SceneLoadCount();
    TapButton(Scene().ui.restartButton);
    EXPECT_EQ(World().TimeScale(), 1.f);
    EXPECT_TRUE(Shows(Ui()._blackLoadingOverlay));
    StepSeconds(0.1);
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    StepSeconds(0.3);
    EXPECT_TRUE(InState(&GameController::ActionSetupFormation));
    EXPECT_EQ(GameModel::Level(), 8);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

}  // namespace
