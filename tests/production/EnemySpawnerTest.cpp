// The opponent's producer: what it chooses (miners first), when it releases, what it pays, and
// when it orders the attack. On the unit arena, so released units stand on a real nav mesh.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "content/UnitArena.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "production/EnemySpawner.h"
#include "units/Character.h"

namespace {

using game::EnemySpawner;
using game::GameModel;
using game::UnitTypes;

// The model's level and location are static. SetUp picks level 1 and location 3, away from the
// doubled waits of level 0 at location 0, and TearDown puts the location back for later tests.
class Spawner : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameModel::SetLevel(1);
        GameModel::CurrentLocationIndex = 3;
        game::BuildUnitArena(World());
        spawnPos = &World().CreateObject("Enemy spawn");
        // The spawner looks for this tag when it starts, so the object must be tagged before the
        // step that follows Make.
        spawnPos->SetTag(std::string(EnemySpawner::kSpawnPositionTag));
        spawnPos->GetTransform().SetPosition({280.f, 0.f, 12.f});
        spawnPos->GetTransform().SetEulerAngles({0.f, -90.f, 0.f});
    }
    void TearDown() override {
        GameModel::CurrentLocationIndex = 0;
    }

    EnemySpawner& Make(std::vector<UnitTypes> kinds, int minMiners = 4) {
        // Kinds and minimum are filled in while the build scope is open and before any step,
        // because the spawner makes its first choice when it starts.
        engine::World::BuildScope build(World());
        auto& s = World().CreateObject("EnemySpawner").AddComponent<EnemySpawner>();
        s._unitTypes = std::move(kinds);
        s._minGoldMiners = minMiners;
        return s;
    }
    // Fake collectors: the choice reads only the list's size.
    void RegisterCollectors(int n) {
        for (int i = 0; i < n; ++i) {
            GameModel::EnemyGoldCollectors.emplace_back(&World().CreateObject("Collector"));
        }
    }

    engine::Object* spawnPos = nullptr;
};

TEST_F(Spawner, StartsOnDefenceWithItsGoldAndFindsItsReleasePointByTag) {
    // Attack and 7 gold differ from what a start should leave, so the checks below show that the
    // start itself sets Defend and 100.
    GameModel::OnOpponentSelectAttackInvoke();
    EnemySpawner::Gold = 7.f;
    EnemySpawner& s = Make({UnitTypes::Goblin});
    Step();
    EXPECT_EQ(EnemySpawner::Instance.Get(), &s);
    EXPECT_EQ(s._spawnPos.Get(), spawnPos);
    EXPECT_EQ(s.enemyParent->Name(), "Enemies");
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.f);
    EXPECT_EQ(GameModel::OpponentTactic, game::TacticTypes::Defend);
    EXPECT_EQ(s.CurrentUnitType(), UnitTypes::GoldMiner);
}

// The list of kinds can be empty here: with a minimum of 100 miners the choice stays with miners
// and no kind is drawn.
TEST_F(Spawner, WithoutIncomeThreeMinersSpendTheGoldAndThenNothingIsReleased) {
    // Miners cost 45: 100 → 55 → 10 → −35, and the spawner keeps choosing and timing.
    EnemySpawner& s = Make({}, 100);
    Step();
    std::vector<float> goldAfterRelease;
    float gold = EnemySpawner::Gold;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        Step();
        // Nothing pays in during this test, so a change of gold marks a release, and an unchanged
        // float compares exactly equal.
        if (EnemySpawner::Gold == gold) {
            continue;
        }
        gold = EnemySpawner::Gold;
        goldAfterRelease.push_back(gold);
        // The unit just released is the opponent's: marked, tagged, twice its template's size,
        // registered, at the release point.
        const engine::Transform& parent = s.enemyParent->GetTransform();
        ASSERT_GT(parent.ChildCount(), 0u);
        engine::Object& unit = parent.GetChild(parent.ChildCount() - 1)->GetObject();
        auto* c = unit.GetComponent<game::Character>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsZombie());
        EXPECT_EQ(unit.Tag(), "Enemy");
        EXPECT_FLOAT_EQ(unit.GetTransform().LocalScale().x, 2.f);
        EXPECT_LT(
            glm::distance(unit.GetTransform().Position(), spawnPos->GetTransform().Position()),
            0.5f);
        EXPECT_NE(std::find(GameModel::PlayerTargets.begin(), GameModel::PlayerTargets.end(),
                            engine::Ref<engine::Object>(&unit)),
                  GameModel::PlayerTargets.end());
    }
    // A miner of 45 is still released with 10 in hand, which takes the gold to -35. What counts is
    // having some gold left, not having the full price.
    EXPECT_EQ(goldAfterRelease, (std::vector<float>{55.f, 10.f, -35.f}));
    EXPECT_GT(s._timerToSpawn, 0.f) << "still timing the next unit";
}

TEST_F(Spawner, ChoosesMinersFirstThenMostlyItsOwnKinds) {
    struct Case {
        int level;
        int collectors;
        UnitTypes miner;
        float minerShareMin, minerShareMax;
    };
    // Below four registered miners it always builds one; from four on about one choice in five
    // (a draw above 0.8); in zone 2 the miner is the alien one.
    for (const Case& c :
         {Case{1, 0, UnitTypes::GoldMiner, 1.f, 1.f}, Case{1, 3, UnitTypes::GoldMiner, 1.f, 1.f},
          Case{1, 4, UnitTypes::GoldMiner, 0.12f, 0.28f},
          Case{2, 0, UnitTypes::GoldMinerAlien, 1.f, 1.f}}) {
        GameModel::SetLevel(c.level);
        EnemySpawner& s = Make({UnitTypes::Goblin, UnitTypes::Knight});
        Step();  // its start empties the collector list
        RegisterCollectors(c.collectors);
        int miners = 0, goblins = 0, knights = 0;
        constexpr int kDraws = 400;
        for (int i = 0; i < kDraws; ++i) {
            // Calling the choice directly draws a unit without waiting or paying, so 400 draws
            // take no simulated time.
            s.StartBuildNextUnit();
            const UnitTypes t = s.CurrentUnitType();
            miners += t == c.miner;
            goblins += t == UnitTypes::Goblin;
            knights += t == UnitTypes::Knight;
            ASSERT_TRUE(t == c.miner || t == UnitTypes::Goblin || t == UnitTypes::Knight);
        }
        const float share = static_cast<float>(miners) / kDraws;
        EXPECT_GE(share, c.minerShareMin) << c.collectors << " collectors";
        EXPECT_LE(share, c.minerShareMax) << c.collectors << " collectors";
        // At one miner in five, 400 draws give about 80 with a standard deviation of 8; the band
        // from 48 to 112 lies four deviations to each side. The other 320 draws split into about
        // 160 per kind, well above 100.
        if (c.minerShareMax < 1.f) {
            EXPECT_GT(goblins, kDraws / 4);  // the kinds are drawn uniformly
            EXPECT_GT(knights, kDraws / 4);
        }
        // The next case makes its own spawner, so this one has to be gone first; the step carries
        // out the destruction.
        World().Destroy(s.GetObject());
        Step();
    }
}

TEST_F(Spawner, ALeftZeroMinerChanceCountsForTheFirstChoiceOnly) {
    EnemySpawner& s = Make({UnitTypes::Goblin}, 0);
    // Must be set before the step, which makes the first choice. The minimum of 0 rules out a
    // shortage of miners, leaving the chance alone to decide.
    s._additionalGoldMinerChance = 0.f;
    Step();
    // With 0 any draw above 0 builds a miner; afterwards the chance reads 0.8.
    EXPECT_EQ(s.CurrentUnitType(), UnitTypes::GoldMiner);
    EXPECT_FLOAT_EQ(s._additionalGoldMinerChance, 0.8f);
    int goblins = 0;
    for (int i = 0; i < 100; ++i) {
        s.StartBuildNextUnit();
        goblins += s.CurrentUnitType() == UnitTypes::Goblin;
    }
    // About 80 goblins are expected at a chance of 0.8, with a standard deviation of 4, so 60 lies
    // five deviations below.
    EXPECT_GT(goblins, 60);
}

TEST_F(Spawner, WaitsTheBuildTimePlusSevenToFourteenSecondsDoubledInTheFirstBattle) {
    struct Case {
        int level;
        int locationIndex;
        float factor;
    };
    // Level 0 or location 0 alone leaves the wait as it is; both together double it.
    for (const Case& c : {Case{1, 0, 1.f}, Case{0, 3, 1.f}, Case{0, 0, 2.f}}) {
        GameModel::SetLevel(c.level);
        GameModel::CurrentLocationIndex = c.locationIndex;
        EnemySpawner& s = Make({UnitTypes::Knight}, 0);
        Step();
        // A miner can turn up even with a minimum of 0, so each sample must subtract the build
        // time of the unit really drawn.
        const float knightBuild =
            static_cast<float>(game::UnitsRegistry::Find(UnitTypes::Knight)->BuildTime);
        const float minerBuild =
            static_cast<float>(game::UnitsRegistry::Find(UnitTypes::GoldMiner)->BuildTime);
        float lo = 1e9f, hi = 0.f;
        for (int i = 0; i < 300; ++i) {
            s.StartBuildNextUnit();
            const float build = s.CurrentUnitType() == UnitTypes::Knight ? knightBuild : minerBuild;
            // The doubling covers the whole sum, so the factor is divided out before the build
            // time is subtracted. With a build time of 5 and an extra of 10 the timer reads 30,
            // and 30 / 2 - 5 gives 10 back.
            const float extra = s._timerToSpawn / c.factor - build;
            lo = std::min(lo, extra);
            hi = std::max(hi, extra);
        }
        EXPECT_GE(lo, 7.f - 1e-3f) << c.level << "/" << c.locationIndex;
        EXPECT_LE(hi, 14.f + 1e-3f);
        EXPECT_LT(lo, 8.f) << "the whole range is drawn";
        EXPECT_GT(hi, 13.f);
        World().Destroy(s.GetObject());
        Step();
    }
}

TEST_F(Spawner, OrdersTheAttackAfterReleasesOnceEnoughHostilesLiveAndTheIntervalPassed) {
    EnemySpawner& s = Make({UnitTypes::Goblin}, 0);
    EnemySpawner::Gold = 0.f;  // nothing is released: only the order is watched
    Step();
    // The start has just set the gold to 100, so it has to be emptied again to keep units from
    // being released.
    EnemySpawner::Gold = 0.f;
    std::vector<engine::Object*> hostiles;
    for (int i = 0; i < 3; ++i) {
        hostiles.push_back(&World().CreateObject("Hostile"));
        GameModel::PlayerTargets.emplace_back(hostiles.back());
    }
    engine::LogCapture log;
    // Three hostiles are not more than three: no order however long it waits.
    StepSeconds(60.0);
    EXPECT_EQ(log.Count("A.I. Attack~!!"), 0u);
    EXPECT_EQ(GameModel::OpponentTactic, game::TacticTypes::Defend);

    GameModel::PlayerTargets.emplace_back(&World().CreateObject("Hostile"));
    std::vector<float> orders;
    float last = -1.f;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        Step();
        // Two signs are needed: a new attack time and one more log line than orders seen. The time
        // alone could also differ on the first frame, as last begins at -1.
        if (s._lastAttackTime != last && log.Count("A.I. Attack~!!") > orders.size()) {
            last = s._lastAttackTime;
            orders.push_back(s.TimeSinceSceneLoad());
            EXPECT_EQ(GameModel::OpponentTactic, game::TacticTypes::Attack);
            // The test runs when a unit is due, not every frame.
            EXPECT_GT(s._timerToSpawn, 7.f);
        }
    }
    ASSERT_GE(orders.size(), 2u);
    EXPECT_GT(orders.front(), 60.f);
    for (size_t i = 1; i < orders.size(); ++i) {
        EXPECT_GT(orders[i] - orders[i - 1], 25.f);
    }
}

}  // namespace
