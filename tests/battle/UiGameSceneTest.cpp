// The Game scene's UI driven as a player would, with taps on its buttons and on grid markers: the
// swipe camera during set-up and battle, the unit buttons choosing what a marker gets, the tactic
// buttons ordering the army, the settings menu over a battle and the special-mode buttons. (Pause
// and restart are in ControllerTest.)

#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Inertia.h"
#include "battle/MoveCamera.h"
#include "battle/Settings.h"
#include "campaign/ButtonSelectCharacter.h"
#include "campaign/UnitsSelectUI.h"
#include "content/FieldLayout.h"

namespace {

using game::GameModel;

class UiGameScene : public testsupport::GameSceneTest {
protected:
    // The scene at this level, past the grid's build and the start cover's fade.
    void LoadPastCover(int level = 1) {
        Load(level);
        StepSeconds(0.5);
        ASSERT_TRUE(Scene().controller);
    }
    engine::Object& PanRoot() { return *Scene().panRoot; }

    // One unit on a free marker, the battle button, and half a second of battle.
    void StartBattle() {
        TapFreeMarker();
        ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
        TapOn(Ui().battleButton);
        StepSeconds(0.5);
    }
};

TEST_F(UiGameScene, TheFieldPansOnlyOnceTheBattleRunsAndNeverPastItsBounds) {
    LoadPastCover();
    const float setupX = PanRoot().GetTransform().Position().x;
    Swipe({640.f, 300.f}, {-10.f, 0.f}, 20);
    EXPECT_FLOAT_EQ(PanRoot().GetTransform().Position().x, setupX);

    StartBattle();
    // The camera moves in first.
    StepSeconds(1.0);
    const float startX = PanRoot().GetTransform().Position().x;
    // Leftward 10 pixels a frame: the view moves 1 unit a frame to higher x while dragged.
    Swipe({640.f, 300.f}, {-10.f, 0.f}, 20);
    EXPECT_GT(PanRoot().GetTransform().Position().x, startX + 19.f);
    // Far to the right, many times: the view stops at its low bound.
    for (int i = 0; i < 8; ++i) {
        Swipe({300.f, 300.f}, {40.f, 0.f}, 20);
    }
    StepSeconds(3.0);
    const float viewX = Scene().camera->GetTransform().Position().x;
    EXPECT_GE(viewX, content::field::kCameraMinX - 1e-3f);
    EXPECT_LT(viewX, content::field::kCameraMinX + 5.f);
}

TEST_F(UiGameScene, TheUnitButtonsChooseWhatTheNextMarkerGets) {
    LoadPastCover(5);
    game::CharacterManager& manager = Manager();
    game::UnitsSelectUI& select = *Ui().unitsSelect;
    // Prices × 3 on the live buttons; the locked ones show none.
    for (size_t i = 0; i < select._unitsButtons.size(); ++i) {
        engine::Object* b = select._unitsButtons[i].Get();
        auto* button = b->GetComponent<game::ButtonSelectCharacter>();
        const bool live = GameModel::Level() >= select._unitUnlockLevel[i];
        if (live && b->ActiveInHierarchy()) {
            EXPECT_EQ(button->_priceText->Text(),
                      std::to_string(manager.GetUnitPrice(static_cast<int>(i)) * 3))
                << i;
        } else if (!live) {
            EXPECT_FALSE(button->_priceText->GetObject().ActiveSelf()) << i;
        }
    }
    // The second melee button, a kind other than the first.
    ASSERT_GE(select._unitsButtons.size(), 2u);
    TapOn(*select._unitsButtons[1]);
    EXPECT_EQ(manager.SelectedUnit(), 1);
    EXPECT_TRUE(select._unitsButtons[1]
                    ->GetComponent<game::ButtonSelectCharacter>()
                    ->_unitSelectSquare->Enabled());
    EXPECT_FALSE(select._unitsButtons[0]
                     ->GetComponent<game::ButtonSelectCharacter>()
                     ->_unitSelectSquare->Enabled());
    const int gold = GameModel::Gold;
    TapFreeMarker();
    Step();  // the set-up state refreshes the gold label every frame
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    const std::string& path = manager.troops[1].deployableTroops;
    EXPECT_EQ(GameModel::PlayerTroops[0]->Name(), path.substr(path.rfind('/') + 1));
    EXPECT_EQ(GameModel::Gold, gold - manager.GetUnitPrice(1));
    EXPECT_EQ(Ui().gameUI->_goldText->Text(), std::to_string(GameModel::Gold * 3));
}

TEST_F(UiGameScene, TheTacticButtonsOrderTheWholeArmy) {
    LoadPastCover();
    StartBattle();
    // The buttons started with the battle panel, before the fight order turned the army to
    // attack, and do not follow it: defend still shows as the current tactic.
    ASSERT_EQ(GameModel::PlayerTactic, game::TacticTypes::Attack);
    EXPECT_FALSE(Ui().defendButton->IsInteractable());
    TapOn(Ui().attackButton);
    EXPECT_EQ(GameModel::PlayerTactic, game::TacticTypes::Attack);
    EXPECT_FALSE(Ui().attackButton->IsInteractable());
    TapOn(Ui().defendButton);
    EXPECT_EQ(GameModel::PlayerTactic, game::TacticTypes::Defend);
    EXPECT_FALSE(Ui().defendButton->IsInteractable());
    EXPECT_TRUE(Ui().attackButton->IsInteractable());
}

TEST_F(UiGameScene, TheSettingsMenuOverABattleFreezesItAndTheSwipeCamera) {
    LoadPastCover();
    StartBattle();
    ASSERT_TRUE(game::Inertia::Instance == Scene().inertia);
    TapOn(Ui().settingsButtons[1]);  // the one on the battle panel
    EXPECT_TRUE(game::Settings::settingsMenuStatic->ActiveSelf());
    EXPECT_FLOAT_EQ(World().TimeScale(), 0.f);
    EXPECT_FALSE(Scene().inertia->Enabled());
    TapOn(Ui().settingsCloseButton);
    EXPECT_FALSE(game::Settings::settingsMenuStatic->ActiveSelf());
    EXPECT_FLOAT_EQ(World().TimeScale(), 1.f);
    EXPECT_TRUE(Scene().inertia->Enabled());
    // The first start stored the settings.
    EXPECT_GT(engine::Preferences::Current().GetFloat("camMoveSpeed"), 0.f);
}

TEST_F(UiGameScene, EachModeButtonOpensItsPanelAndItsBackButtonReturnsToTheBattle) {
    LoadPastCover();
    // During set-up the mode buttons are out of sight, and a mode cannot start.
    EXPECT_FALSE(Ui().modeButtons[0]->GetObject().ActiveInHierarchy());
    StartBattle();
    game::GameUI& ui = *Ui().gameUI;
    struct Case {
        size_t button;
        engine::Ref<engine::Object> panel;
        const char* log;
    };
    const Case cases[] = {{0, ui._sniperUI, "OnButtonPremiumMode SniperMode"},
                          {1, ui._rocketUI, "OnButtonPremiumMode RPGMode"},
                          {2, ui._airstrikeUI, "OnButtonPremiumMode AirstrikeMode"},
                          {3, ui._healingTutorial, "OnButtonPremiumMode HealingMode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        engine::LogCapture log;
        TapOn(Ui().modeButtons[c.button]);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(c.panel->ActiveInHierarchy());
        EXPECT_FALSE(ui._premiumButtons->ActiveInHierarchy());
        // The healing charge keeps the battle panel; the aimed weapons take the screen.
        EXPECT_EQ(ui._battleUI->ActiveSelf(), c.panel == ui._healingTutorial);

        // The panel's own back button.
        engine::Ref<engine::UiButton> back;
        for (const auto& b : Ui().modeBackButtons) {
            if (b->GetObject().GetTransform().IsChildOf(c.panel->GetTransform())) {
                back = b;
            }
        }
        TapOn(back);
        Step();
        EXPECT_FALSE(c.panel->ActiveSelf());
        EXPECT_TRUE(ui._battleUI->ActiveSelf());
        EXPECT_TRUE(ui._premiumButtons->ActiveInHierarchy());
        for (const auto& p : {ui._sniperUI, ui._rocketUI, ui._airstrikeUI, ui._healingTutorial}) {
            EXPECT_FALSE(p->ActiveSelf()) << p->Name();
        }
    }
}

}  // namespace
