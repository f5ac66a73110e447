// The first castle battle's guide through the real scene of location 0_0: its steps in order
// (swipe there and back, two gold miners, three soldiers, attack), the delayed calls between them,
// what each step shows and hides, and that no other location shows any of it.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Inertia.h"
#include "engine/ui/UiGraphics.h"
#include "tutorial/TutorialController.h"

namespace {

using game::TutorialController;

class TutorialBattle : public testsupport::GameSceneTest {
protected:
    TutorialController& Guide() { return *CastleScene().tutorial; }
    bool In(void (TutorialController::*state)()) { return Guide()._tutorialAction == state; }
    static bool On(const engine::Ref<engine::Object>& o) { return o && o->ActiveSelf(); }
    std::string Text() { return Guide()._tutorialText->Text(); }
    // No arrow, icon or instruction shows.
    void ExpectNothingShown() {
        TutorialController& g = Guide();
        for (const auto* o :
             {&g._tutorialTextPanel, &g._castleIcons, &g._arrowGoldMiner, &g._arrowSoldier,
              &g._arrowSwipeR, &g._arrowSwipeL, &g._arrowAttack}) {
            EXPECT_FALSE(On(*o)) << (*o)->Name();
        }
    }
    // Swipes of 30 frames, 20 pixels a frame in the middle of the screen, until `done` or 6 swipes.
    bool SwipeUntil(float perFrameX, const std::function<bool()>& done) {
        for (int i = 0; i < 6 && !done(); ++i) {
            Swipe({perFrameX < 0.f ? 1000.f : 400.f, 380.f}, {perFrameX, 0.f}, 30);
        }
        return done();
    }
    engine::Object& BuildButton(int index) {
        engine::Object* row = Named("Character buttons");
        engine::Transform* b = row ? row->GetTransform().Find(std::to_string(index)) : nullptr;
        EXPECT_NE(b, nullptr) << "no build button " << index;
        return b->GetObject();
    }
};

TEST_F(TutorialBattle, StepsInOrderWithTheirDelayedCalls) {
    TutorialController::TrainedGoldMiners = 5;  // left from an earlier battle
    LoadCastle("0_0", false);
    ASSERT_TRUE(CastleScene().tutorial);
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 0);
    engine::Object& gamePanel = *Guide()._gameUI;
    EXPECT_FALSE(On(Guide()._unitActions)) << "the tactic buttons wait for the attack step";

    // Nothing before 1.5 s; the game panel stays hidden after the start panel's fade.
    StepSeconds(1.3);
    EXPECT_TRUE(In(&TutorialController::ActionNoAction));
    ExpectNothingShown();
    EXPECT_FALSE(gamePanel.ActiveSelf());
    StepSeconds(0.25);
    ASSERT_TRUE(In(&TutorialController::ActionTutorialSwipeLR));
    EXPECT_TRUE(On(Guide()._arrowSwipeR));
    EXPECT_FALSE(On(Guide()._arrowSwipeL));
    EXPECT_TRUE(On(Guide()._castleIcons));
    EXPECT_TRUE(On(Guide()._tutorialTextPanel));
    EXPECT_EQ(Text(), "Swipe!");
    StepSeconds(0.2);
    EXPECT_FALSE(gamePanel.ActiveSelf()) << "turned off again at 1.6 s";

    // To the opponent's end: the right arrow gives way to the left one.
    game::Inertia& view = *game::Inertia::Instance;
    ASSERT_TRUE(SwipeUntil(-20.f, [&] { return view.CameraNearEnemyCastle(); }));
    Step();
    EXPECT_TRUE(Guide()._needToSwipeBack);
    EXPECT_FALSE(On(Guide()._arrowSwipeR));
    EXPECT_TRUE(On(Guide()._arrowSwipeL));
    EXPECT_EQ(Text(), "Swipe!");

    // And back: everything goes, the gold-miner step comes a second later.
    ASSERT_TRUE(SwipeUntil(20.f, [&] { return !In(&TutorialController::ActionTutorialSwipeLR); }));
    EXPECT_TRUE(view.CameraNearPlayerCastle());
    EXPECT_TRUE(In(&TutorialController::ActionNoAction));
    ExpectNothingShown();
    StepSeconds(0.85);
    EXPECT_TRUE(In(&TutorialController::ActionNoAction));
    StepSeconds(0.2);
    ASSERT_TRUE(In(&TutorialController::ActionBuildGoldMiner));
    EXPECT_TRUE(gamePanel.ActiveSelf());
    EXPECT_TRUE(On(Guide()._arrowGoldMiner));
    EXPECT_EQ(Text(), "Train 2 Gold Miners");
    EXPECT_EQ(Guide()._arrowGoldMiner->GetTransform().Parent(), &BuildButton(0).GetTransform())
        << "the arrow sits on the gold miner's button";
    EXPECT_EQ(Guide()._arrowSoldier->GetTransform().Parent(), &BuildButton(1).GetTransform());

    // Two requests end the step, paid or not.
    game::GameModel::Gold = 0;
    TapOn(BuildButton(0));
    EXPECT_TRUE(In(&TutorialController::ActionBuildGoldMiner));
    TapOn(BuildButton(0));
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 2);
    Step();  // the guide looks at the count in its next frame
    EXPECT_TRUE(CastleScene().characterManager->buildQueue.empty()) << "nothing was paid";
    EXPECT_TRUE(In(&TutorialController::ActionNoAction));
    ExpectNothingShown();
    StepSeconds(1.05);
    ASSERT_TRUE(In(&TutorialController::ActionBuildSoldiers));
    EXPECT_TRUE(On(Guide()._arrowSoldier));
    EXPECT_FALSE(On(Guide()._arrowGoldMiner));
    EXPECT_EQ(Text(), "Train 3 Soldiers");

    game::GameModel::Gold = 10000;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(In(&TutorialController::ActionBuildSoldiers)) << i;
        TapOn(BuildButton(1));
    }
    EXPECT_EQ(TutorialController::TrainedSoldiers, 3);
    Step();
    EXPECT_TRUE(In(&TutorialController::ActionNoAction));
    ExpectNothingShown();

    // The tactic buttons 26 s after the third soldier, the attack arrow a second after them.
    StepSeconds(25.8);
    EXPECT_FALSE(On(Guide()._unitActions));
    StepSeconds(0.3);
    ASSERT_TRUE(On(Guide()._unitActions));
    EXPECT_FALSE(On(Guide()._arrowAttack));
    // Attack before the arrow: the guidance goes on.
    TapOn(CastleScene().attackButton);
    EXPECT_EQ(game::GameModel::PlayerTactic, game::TacticTypes::Attack);
    StepSeconds(1.0);
    ASSERT_TRUE(In(&TutorialController::ActionAttack));
    EXPECT_TRUE(On(Guide()._arrowAttack));
    // Attack while the arrow shows ends it.
    TapOn(CastleScene().defendButton);
    EXPECT_TRUE(On(Guide()._arrowAttack));
    TapOn(CastleScene().attackButton);
    Step();
    EXPECT_TRUE(In(&TutorialController::ActionNoAction));
    ExpectNothingShown();
    EXPECT_TRUE(On(Guide()._unitActions));
    EXPECT_TRUE(gamePanel.ActiveSelf());
}

TEST_F(TutorialBattle, ListensForTheAttackOrderOnlyInTheTutorialBattleAndStopsWhenGone) {
    using Event = game::GameModel::Event;
    for (const auto& [stem, listens] : {std::pair{"0_0", true}, std::pair{"0_1", false}}) {
        SCOPED_TRACE(stem);
        LoadCastle(stem);
        const size_t with = game::GameModel::SubscriberCount(Event::OnPlayerAttackStart);
        World().Destroy(CastleScene().tutorial->GetObject());
        Step();
        EXPECT_EQ(game::GameModel::SubscriberCount(Event::OnPlayerAttackStart),
                  with - (listens ? 1u : 0u));
    }
}

class OtherLocations : public testsupport::GameSceneTest,
                       public ::testing::WithParamInterface<std::string> {};

TEST_P(OtherLocations, NeverShowTheGuide) {
    LoadCastle(GetParam());
    StepSeconds(3.0);
    TutorialController& g = *CastleScene().tutorial;
    EXPECT_TRUE(g._tutorialAction == &TutorialController::ActionNoAction);
    for (const auto* o : {&g._tutorialTextPanel, &g._castleIcons, &g._arrowGoldMiner,
                          &g._arrowSoldier, &g._arrowSwipeR, &g._arrowSwipeL, &g._arrowAttack}) {
        EXPECT_FALSE((*o)->ActiveSelf()) << (*o)->Name();
    }
    EXPECT_TRUE(Named("Game panel")->ActiveSelf());
    EXPECT_TRUE(g._unitActions->ActiveInHierarchy()) << "the tactic buttons show at once";
    // Requests count only in the first battle.
    game::GameModel::Gold = 10000;
    CastleScene().characterManager->OnSelectUnit(0);
    CastleScene().characterManager->AddCharacterToBuildQueue(0);
    EXPECT_EQ(TutorialController::TrainedGoldMiners, 0);
}

// 0_1: the first zone's second location; 1_0: another zone's first.
INSTANTIATE_TEST_SUITE_P(Castles, OtherLocations, ::testing::Values("0_1", "1_0", "3_0"),
                         [](const auto& c) { return "Location" + c.param; });

}  // namespace
