// Character's retreat, and the cover points that register themselves on the field.

#include <gtest/gtest.h>

#include "UnitTestWorld.h"
#include "model/GameModel.h"
#include "units/CrouchCover.h"

namespace {

using game::ArenaSide;
using game::Character;
using game::GameModel;

// The arena is built and given one frame before any unit is made, so a retreating agent has ground
// to plan its way on.
class CharacterRetreat : public unittest::UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        BuildArena();
        Step();
    }
};

TEST_F(CharacterRetreat, APlayerUnitFallsBackThirtyAlongXEachTime) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    Step();
    unit.StartActionRunningToCover();
    // The retreat point is the current x less 30, here 100 - 30 = 70, and z becomes 0 instead of
    // keeping the unit's 10.
    EXPECT_EQ(unit._startPosition, glm::vec3(70, 0, 0));
    EXPECT_EQ(unit._action, &Character::ActionRunningToCover);

    // The second retreat counts from where the unit stands now, 90 - 30 = 60, not from the earlier
    // point at 70.
    unit.GetTransform().SetPosition({90, 0, 10});
    unit.StartActionRunningToCover();
    EXPECT_EQ(unit._startPosition, glm::vec3(60, 0, 0));
    glm::vec3 d = unit.agent->Destination();
    EXPECT_NEAR(d.x, 60.f, 0.6f);
    EXPECT_NEAR(d.z, 0.f, 0.6f);
}

TEST_F(CharacterRetreat, AnEnemyFallsBackToWhereItLastStood) {
    Character& unit = MakeUnit({.side = ArenaSide::Enemy, .pos = {150, 0, 10}});
    StepSeconds(0.4);  // its start position is taken at 0.3 s
    const glm::vec3 recorded = unit._startPosition;
    EXPECT_NEAR(recorded.x, 150.f, 1e-3f);
    // Moved away after the recording, so a retreat measured from the present place would aim
    // elsewhere. The destination must still be the recorded 150, 10.
    unit.GetTransform().SetPosition({140, 0, 14});
    Step();
    unit.StartActionRunningToCover();
    EXPECT_EQ(unit._startPosition, recorded);
    glm::vec3 d = unit.agent->Destination();
    EXPECT_NEAR(d.x, 150.f, 0.6f);
    EXPECT_NEAR(d.z, 10.f, 0.6f);
}

TEST_F(CharacterRetreat, ItRunsAtDoubleSpeedWithItsWeaponOffForGood) {
    // A ranged unit with ammunition left, so running out of arrows cannot be why its weapon is
    // off.
    Character& unit = MakeUnit(
        {.pos = {100, 0, 10}, .ranged = true, .setup = [](Character& u) { u.AmmoCurrent = 10; }});
    Step();
    ASSERT_FLOAT_EQ(unit._startSpeed, 4.f);
    unit._aiTimer = 0.45f;  // the attack tick that sent it back
    unit.StartActionRunningToCover();
    EXPECT_FLOAT_EQ(unit.agent->Speed(), 8.f);
    EXPECT_FALSE(unit.agent->IsStopped());
    EXPECT_FALSE(unit._archer->Enabled());
    EXPECT_TRUE(unit._animation->IsPlaying("Running"));

    // The tick timer is not reset, so the retreat lasts what is left to 2.888 s.
    double t = StepUntil([&] { return unit._action != &Character::ActionRunningToCover; }, 4.0);
    // 2.888 - 0.45 = 2.438 s, give or take one frame at 60 per second.
    EXPECT_NEAR(t, 2.888 - 0.45, 1.0 / 60.0);
    EXPECT_EQ(unit._action, &Character::ActionAttacking);
    // Going back to the attack restores neither the speed nor the weapon.
    EXPECT_FLOAT_EQ(unit.agent->Speed(), 8.f);
    EXPECT_FALSE(unit._archer->Enabled());
}

TEST_F(CharacterRetreat, ALateRetreatAttacksAgainInTheNextFrame) {
    Character& unit = MakeUnit();
    Step();
    // Already past 2.888 s, so the first update of the retreat also ends it.
    unit._aiTimer = 3.f;
    unit.StartActionRunningToCover();
    Step();
    EXPECT_EQ(unit._action, &Character::ActionAttacking);
}

// ---- cover points ----

class CoverPoints : public unittest::UnitWorldTest {};

TEST_F(CoverPoints, SortedByXAndRegisteredATenthOfASecondAfterStart) {
    GameModel::InitGame();
    engine::World& w = World();
    game::CrouchCover* cover = nullptr;
    {
        engine::World::BuildScope build(w);
        engine::Object& root = w.CreateObject("Cover");
        root.GetTransform().SetPosition({50, 0, 10});
        cover = &root.AddComponent<game::CrouchCover>();
        // Switches on the split into left and right. It and the points are set inside the build
        // scope, ahead of the Step that starts the cover.
        cover->_assignLRPointsAtStart = true;
        // The cover stands at x = 50, so 48, 50 and 45 go left and 53 and 51 go right. Each side
        // keeps the order given here; the points are divided by x, not arranged by it.
        for (float x : {48.f, 50.f, 53.f, 51.f, 45.f}) {
            engine::Object& p = w.CreateObject("Point", &root.GetTransform());
            p.GetTransform().SetPosition({x, 0, 10});
            cover->CoverPointsToAssign.emplace_back(&p);
        }
    }
    Step();  // starts
    // Starting alone does not register the cover. The 0.12 s that follow take it past the tenth of
    // a second.
    EXPECT_TRUE(GameModel::CrouchCoverList.empty());
    StepSeconds(0.12);
    ASSERT_EQ(GameModel::CrouchCoverList.size(), 1u);
    EXPECT_EQ(GameModel::CrouchCoverList.front().Get(), cover);

    auto xs = [](const auto& list) {
        std::vector<float> out;
        for (const auto& p : list) {
            out.push_back(p->GetTransform().Position().x);
        }
        return out;
    };
    // A point level with the cover counts as left.
    EXPECT_EQ(xs(cover->CoverPointsL), (std::vector<float>{48, 50, 45}));
    EXPECT_EQ(xs(cover->CoverPointsR), (std::vector<float>{53, 51}));
    // Each side gets one taken mark per point, all clear at first: three on the left, two on the
    // right.
    EXPECT_EQ(cover->CoverPointsTakenL, std::vector<bool>(3, false));
    EXPECT_EQ(cover->CoverPointsTakenR, std::vector<bool>(2, false));
}

TEST_F(CoverPoints, WithoutSortingTheGivenSidesAreKept) {
    GameModel::InitGame();
    engine::World& w = World();
    game::CrouchCover* cover = nullptr;
    {
        engine::World::BuildScope build(w);
        engine::Object& root = w.CreateObject("Cover");
        cover = &root.AddComponent<game::CrouchCover>();
        engine::Object& p = w.CreateObject("Point", &root.GetTransform());
        // Lies to the left of the cover, which is never moved, so a split by x would take it out
        // of the right-hand list it is given in below.
        p.GetTransform().SetPosition({-5, 0, 0});
        cover->CoverPointsR = {engine::Ref<engine::Object>(&p)};
        cover->CoverPointsToAssign = {engine::Ref<engine::Object>(&p)};
    }
    StepSeconds(0.2);
    EXPECT_EQ(cover->CoverPointsR.size(), 1u);
    EXPECT_TRUE(cover->CoverPointsL.empty());
    // The taken marks are sized to the given side even when no split is made.
    EXPECT_EQ(cover->CoverPointsTakenR.size(), 1u);
}

}  // namespace
