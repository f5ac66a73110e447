#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BalanceRun.h"
#include "app/Replay.h"
#include "content/Content.h"

namespace {

using app::BalanceBattle;
using app::SimResult;

void RegisterContentOnce() {
    static const bool registered = [] {
        content::RegisterAllContent();
        return true;
    }();
    (void)registered;
}

std::vector<SimResult> Fight(const std::vector<BalanceBattle>& battles, int jobs) {
    std::vector<SimResult> out;
    std::vector<size_t> order;
    app::FightBattles(battles, {}, jobs, [&](size_t i, const SimResult& r) {
        order.push_back(i);
        out.push_back(r);
    });
    // Handed back in list order, each once.
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], i);
    }
    return out;
}

// Battles on worker threads give what one thread gives, battle for battle, in the list's order,
// however the workers share them out; and what one battle gives does not hang on what its
// worker fought before.
TEST(BalanceRun, WorkersGiveTheTableOfOneThread) {
    RegisterContentOnce();
    const std::vector<BalanceBattle> battles = {{3, 1}, {1, 2}, {2, 1}, {1, 1}, {3, 2}, {2, 2}};
    const std::vector<SimResult> one = Fight(battles, 1);
    const std::vector<SimResult> three = Fight(battles, 3);
    const std::vector<SimResult> alone = Fight({battles[3]}, 1);
    ASSERT_EQ(one.size(), battles.size());
    ASSERT_EQ(three.size(), battles.size());
    for (size_t i = 0; i < battles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(one[i].level, battles[i].level);
        EXPECT_EQ(one[i].seed, battles[i].seed);
        EXPECT_EQ(three[i].outcome, one[i].outcome);
        EXPECT_EQ(three[i].seconds, one[i].seconds);
        EXPECT_EQ(three[i].playerPlaced, one[i].playerPlaced);
        EXPECT_EQ(three[i].playerLeft, one[i].playerLeft);
        EXPECT_EQ(three[i].enemyLeft, one[i].enemyLeft);
    }
    EXPECT_EQ(alone[0].seconds, one[3].seconds);
    EXPECT_EQ(alone[0].playerLeft, one[3].playerLeft);
}

// How a battle ended: its outcome, length and every live unit's place and lives.
struct BattleEnd {
    SimResult result;
    app::ReplayEnd end;
};

BattleEnd FightToTheEnd(app::FormationBattle& battle) {
    while (battle.Step()) {
    }
    return {battle.Result(), app::BattleEnd(battle.World(), 0)};
}

void ExpectSameEnd(const BattleEnd& a, const BattleEnd& b) {
    EXPECT_EQ(a.result.outcome, b.result.outcome);
    EXPECT_EQ(a.result.seconds, b.result.seconds);
    EXPECT_EQ(a.result.playerPlaced, b.result.playerPlaced);
    EXPECT_EQ(a.result.playerLeft, b.result.playerLeft);
    EXPECT_EQ(a.result.enemyLeft, b.result.enemyLeft);
    EXPECT_EQ(a.end.units, b.end.units) << "the units end in other places or with other lives";
}

// A battle depends on its level, seed and formation only: fought alone in a fresh world, or in a
// world that has just fought another battle (the music, the obstacle rows of the level and
// everything else that survives scene loads still there), it ends the same, unit for unit.
TEST(BalanceRun, ABattleEndsTheSameAloneAndAfterAnotherInOneWorld) {
    RegisterContentOnce();
    struct Case {
        const char* what;
        BalanceBattle before, battle;
    };
    const Case cases[] = {
        {"the same level, another seed: the rows are kept", {3, 7}, {3, 2}},
        {"the same battle again", {2, 5}, {2, 5}},
        {"a level up after a win: the rows are laid out again", {2, 1}, {3, 4}},
        {"a level down", {4, 3}, {1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::SimSettings alone;
        alone.level = c.battle.level;
        alone.seed = c.battle.seed;
        app::SimSettings before = alone;
        before.level = c.before.level;
        before.seed = c.before.seed;

        BattleEnd fresh;
        {
            app::FormationBattle battle(alone);
            fresh = FightToTheEnd(battle);
        }
        ASSERT_NE(fresh.result.outcome, app::SimOutcome::TimeLimit);
        app::FormationBattle battle(before);
        FightToTheEnd(battle);
        battle.Again(alone);
        ExpectSameEnd(FightToTheEnd(battle), fresh);
    }
}

TEST(BalanceRun, CsvHasARowPerBattleAndTheChartALabelledBarPerLevel) {
    std::vector<app::BalanceRow> rows;
    for (int level : {4, 5}) {
        for (uint64_t seed : {1, 2}) {
            SimResult r;
            r.outcome =
                level == 4 || seed == 1 ? app::SimOutcome::Victory : app::SimOutcome::Defeat;
            r.seconds = 10.0 * level;
            r.playerPlaced = 12;
            r.playerLeft = 3;
            rows.push_back({{level, seed}, r});
        }
    }
    EXPECT_EQ(app::BalanceCsv(rows),
              "level,seed,result,seconds,placed,player_left,enemy_left\n"
              "4,1,victory,40.0,12,3,0\n"
              "4,2,victory,40.0,12,3,0\n"
              "5,1,victory,50.0,12,3,0\n"
              "5,2,defeat,50.0,12,3,0\n");
    const std::string svg = app::BalanceChart(rows);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("level 4: won 2 of 2"), std::string::npos);
    EXPECT_NE(svg.find("level 5: won 1 of 2"), std::string::npos);
    EXPECT_NE(svg.find("level 5: 50.0 s on average"), std::string::npos);
    EXPECT_NE(svg.find(">100%<"), std::string::npos);
}

}  // namespace
