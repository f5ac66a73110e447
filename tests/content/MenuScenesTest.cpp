// The program from its first launch, through the real scenes, headless: the consent screen, the
// menu, the colour screen, the formation battle and the way back, the privacy windows in the
// battle, Escape on each screen, and the grid's refusal of taps under the consent or review window.

#include <set>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/LeaveBattleDialog.h"
#include "battle/Manager.h"
#include "campaign/ColorSelectController.h"
#include "campaign/LocationMissionRegistry.h"
#include "content/ArmyColours.h"
#include "content/MenuScenes.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiCanvas.h"
#include "services/AnalyticsIntegration.h"
#include "services/AskForReviewUI.h"
#include "services/GameQuitDialog.h"
#include "services/PrivacyPolicy.h"
#include "units/MaterialsSettings.h"

namespace {

using content::LastMenuScene;
using game::GameModel;
using game::PrivacyPolicy;

class AppFlow : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // A first launch: nothing agreed, no colour chosen.
        Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 0);
    }
    void TearDown() override {
        game::AskForReviewUI::DayOfMonthSource = nullptr;
        GameSceneTest::TearDown();
    }

    // Starts the program's first scene as `battlestrip` with no arguments does.
    void Launch() {
        ASSERT_TRUE(World().LoadSceneNow(content::FirstSceneName()));
        Step(2);
    }
    // Loads the scene and steps until it stands (the battle's grid takes 0.3 s).
    void LoadNow(const char* scene) {
        ASSERT_TRUE(World().LoadSceneNow(scene));
        StepSeconds(0.3);
    }
    // Lets a pending scene load happen and the new scene start.
    void Settle() { StepSeconds(0.1); }
    void Escape() {
        h.PressKey(engine::Key::Escape);
        Step();
        h.ReleaseKey(engine::Key::Escape);
        Step();
    }
    const std::string& SceneName() { return World().SceneName(); }
    // The body colour of the first live unit of the list on the player's or the opponent's side.
    static engine::Color ColourOf(const game::GameModel::ObjectList& list, bool enemy) {
        for (const auto& e : list) {
            engine::Object* o = e.Get();
            const auto* c = o ? o->GetComponent<game::Character>() : nullptr;
            if (c && c->_isEnemy == enemy && !c->_isArmy) {
                if (auto* f = o->GetComponentInChildren<engine::StickFigureRenderer>()) {
                    return f->BodyColor();
                }
            }
        }
        ADD_FAILURE() << "no unit with a figure";
        return {};
    }
};

TEST_F(AppFlow, FirstLaunchShowsTheConsentPanelWithAcceptDimmedUntilTheToggleIsOn) {
    Launch();
    EXPECT_EQ(SceneName(), content::kPrivacyScene);
    const content::MenuSceneRefs& s = LastMenuScene();
    PrivacyPolicy& policy = *s.privacy;
    // The consent panel alone counts as a privacy window showing.
    EXPECT_FALSE(policy.IsUIActive());
    EXPECT_TRUE(policy.IsPolicyActive());
    auto* group = s.acceptButton->GetObject().GetComponent<engine::UiCanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.3f);
    EXPECT_FALSE(s.acceptButton->Interactable());
    // A tap on the dimmed button does nothing.
    TapOn(s.acceptButton);
    Settle();
    EXPECT_EQ(SceneName(), content::kPrivacyScene);
    EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 0);
    EXPECT_FALSE(game::AnalyticsIntegration::Switches().collection);

    TapOn(s.consentToggle->GetObject());
    Step();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
    EXPECT_TRUE(s.acceptButton->Interactable());
    TapOn(s.acceptButton);
    Settle();
    EXPECT_EQ(SceneName(), content::kMainMenuScene);
    EXPECT_EQ(Prefs().GetInt("AGREED_START_POLICY"), 1);
    EXPECT_TRUE(game::AnalyticsIntegration::Switches().collection);
}

TEST_F(AppFlow, AcceptingInTheBattleStaysThereAndSwitchesTheAdvertisingOn) {
    GameModel::SetLevel(1);
    LoadNow(content::kGameScene);
    const content::MenuSceneRefs& s = LastMenuScene();
    ASSERT_TRUE(s.adsObject);
    EXPECT_FALSE(s.adsObject->ActiveSelf()) << "advertising before consent";
    // No consent: a tap on a marker places nothing.
    const size_t before = GameModel::PlayerTroops.size();
    TapMarker(6, 0);
    Step();
    EXPECT_EQ(GameModel::PlayerTroops.size(), before);

    TapOn(s.consentToggle->GetObject());
    Step();
    TapOn(s.acceptButton);
    Settle();
    EXPECT_EQ(SceneName(), content::kGameScene);
    EXPECT_TRUE(s.adsObject->ActiveSelf());
    EXPECT_TRUE(game::InterstitialIntegration::SdkInitialized());
    EXPECT_FALSE(s.privacy->IsPolicyActive());
    SelectTroop(0);
    TapFreeMarker();
    Step();
    EXPECT_EQ(GameModel::PlayerTroops.size(), before + 1);
}

TEST_F(AppFlow, WithdrawingConsentReloadsTheBattleWithTheConsentPanelBack) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    Prefs().SetInt("AGREED_POLICY", 1);
    GameModel::SetLevel(1);
    LoadNow(content::kGameScene);
    ASSERT_TRUE(LastMenuScene().adsObject->ActiveSelf());
    LastMenuScene().privacy->ActivatePolicyGUI();
    Step();
    TapOn(LastMenuScene().withdrawButton);
    Step();
    TapOn(LastMenuScene().withdrawConfirmButton);
    const uint64_t loads = World().SceneLoadCount();
    StepSeconds(1.5);
    EXPECT_EQ(World().SceneLoadCount(), loads) << "reloaded before the farewell";
    StepSeconds(0.3);
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    Step(2);
    EXPECT_EQ(Prefs().GetInt("AGREED_START_POLICY"), 0);
    EXPECT_EQ(Prefs().GetInt("AGREED_POLICY"), 0);
    EXPECT_TRUE(LastMenuScene().privacy->IsPolicyActive());
    EXPECT_FALSE(LastMenuScene().adsObject->ActiveSelf());
}

TEST_F(AppFlow, EveryStartTurnsTheTrackingOptOutOnWhateverWasStored) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    Prefs().SetInt(PrivacyPolicy::kOptOutToggle, 0);
    LoadNow(content::kMainMenuScene);
    EXPECT_EQ(Prefs().GetInt("OPT_OUT_TOGGLE"), 1);
    EXPECT_TRUE(game::AnalyticsIntegration::Switches().limitUserTracking);
    // Switching the opt-out off from the privacy window lets tracking on.
    LastMenuScene().privacy->ActivatePolicyGUI();
    Step();
    engine::UiToggle& optOut = *LastMenuScene().privacy->_optOutToggle;
    EXPECT_TRUE(optOut.IsOn());
    TapOn(optOut.GetObject());
    Step();
    EXPECT_EQ(Prefs().GetInt("OPT_OUT_TOGGLE"), 0);
    EXPECT_FALSE(game::AnalyticsIntegration::Switches().limitUserTracking);
}

TEST_F(AppFlow, TheGridIgnoresTapsWhileTheReviewInvitationShows) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    Load(1);
    SelectTroop(0);
    game::AskForReviewUI* review = game::AskForReviewUI::Instance.Get();
    ASSERT_NE(review, nullptr);
    engine::Object* marker = FreeMarker();
    ASSERT_NE(marker, nullptr);
    review->OpenWindow();
    const size_t before = GameModel::PlayerTroops.size();
    h.Tap(ScreenPointOf(*marker));
    Step();
    EXPECT_EQ(GameModel::PlayerTroops.size(), before);
    review->CloseWindow();
    TapFreeMarker();
    Step();
    EXPECT_EQ(GameModel::PlayerTroops.size(), before + 1);
}

TEST_F(AppFlow, TheChosenColourIsStoredAndWornByThePlayersUnitsWhileTheOpponentsDiffer) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    LoadNow(content::kColorScene);
    const content::MenuSceneRefs& s = LastMenuScene();
    ASSERT_GT(s.swatches.size(), 3u);
    TapOn(s.swatches[3]);
    Step();
    EXPECT_EQ(Prefs().GetInt("PLAYER_COLOR"), 3);
    for (size_t i = 0; i < s.swatchMarks.size(); ++i) {
        EXPECT_EQ(s.swatchMarks[i]->ActiveSelf(), i == 3) << "swatch " << i;
    }
    for (const auto& preview : s.previews) {
        EXPECT_EQ(preview->GetComponent<engine::StickFigureRenderer>()->BodyColor(),
                  content::ArmyColour(3));
    }
    EXPECT_EQ(Prefs().GetInt("PLAYER_COLOR_SET"), 0) << "stored before next";
    TapOn(s.nextButton);
    Settle();
    EXPECT_EQ(SceneName(), content::kGameScene);
    EXPECT_EQ(Prefs().GetInt("PLAYER_COLOR_SET"), 1);

    // At every level the opponent wears another colour than the player's.
    for (const int level : {1, 2, 3, 10, 24, 40}) {
        SCOPED_TRACE(level);
        Load(level);
        EXPECT_NE(GameModel::EnemyUnitColor, 3);
        PlaceUnits("MeleeA", 2);
        PressBattle();
        StepSeconds(0.5);
        const engine::Color player = ColourOf(GameModel::PlayerTroops, false);
        const engine::Color opponent = ColourOf(GameModel::PlayerTargets, true);
        EXPECT_NE(player, opponent);
        // The kind's own tint is a quarter; the army colour is the rest.
        EXPECT_NEAR(player.r, content::ArmyColour(3).r, 0.26f);
        EXPECT_NEAR(player.b, content::ArmyColour(3).b, 0.26f);
    }
}

// The opponent's colour follows the level, steps off the player's, and is drawn from level 22.
TEST_F(AppFlow, TheOpponentsColourFollowsTheLevelAndNeverTakesThePlayers) {
    struct Case {
        int level, player, expected;
    };
    const int n = static_cast<int>(content::ArmyColours().size());
    const Case cases[] = {
        {1, 0, 1}, {2, 0, 2}, {2, 2, 3}, {n, 0, 1}, {n - 1, n - 1, 0}, {n + 3, 1, 3},
    };
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", player " << c.player);
        GameModel::SetPlayerColor(c.player);
        Load(c.level);
        EXPECT_EQ(GameModel::EnemyUnitColor, c.expected);
    }
    GameModel::SetPlayerColor(4);
    std::set<int> drawn;
    for (int i = 0; i < 12; ++i) {
        Load(30);
        EXPECT_NE(GameModel::EnemyUnitColor, 4);
        EXPECT_GE(GameModel::EnemyUnitColor, 0);
        EXPECT_LT(GameModel::EnemyUnitColor, n);
        drawn.insert(GameModel::EnemyUnitColor);
    }
    EXPECT_GT(drawn.size(), 2u) << "from level 22 the colour is drawn at random";
}

TEST_F(AppFlow, EscapeGoesOneStepBackOnEachScreenAndQuitsFromTheMenu) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    LoadNow(content::kColorScene);
    Escape();
    Settle();
    EXPECT_EQ(SceneName(), content::kMainMenuScene);

    // The formation being set up: straight back.
    Load(1);
    Escape();
    Settle();
    EXPECT_EQ(SceneName(), content::kMainMenuScene);

    // A battle being fought asks first, frozen; Stay carries on, Escape again leaves.
    Load(1);
    PlaceUnits("MeleeA", 1);
    PressBattle();
    StepSeconds(1.0);
    ASSERT_TRUE(InState(&game::GameController::ActionGame));
    Escape();
    EXPECT_EQ(SceneName(), content::kGameScene);
    EXPECT_TRUE(LastMenuScene().leaveDialog->IsAsking());
    EXPECT_EQ(World().TimeScale(), 0.f);
    TapOn(LastMenuScene().stayButton);
    Step();
    EXPECT_FALSE(LastMenuScene().leaveDialog->IsAsking());
    EXPECT_EQ(World().TimeScale(), 1.f);
    Escape();
    Escape();
    Settle();
    EXPECT_EQ(SceneName(), content::kMainMenuScene);
    EXPECT_EQ(World().TimeScale(), 1.f);

    EXPECT_FALSE(World().QuitRequested());
    Escape();
    EXPECT_TRUE(World().QuitRequested());
}

// consent → menu → colour → formation battle → victory → menu → quit; then a second launch.
TEST_F(AppFlow, AScriptedFirstLaunchAndASecondOne) {
    // A castle battle chosen earlier must not leak into the formation battle.
    GameModel::LocationInfo = *game::LocationMissionRegistry::FindLocation("0_0");
    Launch();
    ASSERT_EQ(SceneName(), content::kPrivacyScene);
    TapOn(LastMenuScene().consentToggle->GetObject());
    Step();
    TapOn(LastMenuScene().acceptButton);
    Settle();
    ASSERT_EQ(SceneName(), content::kMainMenuScene);
    EXPECT_TRUE(LastMenuScene().campaignButton->Interactable());
    TapOn(LastMenuScene().formationButton);
    Settle();
    ASSERT_EQ(SceneName(), content::kColorScene);
    EXPECT_FALSE(GameModel::LocationInfo.has_value());
    TapOn(LastMenuScene().swatches[2]);
    Step();
    TapOn(LastMenuScene().nextButton);
    StepSeconds(0.3);
    ASSERT_EQ(SceneName(), content::kGameScene);
    ASSERT_TRUE(game::GameController::Instance) << "a formation battle, not a castle battle";

    PlaceUnits("MeleeA", 3);
    PressBattle();
    StepSeconds(1.5);
    KillAll(GameModel::PlayerTargets);
    StepSeconds(2.0);
    ASSERT_TRUE(InState(&game::GameController::ActionGameWin));
    EXPECT_EQ(GameModel::Level(), 2);
    Escape();
    Settle();
    ASSERT_EQ(SceneName(), content::kMainMenuScene);
    TapOn(LastMenuScene().quitButton);
    Step();
    TapOn(LastMenuScene().quitOkButton);
    Step();
    EXPECT_TRUE(World().QuitRequested());

    // The second launch: a fresh start of the program on the same store.
    game::InterstitialIntegration::ResetProcessState();
    game::AskForReviewUI::didLogLaunch = false;
    EXPECT_EQ(content::FirstSceneName(), content::kMainMenuScene);
    Launch();
    ASSERT_EQ(SceneName(), content::kMainMenuScene);
    TapOn(LastMenuScene().formationButton);
    Settle();
    EXPECT_EQ(SceneName(), content::kGameScene) << "the colour screen was skipped";
    EXPECT_EQ(GameModel::PlayerColor(), 2);
}

TEST_F(AppFlow, ChoosingTheColourAgainFromTheMenuOpensTheColourScreen) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    GameModel::SetPlayerColorSet(true);
    LoadNow(content::kMainMenuScene);
    TapOn(LastMenuScene().settingsButton);
    Step();
    TapOn(LastMenuScene().chooseColorButton);
    StepSeconds(0.3);
    EXPECT_EQ(SceneName(), content::kColorScene);
    EXPECT_EQ(Prefs().GetInt("PLAYER_COLOR_SET"), 0);
}

// The menu's Quit asks first; the question's answers are the quit dialog's callbacks.
TEST_F(AppFlow, QuitAsksFirstCancelOrATapBesideTheQuestionStaysOkQuits) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    LoadNow(content::kMainMenuScene);
    const content::MenuSceneRefs& menu = LastMenuScene();
    game::GameQuitDialog& dialog = *menu.quitDialog;
    ASSERT_FALSE(dialog._dialog->ActiveInHierarchy());

    TapOn(menu.quitButton);
    Step();
    EXPECT_TRUE(dialog._dialog->ActiveInHierarchy());
    EXPECT_TRUE(dialog._quitDialogActive);
    EXPECT_FALSE(World().QuitRequested());
    TapOn(menu.quitCancelButton);
    Step();
    EXPECT_FALSE(dialog._dialog->ActiveInHierarchy());
    EXPECT_FALSE(dialog._quitDialogActive);

    // A tap on the shade beside the question cancels it too.
    TapOn(menu.quitButton);
    Step();
    h.Tap({20.f, 20.f});
    Step();
    EXPECT_FALSE(dialog._dialog->ActiveInHierarchy());
    EXPECT_FALSE(dialog._quitDialogActive);
    EXPECT_FALSE(World().QuitRequested());

    TapOn(menu.quitButton);
    Step();
    TapOn(menu.quitOkButton);
    Step();
    EXPECT_TRUE(World().QuitRequested());
}

// Closing the privacy window leaves a small banner that opens it again or goes; the window's
// agreement is stored and starts the game.
TEST_F(AppFlow, ThePrivacyBannerFollowsTheWindow) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    LoadNow(content::kMainMenuScene);
    const content::MenuSceneRefs& menu = LastMenuScene();
    const engine::Ref<engine::Object> window = menu.privacy->_UI;
    EXPECT_FALSE(menu.banner->ActiveInHierarchy());

    TapOn(menu.settingsButton);
    Step();
    TapOn(menu.privacyButton);
    Step();
    ASSERT_TRUE(window->ActiveInHierarchy());
    EXPECT_FALSE(menu.banner->ActiveInHierarchy());
    menu.privacy->ClosePolicyGUI();
    Step();
    EXPECT_FALSE(window->ActiveInHierarchy());
    ASSERT_TRUE(menu.banner->ActiveInHierarchy());

    TapOn(menu.bannerOpenButton);
    Step();
    EXPECT_TRUE(window->ActiveInHierarchy());
    EXPECT_FALSE(menu.banner->ActiveInHierarchy());
    menu.privacy->ClosePolicyGUI();
    Step();
    TapOn(menu.bannerCloseButton);
    Step();
    EXPECT_FALSE(menu.banner->ActiveInHierarchy());
    EXPECT_FALSE(window->ActiveInHierarchy());
}

// Agreeing in the menu's privacy window goes on as the menu's battle button does: a player with
// no colour yet sees the colour screen first, one who chose already goes to the battle; a castle
// location chosen earlier never turns it into a castle battle.
TEST_F(AppFlow, AgreeingFromTheMenuGoesOnThroughTheColourScreen) {
    for (bool colourChosen : {false, true}) {
        SCOPED_TRACE(colourChosen ? "colour chosen before" : "first launch");
        Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
        Prefs().SetInt(PrivacyPolicy::kAgreedPolicy, 0);
        GameModel::SetPlayerColorSet(colourChosen);
        GameModel::LocationInfo = *game::LocationMissionRegistry::FindLocation("0_0");
        LoadNow(content::kMainMenuScene);
        const content::MenuSceneRefs& menu = LastMenuScene();
        TapOn(menu.settingsButton);
        Step();
        TapOn(menu.privacyButton);
        Step();
        TapOn(menu.agreeButton);
        Settle();
        EXPECT_EQ(Prefs().GetInt(PrivacyPolicy::kAgreedPolicy), 1);
        EXPECT_FALSE(GameModel::LocationInfo.has_value());
        if (!colourChosen) {
            ASSERT_EQ(SceneName(), content::kColorScene);
            TapOn(LastMenuScene().swatches[4]);
            Step();
            TapOn(LastMenuScene().nextButton);
        }
        StepSeconds(0.3);
        ASSERT_EQ(SceneName(), content::kGameScene);
        EXPECT_TRUE(game::GameController::Instance) << "a formation battle, not a castle battle";
        EXPECT_TRUE(GameModel::PlayerColorSet());
    }
}

// Agreeing in the battle's own privacy window still starts the battle afresh.
TEST_F(AppFlow, AgreeingInTheBattleStartsTheBattle) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    GameModel::SetPlayerColorSet(true);
    Load(1);
    ASSERT_TRUE(PrivacyPolicy::Instance);
    PrivacyPolicy::Instance->ActivatePolicyGUI();
    Step();
    TapOn(LastMenuScene().agreeButton);
    Settle();
    EXPECT_EQ(Prefs().GetInt(PrivacyPolicy::kAgreedPolicy), 1);
    EXPECT_EQ(SceneName(), content::kGameScene);
    EXPECT_TRUE(game::GameController::Instance);
}

// The battle's settings offer the colour screen and the privacy window too.
TEST_F(AppFlow, TheBattleSettingsOpenThePrivacyWindowAndTheColourScreen) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    GameModel::SetPlayerColorSet(true);
    Load(1);
    TapOn(*Ui().settingsButtons[0]);
    Step();
    TapOn(Ui().settingsPrivacyButton);
    Step();
    ASSERT_TRUE(PrivacyPolicy::Instance);
    EXPECT_TRUE(PrivacyPolicy::Instance->IsUIActive());
    PrivacyPolicy::Instance->ClosePolicyGUI();
    Step();
    TapOn(Ui().settingsColourButton);
    StepSeconds(0.3);
    EXPECT_EQ(SceneName(), content::kColorScene);
    EXPECT_EQ(Prefs().GetInt("PLAYER_COLOR_SET"), 0);
    EXPECT_EQ(World().TimeScale(), 1.f);
}

// Escape in a castle battle: asked while it is fought (frozen meanwhile), at once once decided.
TEST_F(AppFlow, EscapeInACastleBattleAsksFirstWhileItIsFought) {
    Prefs().SetInt(PrivacyPolicy::kAgreedStartPolicy, 1);
    LoadCastle("0_1");
    StepSeconds(0.5);
    Escape();
    EXPECT_EQ(SceneName(), content::kGameScene);
    ASSERT_TRUE(LastMenuScene().leaveDialog);
    EXPECT_TRUE(LastMenuScene().leaveDialog->IsAsking());
    EXPECT_EQ(World().TimeScale(), 0.f);
    TapOn(LastMenuScene().stayButton);
    Step();
    EXPECT_FALSE(LastMenuScene().leaveDialog->IsAsking());
    EXPECT_EQ(World().TimeScale(), 1.f);
    Escape();
    TapOn(LastMenuScene().leaveButton);
    Settle();
    EXPECT_EQ(SceneName(), content::kMainMenuScene);

    LoadCastle("0_1");
    game::Manager::gameOver = true;
    Escape();
    Settle();
    EXPECT_EQ(SceneName(), content::kMainMenuScene) << "a lost battle leaves at once";
}

}  // namespace
