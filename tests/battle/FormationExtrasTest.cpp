// The forgiving formation screen and the battle's extras, driven through the real Game scene as a
// player would: undo takes the last unit and its gold back, repeat last places the level's last
// formation again as far as the gold goes, the speed button sets the battle's pace around pause,
// and the result panels show the units lost and killed and the next level's gold.

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/BattleSpeed.h"
#include "battle/BattleTally.h"
#include "battle/FormationButton.h"
#include "battle/FormationHistory.h"
#include "battle/GameController.h"
#include "engine/ui/UiGraphics.h"

namespace {

using game::FormationHistory;
using game::GameController;
using game::GameModel;

class FormationExtras : public testsupport::GameSceneTest {
protected:
    // Where the player's units stand, as (column, row) of their markers.
    std::vector<FormationHistory::Entry> Taken() {
        std::vector<FormationHistory::Entry> out;
        for (const auto& ref : TheGrid().Buttons) {
            const engine::Object* m = ref.Get();
            if (m && !m->ActiveSelf()) {
                const auto* b = m->GetComponent<game::FormationButton>();
                out.push_back({0, b->_xIndex, b->_yIndex});
            }
        }
        return out;
    }
    std::string TextOf(engine::Object& panel) {
        for (auto* text : panel.GetComponentsInChildren<engine::UiText>(true)) {
            if (text->GetObject().Name() == "Result Figures") {
                return text->Text();
            }
        }
        ADD_FAILURE() << "no result figures on " << panel.Name();
        return "";
    }
};

TEST_F(FormationExtras, UndoTakesBackTheLastUnitItsGoldAndItsMarker) {
    Load(3);
    const int start = GameModel::Gold;
    const int swordsman = TroopIndex("MeleeA");
    const int archer = TroopIndex("Archer");
    PlaceUnits("MeleeA", 2);
    PlaceUnits("Archer", 1);
    const auto before = Taken();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(GameModel::Gold, start - 2 * PriceOf(swordsman) - PriceOf(archer));

    TapOn(Ui().undoButton);
    Step();
    EXPECT_EQ(GameModel::PlayerTroops.size(), 2u);
    EXPECT_EQ(GameModel::Gold, start - 2 * PriceOf(swordsman));
    EXPECT_EQ(Taken().size(), 2u) << "the archer's marker takes a unit again";

    TapOn(Ui().undoButton);
    TapOn(Ui().undoButton);
    Step();
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_EQ(GameModel::Gold, start);
    // Nothing left to take back: the gold stays.
    TapOn(Ui().undoButton);
    EXPECT_EQ(GameModel::Gold, start);
}

TEST_F(FormationExtras, UndoAfterClearTakesNothingTwice) {
    Load(1);
    const int start = GameModel::Gold;
    PlaceUnits("MeleeA", 2);
    TapOn(Ui().clearButton);
    Step();
    ASSERT_EQ(GameModel::Gold, start);
    TapOn(Ui().undoButton);
    Step();
    EXPECT_EQ(GameModel::Gold, start);
}

TEST_F(FormationExtras, RepeatLastPlacesTheLevelsLastFormationAgainAfterARestart) {
    Load(2);
    PlaceUnits("MeleeA", 4);
    const auto formation = Taken();
    PressBattle();
    Step();
    // Restart from the pause panel: a fresh formation screen at the same level.
    TapOn(Ui().pauseButton);
    TapOn(Ui().restartButton);
    StepSeconds(0.5);
    ASSERT_TRUE(InState(&GameController::ActionSetupFormation));
    ASSERT_TRUE(GameModel::PlayerTroops.empty());
    const int start = GameModel::Gold;

    TapOn(Ui().repeatButton);
    Step();
    EXPECT_EQ(Taken(), formation);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 4u);
    EXPECT_EQ(GameModel::Gold, start - 4 * PriceOf(TroopIndex("MeleeA")));
}

TEST_F(FormationExtras, RepeatLastStopsWhereTheGoldRunsOut) {
    Load(2);
    const int price = PriceOf(TroopIndex("MeleeA"));
    FormationHistory::Store(2, {{TroopIndex("MeleeA"), 6, 0},
                                {TroopIndex("MeleeA"), 6, -1},
                                {TroopIndex("MeleeA"), 6, -2}});
    GameModel::Gold = 2 * price + price / 2;
    const int selected = Manager().SelectedUnit();
    TapOn(Ui().repeatButton);
    Step();
    EXPECT_EQ(GameModel::PlayerTroops.size(), 2u);
    EXPECT_EQ(GameModel::Gold, price / 2);
    // The selection the player had is kept.
    EXPECT_EQ(Manager().SelectedUnit(), selected);
}

TEST_F(FormationExtras, ALevelNeverFoughtRepeatsTheLatestFormation) {
    FormationHistory::Store(4, {{0, 6, 0}, {0, 5, 0}});
    Load(5);
    TapOn(Ui().repeatButton);
    Step();
    EXPECT_EQ(GameModel::PlayerTroops.size(), 2u);
}

TEST_F(FormationExtras, TheSpeedButtonSetsThePaceAndPauseStillFreezes) {
    Load(20);
    PlaceUnits("MeleeA", 3);
    PressBattle();
    Step();
    for (float expected : {2.f, 4.f}) {
        TapOn(Ui().speedButton);
        Step();
        EXPECT_FLOAT_EQ(World().TimeScale(), expected);
    }
    TapOn(Ui().pauseButton);
    Step();
    EXPECT_FLOAT_EQ(World().TimeScale(), 0.f);
    TapOn(Ui().resumeButton);
    Step();
    EXPECT_FLOAT_EQ(World().TimeScale(), 4.f);
    TapOn(Ui().speedButton);
    Step();
    EXPECT_FLOAT_EQ(World().TimeScale(), 1.f);
    TapOn(Ui().speedButton);
    Step();
    // The battle ends: back to 1× for the result.
    KillAll(GameModel::PlayerTroops);
    StepSeconds(1.5);
    ASSERT_TRUE(InState(&GameController::ActionGameOver));
    EXPECT_FLOAT_EQ(World().TimeScale(), 1.f);
}

TEST_F(FormationExtras, TheVictoryPanelShowsLossesKillsAndTheNextLevelsGold) {
    Load(2);
    PlaceUnits("MeleeA", 3);
    PressBattle();
    StepSeconds(0.5);
    const size_t opponents = GameModel::PlayerTargets.size();
    ASSERT_GT(opponents, 0u);
    KillAll({GameModel::PlayerTroops.front()});
    KillAll(GameModel::PlayerTargets);
    StepSeconds(3.0);
    ASSERT_TRUE(Shows(TheGameUI()._victoryUI));
    const std::string expected =
        "Units lost: 1    Killed: " + std::to_string(opponents) + "\nGold for the next level: " +
        std::to_string(GameModel::StartGold(3) * GameModel::GoldFakeMultiplier);
    EXPECT_EQ(TextOf(*TheGameUI()._victoryUI), expected);
}

TEST_F(FormationExtras, TheDefeatPanelShowsTheSameLevelsGold) {
    Load(2);
    PlaceUnits("MeleeA", 2);
    PressBattle();
    StepSeconds(0.5);
    KillAll(GameModel::PlayerTroops);
    StepSeconds(3.0);
    ASSERT_TRUE(Shows(TheGameUI()._youLostUI));
    const std::string text = TextOf(*TheGameUI()._youLostUI);
    EXPECT_NE(text.find("Units lost: 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("Gold for the next level: " +
                        std::to_string(GameModel::StartGold(2) * GameModel::GoldFakeMultiplier)),
              std::string::npos)
        << text;
}

TEST_F(FormationExtras, ResetAsksFirstAndThenTheScreenShowsTheFreshStartAtOnce) {
    Load(9);
    StepSeconds(0.5);
    PlaceUnits("MeleeA", 1);
    TapOn(*Ui().settingsButtons[0]);
    TapOn(Ui().settingsResetButton);
    // The question is up and nothing is lost yet; cancel leaves everything.
    ASSERT_TRUE(Ui().settingsResetConfirmButton->GetObject().ActiveInHierarchy());
    TapOn(Ui().settingsResetCancelButton);
    EXPECT_EQ(GameModel::Level(), 9);
    EXPECT_FALSE(Ui().settingsResetConfirmButton->GetObject().ActiveInHierarchy());

    TapOn(Ui().settingsResetButton);
    TapOn(Ui().settingsResetConfirmButton);
    StepSeconds(0.5);
    // A fresh scene at level 1: its labels say so without another launch.
    EXPECT_EQ(GameModel::Level(), 1);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_EQ(TheGameUI()._levelText->Text(), "Level 1");
    EXPECT_EQ(TheGameUI()._goldText->Text(),
              std::to_string(GameModel::StartGold(1) * GameModel::GoldFakeMultiplier));
    EXPECT_FLOAT_EQ(World().TimeScale(), 1.f);
}

}  // namespace
