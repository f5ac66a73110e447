// The tactic buttons: the current tactic's button is marked and cannot be pressed, the other can;
// a press changes the player's tactic for every unit; changes made elsewhere are not shown.

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/GameUI.h"
#include "battle/UnitActionsButtons.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameEvent.h"

namespace {

using game::GameModel;
using game::TacticTypes;

// Counts the player's tactic changes.
struct TacticListener : engine::Component {
    int changes = 0;
    void OnChange() { ++changes; }
};

class TacticButtons : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        listener = &World().CreateObject("Listener").AddComponent<TacticListener>();
        GameModel::SubscribeOnPlayerTacticChange(
            game::GameEvent::Bind(*listener, &TacticListener::OnChange));
    }
    void TearDown() override {
        GameModel::UnsubscribeOnPlayerTacticChange(
            game::GameEvent::Bind(*listener, &TacticListener::OnChange));
        GameSceneTest::TearDown();
    }

    // The battle panel, where the buttons live, shown as the battle button does.
    void StartBattlePanel() {
        BuildUi();
        Ui().gameUI->SetBattleUI();
        Step();
    }

    // Whether the tactic's button shows as the current one, and can be pressed.
    struct Look {
        bool ringOn;
        bool selectedColour;
        bool pressable;
        bool operator==(const Look&) const = default;
    };
    Look LookOf(bool attack) {
        game::UnitActionsButtons& t = *Ui().tactics;
        engine::UiImage& image = attack ? *t._imageAttack : *t._imageDefense;
        engine::UiButton& button = attack ? *t._buttonAttack : *t._buttonDefnse;
        engine::Object& ring = attack ? *t._circleAttack : *t._circleDefense;
        return {ring.ActiveSelf(), image.GetColor() == t._colorSelected, button.IsInteractable()};
    }

    static constexpr Look kCurrent{true, true, false};
    static constexpr Look kOther{false, false, true};
    TacticListener* listener = nullptr;
};

TEST_F(TacticButtons, TheCurrentTacticsButtonIsMarkedAndCannotBePressed) {
    StartBattlePanel();
    EXPECT_EQ(LookOf(false), kCurrent);  // the battle starts in defence
    EXPECT_EQ(LookOf(true), kOther);
    // No campaign location: no dark backdrop.
    EXPECT_FALSE(Ui().tactics->_showUnitActionsBackground->ActiveSelf());
    EXPECT_NE(Ui().tactics->_colorSelected, Ui().tactics->_colorSelectable);
}

TEST_F(TacticButtons, PressingTheOtherTacticSwitchesTheArmyAndTheButtons) {
    StartBattlePanel();
    TapOn(Ui().attackButton);
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Attack);
    EXPECT_EQ(listener->changes, 1);
    EXPECT_EQ(LookOf(true), kCurrent);
    EXPECT_EQ(LookOf(false), kOther);

    // The current tactic's button takes the tap and does nothing.
    TapOn(Ui().attackButton);
    EXPECT_EQ(listener->changes, 1);
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Attack);

    TapOn(Ui().defendButton);
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Defend);
    EXPECT_EQ(listener->changes, 2);
    EXPECT_EQ(LookOf(false), kCurrent);
    EXPECT_EQ(LookOf(true), kOther);
}

TEST_F(TacticButtons, TheyShowTheTacticOfTheirStartNotLaterChangesMadeElsewhere) {
    GameModel::PlayerTactic = TacticTypes::Attack;
    StartBattlePanel();
    EXPECT_EQ(LookOf(true), kCurrent);
    // The fight order switches the army, the buttons stay as they were.
    GameModel::OnPlayerSelectDefenseInvoke();
    Step();
    EXPECT_EQ(LookOf(true), kCurrent);
    EXPECT_EQ(LookOf(false), kOther);
    // Defend can still be pressed, and makes the buttons right again.
    TapOn(Ui().defendButton);
    EXPECT_EQ(LookOf(false), kCurrent);
}

}  // namespace
