// Every unit template of the data file instantiates, starts, fights and dies cleanly.

#include <gtest/gtest.h>

#include <string>

#include "UnitTestWorld.h"
#include "content/UnitData.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"

namespace {

using game::ArenaSide;
using game::Character;
using game::GameModel;

// gtest calls this while it registers the tests, before any fixture is set up, so it may use the
// unit data but no world. A unit added to the data is tested without a change here.
std::vector<std::string> AllKinds() {
    std::vector<std::string> kinds;
    for (const auto& u : game::GetUnitData().units) {
        kinds.push_back(u.kind);
    }
    return kinds;
}

// One unit can be in several of these lists at once, so the first match settles it.
bool Listed(const engine::Ref<engine::Object>& unit) {
    for (const auto* list :
         {&GameModel::PlayerTroops, &GameModel::PlayerStrongTroops, &GameModel::PlayerHumanTroops,
          &GameModel::PlayerNonHumanTroops, &GameModel::PlayerTargets, &GameModel::ZombieTargets,
          &GameModel::ArmyTargets}) {
        for (const auto& e : *list) {
            if (e == unit) {
                return true;
            }
        }
    }
    return false;
}

class EveryTemplate : public unittest::UnitWorldTest,
                      public ::testing::WithParamInterface<std::tuple<std::string, ArenaSide>> {};

TEST_P(EveryTemplate, InstantiatesStartsFightsAndDiesCleanly) {
    const auto& [kind, side] = GetParam();
    // The kind came from this same data, so the lookup finds it and the result is used without a
    // null check.
    const game::UnitData& data = *game::GetUnitData().Find(kind);
    BuildArena();
    StepSeconds(1.0);  // the frame-rate meter has a reading, so wizards summon
    // A sturdy, harmless opponent on the other side, far enough that a spawned enemy is still on
    // its way when its watchdog looks at 6 s.
    const ArenaSide other = side == ArenaSide::Player ? ArenaSide::Enemy : ArenaSide::Player;
    // The dummy stands 80 units away along x. Its lives outlast a 90 s fight, yet a float near 1e5
    // still resolves steps of about 0.008, so even a light hit shows.
    Character& dummy = MakeUnit({.side = other, .pos = {215, 0, 10}, .setup = [](Character& u) {
                                     u.lives = 1e5f;
                                     u.damage = 0.f;
                                 }});
    Step();
    dummy.CancelInvoke("CheckStartPos");
    // Counted with the dummy but before the unit, so the unit and everything it spawns must be
    // gone for the count to match at the end.
    const size_t baseline = World().ObjectCount();

    // Capture starts after the arena and the dummy are built, so the lines checked at the end come
    // from the unit's own life.
    engine::LogCapture log;
    engine::Object* unit = game::SpawnArenaUnit(data.type, side, {135, 0, 10});
    ASSERT_NE(unit, nullptr);
    // The raw pointers dangle once the unit is destroyed, while this reference turns false. Later
    // checks ask it first.
    engine::Ref<engine::Object> ref(unit);
    Character* c = unit->GetComponent<Character>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->UnitType, data.type);
    EXPECT_EQ(c->IsRanged(), data.ranged);
    Step();
    EXPECT_TRUE(c->Started());
    EXPECT_FLOAT_EQ(c->startLives, data.lives);
    EXPECT_TRUE(c->agent && c->agent->IsOnNavMesh());

    GameModel::OnPlayerSelectAttackInvoke();
    GameModel::OnOpponentSelectAttackInvoke();
    // Also stops if the unit vanishes, as an exploder does. A timeout returns -1, which the next
    // check catches.
    double t = StepUntil([&] { return dummy.lives < 1e5f || !ref; }, 90.0);
    EXPECT_GT(t, 0.0) << "never reached its opponent";
    StepSeconds(1.0);
    EXPECT_LT(dummy.lives, 1e5f) << "never hurt its opponent";
    if (data.selfDestruct) {
        EXPECT_FALSE(ref) << "an exploder next to its opponent blows itself up";
    } else {
        ASSERT_TRUE(ref) << "died before it was killed: " << ::testing::PrintToString(log.Lines());
        // Reached only after the assertion that the unit still exists, so the raw pointer is valid
        // here.
        c->lives = 0.f;
    }
    StepSeconds(1.5);  // a death clip lasts a second
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Listed(ref));
    // Blood, ragdolls, projectiles, energy balls and summoned skeletons all go in time.
    for (auto* s : World().FindObjectsOfType<Character>()) {
        // The dummy belongs to the baseline count and must survive; the other characters left are
        // killed so that their remains can clear.
        if (s != &dummy) {
            s->lives = 0.f;
        }
    }
    StepSeconds(25.0);
    EXPECT_EQ(World().ObjectCount(), baseline);
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("answers"), std::string::npos) << line;
        // Leaves out the first letter to match both "Unknown" and "unknown".
        EXPECT_EQ(line.find("nknown"), std::string::npos) << line;
    }
}

// Runs each kind once per side, the Army side excepted. The kind becomes part of the test name, so
// it must be unique and hold only characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryTemplate,
                         ::testing::Combine(::testing::ValuesIn(AllKinds()),
                                            ::testing::Values(ArenaSide::Player, ArenaSide::Enemy)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, ArenaSide>>& p) {
                             return std::get<0>(p.param) +
                                    (std::get<1>(p.param) == ArenaSide::Player ? "_Player"
                                                                               : "_Enemy");
                         });

}  // namespace
