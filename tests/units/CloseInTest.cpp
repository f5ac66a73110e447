// Two big units with short reaches, each of which has just struck down a small opponent in less
// than its widening delay, run at each other and fight, in the open and round a block between
// them. A widening landing after such a short attack used to leave both wide while they ran: their
// radii then kept them further apart than either could strike, and they circled each other for
// good (the last two units of a level-30 battle did).

#include <gtest/gtest.h>

#include "UnitTestWorld.h"
#include "engine/navigation/NavObstacle.h"
#include "units/SetAgentRadiusOnAttack.h"

namespace {

using game::ArenaSide;
using game::Character;
using game::UnitTypes;

struct BigPair {
    const char* what;
    UnitTypes player;
    UnitTypes enemy;
    bool blockBetween;
};

class CloseIn : public unittest::UnitWorldTest, public ::testing::WithParamInterface<BigPair> {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        BuildArena();
        Step();
    }

    Character& Spawn(UnitTypes kind, ArenaSide side, const glm::vec3& at) {
        engine::Object* o = game::SpawnArenaUnit(kind, side, at);
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<Character>();
    }
};

TEST_P(CloseIn, TwoBigUnitsFreshFromAShortAttackCloseInAndFightToTheEnd) {
    const BigPair& k = GetParam();
    if (k.blockBetween) {
        // A car-sized block across the line between them.
        engine::Object& block = World().CreateObject("Block");
        block.GetTransform().SetPosition({100.f, 0.f, 10.f});
        auto& nav = block.AddComponent<engine::NavObstacle>();
        nav.SetCenter({0.f, 1.f, 0.f});
        nav.SetSize({2.f, 2.f, 5.f});
    }
    // Each big unit has a small opponent right beside it that falls at the first blow.
    engine::Ref<Character> mine(Spawn(k.player, ArenaSide::Player, {86.f, 0.f, 10.f}));
    engine::Ref<Character> theirs(Spawn(k.enemy, ArenaSide::Enemy, {114.f, 0.f, 10.f}));
    Spawn(UnitTypes::Zombie3, ArenaSide::Enemy, {86.f + mine->minAttackDistance - 0.3f, 0.f, 10.f})
        .lives = 1.f;
    Spawn(UnitTypes::Knight, ArenaSide::Player,
          {114.f - theirs->minAttackDistance + 0.3f, 0.f, 10.f})
        .lives = 1.f;
    Step();
    const float narrowMine = mine->agent->Radius();
    const float narrowTheirs = theirs->agent->Radius();
    ASSERT_GT(mine->GetObject().GetComponent<game::SetAgentRadiusOnAttack>()->_radiusAttack,
              narrowMine);
    ASSERT_GT(theirs->GetObject().GetComponent<game::SetAgentRadiusOnAttack>()->_radiusAttack,
              narrowTheirs);

    game::OrderArenaAttack();
    // Both small ones fall, and the big ones run at each other.
    ASSERT_GE(StepUntil(
                  [] {
                      return game::ArenaLiveCount(ArenaSide::Player) == 1 &&
                             game::ArenaLiveCount(ArenaSide::Enemy) == 1;
                  },
                  10.0),
              0.0);
    StepSeconds(1.0);
    EXPECT_EQ(mine->agent->Radius(), narrowMine) << "running, the body keeps its normal size";
    EXPECT_EQ(theirs->agent->Radius(), narrowTheirs) << "running, the body keeps its normal size";

    const double fought = StepUntil([&] { return mine->IsAttacking || theirs->IsAttacking; }, 20.0);
    ASSERT_GE(fought, 0.0) << "neither struck the other within 20 s: d = "
                           << Distance(mine->GetObject(), theirs->GetTransform().Position());
    const double ended = StepUntil(
        [&] { return !mine.Get() || mine->IsDead() || !theirs.Get() || theirs->IsDead(); }, 60.0);
    EXPECT_GE(ended, 0.0) << "nobody fell within a minute";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CloseIn,
    ::testing::Values(
        BigPair{"GoblinRiderAndSpiderQueen", UnitTypes::GoblinCavalry, UnitTypes::Spider4L, false},
        BigPair{"GoblinRiderAndSpiderQueenRoundABlock", UnitTypes::GoblinCavalry,
                UnitTypes::Spider4L, true},
        BigPair{"TwoGiants", UnitTypes::Giant, UnitTypes::GiantZombie, false},
        BigPair{"TwoGiantsRoundABlock", UnitTypes::Giant, UnitTypes::GiantZombie, true}),
    [](const ::testing::TestParamInfo<BigPair>& p) { return std::string(p.param.what); });

}  // namespace
