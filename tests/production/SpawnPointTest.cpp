// Army spawn points: how many units a point spawns by level, the kind filter at x = -500, the
// Random kind, the 190-unit cap, where a point's units stand and how they are marked.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "content/UnitTemplates.h"
#include "engine/core/Log.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "production/ArmySpawnPoint.h"
#include "production/EnemySpawnPoint.h"
#include "units/Character.h"

namespace {

using game::GameModel;
using game::UnitsRegistry;
using game::UnitTypes;

// Fixture shared by the enemy and army point tests. It resets the model and the units registry,
// can narrow the enemy draw to one kind, and builds points that have not started yet, so a test
// can either step the world or call SpawnUnit directly.
class SpawnPoints : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        static const bool registered = [] {
            game::RegisterUnitTemplates();
            return true;
        }();
        (void)registered;
        GameModel::InitGame();
        UnitsRegistry::Init();
    }
    // DrawOnly leaves the static DefaultUnits pointing into this fixture, so the registry is set
    // up again before _group is destroyed.
    void TearDown() override { UnitsRegistry::Init(); }

    // Enemy points draw only this kind.
    void DrawOnly(UnitTypes kind) {
        _group = {kind};
        // The registry holds only the address, so the group has to be a member that outlives every
        // spawn of the test.
        UnitsRegistry::DefaultUnits = &_group;
    }

    template <class Point>
    Point& MakePoint(float x, UnitTypes type = UnitTypes::GoldMiner) {
        engine::Object& o = World().CreateObject("Point");
        o.GetTransform().SetPosition({x, 0.f, 8.f});
        // A yaw of -90 makes the point face along negative x, which the placement test later
        // expects of its units.
        o.GetTransform().SetEulerAngles({0.f, -90.f, 0.f});
        auto& p = o.AddComponent<Point>();
        p._unitType = type;
        return p;
    }

    // The mean number of extra spawns a point schedules when it starts at this level.
    template <class Point>
    double MeanExtras(int level, int points) {
        // Has to come before the points start, because the start decides how many extras to
        // schedule.
        GameModel::SetLevel(level);
        // Extras are counted by their log messages and not by units, so the capture must be open
        // before the starts run.
        engine::LogCapture log;
        std::vector<Point*> made;
        for (int i = 0; i < points; ++i) {
            made.push_back(&MakePoint<Point>(-600.f));
        }
        Step(1, 0.f);  // the starts, with no time for the spawns to come due
        for (Point* p : made) {
            // Removing the points before their spawns come due keeps thousands of units out of the
            // world, and lets the next call begin without leftover points.
            World().Destroy(p->GetObject());
        }
        Step(1, 0.f);
        return static_cast<double>(log.Count("SpawnAdditionalUnit")) / points;
    }

private:
    UnitsRegistry::Group _group;
};

// Expected mean number of extras per point at one level, for each of the two point types.
struct ExtrasCase {
    int level;
    double enemy;
    double army;
};

class SpawnPointExtras : public SpawnPoints, public ::testing::WithParamInterface<ExtrasCase> {};

// For a single yes-or-no draw the mean over 2000 points has a standard deviation of at most 0.5 /
// sqrt(2000), about 0.011, so a tolerance of 0.05 leaves more than four of them.
TEST_P(SpawnPointExtras, HigherLevelsScheduleMoreUnitsPerPoint) {
    const ExtrasCase c = GetParam();
    EXPECT_NEAR(MeanExtras<game::EnemySpawnPoint>(c.level, 2000), c.enemy, 0.05) << c.level;
    EXPECT_NEAR(MeanExtras<game::ArmySpawnPoint>(c.level, 2000), c.army, 0.05) << c.level;
}

// The pairs 20 and 21, 40 and 41 sit on both sides of a change. The enemy chance is 1 - level /
// 200, so level 53 gives 0.735, counted twice there and three times at 101. The army's first term
// is 1 - 3 * level / 1000, and from the level 61 case on two more units come at 1 - level / 1000
// each: 0.817 + 2 * 0.939 = 2.695.
INSTANTIATE_TEST_SUITE_P(Levels, SpawnPointExtras,
                         ::testing::Values(ExtrasCase{20, 0.0, 0.0}, ExtrasCase{21, 0.895, 0.0},
                                           ExtrasCase{40, 0.8, 0.0}, ExtrasCase{41, 0.795, 0.877},
                                           ExtrasCase{53, 2 * 0.735, 1 - 0.159},
                                           ExtrasCase{61, 2 * 0.695, (1 - 0.183) + 2 * (1 - 0.061)},
                                           ExtrasCase{101, 3 * 0.495,
                                                      (1 - 0.303) + 2 * (1 - 0.101)},
                                           ExtrasCase{200, 0.0, (1 - 0.6) + 2 * (1 - 0.2)}));

TEST_F(SpawnPoints, EnemyPointStartPutsTheOpponentOnDefenceAndSpawnsWithinATenthOfASecond) {
    DrawOnly(UnitTypes::Spider1L);
    // Set to the opposite tactic first, and a collector added below, so that the checks can only
    // pass if the start changes both.
    GameModel::OpponentTactic = game::TacticTypes::Attack;
    GameModel::EnemyGoldCollectors.push_back(&World().CreateObject("Collector"));
    MakePoint<game::EnemySpawnPoint>(-600.f);
    // A frame of no length runs the start but brings no spawn due, which is why PlayerTargets is
    // still empty afterwards.
    Step(1, 0.f);
    EXPECT_EQ(GameModel::OpponentTactic, game::TacticTypes::Defend);
    EXPECT_TRUE(GameModel::EnemyGoldCollectors.empty());
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    StepSeconds(0.12);
    EXPECT_EQ(GameModel::PlayerTargets.size(), 1u);
}

// One draw at one x. The spawned kind is read only when spawns is true, so the filtered cases
// leave it empty.
struct FilterCase {
    float x;
    UnitTypes drawn;
    bool spawns;
    UnitTypes spawned;
};

class SpawnPointFilter : public SpawnPoints, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SpawnPointFilter, SmallKindsOnlyComeFromTheFarSideOfTheLine) {
    const FilterCase c = GetParam();
    DrawOnly(c.drawn);
    auto& point = MakePoint<game::EnemySpawnPoint>(c.x);
    point.SpawnUnit();
    Step();
    // A filtered draw costs the point only this spawn, unlike the Random kind and the unit cap,
    // which remove the point.
    EXPECT_TRUE(point.GetObject().GetComponent<game::EnemySpawnPoint>()) << "the point stays";
    ASSERT_EQ(GameModel::PlayerTargets.size(), c.spawns ? 1u : 0u);
    if (c.spawns) {
        auto* unit = GameModel::PlayerTargets.front()->GetComponent<game::Character>();
        ASSERT_NE(unit, nullptr);
        // MakePoint set GoldMiner, so this also shows that the point stores the kind it finally
        // spawned, after any replacement.
        EXPECT_EQ(point._unitType, c.spawned);
        EXPECT_EQ(GameModel::PlayerTargets.front()->Name(),
                  "Enemy" + std::string(game::UnitTypeName(c.spawned)) + "0");
    }
}

// The line itself belongs to the far side: -500 spawns and -499 does not. Spider1L passes at -400,
// so the filter depends on the kind as well. The two miner kinds come out as Goblin, whichever
// side they are drawn on.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpawnPointFilter,
    ::testing::Values(FilterCase{-400.f, UnitTypes::Spider1, false, {}},
                      FilterCase{-600.f, UnitTypes::Spider1, true, UnitTypes::Spider1},
                      FilterCase{-500.f, UnitTypes::Zombie3, true, UnitTypes::Zombie3},
                      FilterCase{-499.f, UnitTypes::ZombieB2, false, {}},
                      FilterCase{-400.f, UnitTypes::Spider1L, true, UnitTypes::Spider1L},
                      FilterCase{-400.f, UnitTypes::GoldMiner, true, UnitTypes::Goblin},
                      FilterCase{-600.f, UnitTypes::GoldMinerAlien, true, UnitTypes::Goblin}));

TEST_F(SpawnPoints, RandomKindPointRemovesItselfInThreeBattlesOfTen) {
    // The drawn kind is filtered here, so a point that stays spawns nothing either.
    DrawOnly(UnitTypes::Spider0);
    // With a chance of 0.3 the share over 2000 points has a standard deviation of about 0.01, so
    // the 0.03 allowed is roughly three of them.
    constexpr int kPoints = 2000;
    std::vector<game::EnemySpawnPoint*> points;
    for (int i = 0; i < kPoints; ++i) {
        points.push_back(&MakePoint<game::EnemySpawnPoint>(-400.f, UnitTypes::Random));
    }
    int removed = 0;
    for (auto* p : points) {
        p->SpawnUnit();
        // The mark is visible at once. No step runs in this test, so even the removed points can
        // still be reached through their pointers in the second loop.
        removed += p->GetObject().IsDestroying() ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(removed) / kPoints, 0.3, 0.03);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    // Once drawn, a point is no longer Random: a second call never removes it.
    for (auto* p : points) {
        if (!p->GetObject().IsDestroying()) {
            // If the removal were drawn again, about three in ten of the remaining 1400 or so
            // points would go here.
            p->SpawnUnit();
            ASSERT_FALSE(p->GetObject().IsDestroying());
        }
    }
}

TEST_F(SpawnPoints, MoreThan190HostilesAliveMakesAPointRemoveItself) {
    DrawOnly(UnitTypes::Spider1L);
    for (int i = 0; i < 190; ++i) {
        // Bare objects without a Character are enough, since the cap goes by the number of listed
        // hostiles.
        GameModel::AddArmyTroop(&World().CreateObject("Hostile"));
    }
    auto& first = MakePoint<game::EnemySpawnPoint>(-600.f);
    // Exactly 190 are alive, which is not yet more than 190, so this point still spawns and brings
    // the total to 191. The second point then finds 191 and removes itself instead.
    first.SpawnUnit();
    EXPECT_EQ(GameModel::PlayerTargets.size(), 191u);
    auto& second = MakePoint<game::EnemySpawnPoint>(-600.f);
    second.SpawnUnit();
    EXPECT_EQ(GameModel::PlayerTargets.size(), 191u);
    EXPECT_TRUE(second.GetObject().IsDestroying());
    EXPECT_FALSE(first.GetObject().IsDestroying());
}

TEST_F(SpawnPoints, EnemyPointPlacesEachNextUnitOneStepFurtherAndMarksItAsTheOpponents) {
    DrawOnly(UnitTypes::Spider2L);
    // One hostile already present separates two counters: names number the units from 1 here,
    // while the position offset still starts at 0.
    GameModel::AddArmyTroop(&World().CreateObject("Hostile"));
    auto& point = MakePoint<game::EnemySpawnPoint>(-600.f);
    for (int i = 0; i < 3; ++i) {
        point.SpawnUnit();
    }
    ASSERT_EQ(GameModel::PlayerTargets.size(), 4u);
    const glm::vec3 at = point.GetTransform().Position();
    for (int n = 0; n < 3; ++n) {
        // Index 0 is the hostile added above, so the point's own units begin at 1.
        engine::Object& unit = *GameModel::PlayerTargets[static_cast<size_t>(n + 1)];
        const glm::vec3 d = unit.GetTransform().Position() - at;
        // Each unit stands (3, 0, 5) further than the one before: the third, with n = 2, is at (6,
        // 0, 10) from the point.
        EXPECT_NEAR(d.x, 3.f * n, 1e-4f);
        EXPECT_NEAR(d.z, 5.f * n, 1e-4f);
        EXPECT_EQ(unit.Name(), "EnemySpider2L" + std::to_string(n + 1));
        EXPECT_EQ(unit.Tag(), "Enemy");
        EXPECT_TRUE(unit.GetComponent<game::Character>()->_isEnemy);
        EXPECT_NEAR(unit.GetTransform().Forward().x, -1.f, 1e-4f);  // the point's facing
    }
    // The player may attack all four, but the third side's own hostile is not among the army's
    // targets, which leaves three.
    EXPECT_EQ(GameModel::ArmyTargets.size(), 3u);
    EXPECT_EQ(GameModel::ZombieTargets.size(), 1u);  // the third-side one only
    EXPECT_EQ(point._unitsSpawnedCount, 3);
}

TEST_F(SpawnPoints, ArmyPointSpawnsThirdSideUnitsAlongX) {
    // DrawOnly is not needed, because the army point picks its own kinds; either of the two
    // accepted below may come up.
    auto& point = MakePoint<game::ArmySpawnPoint>(-550.f);
    point.SpawnUnit();
    point.SpawnUnit();
    ASSERT_EQ(GameModel::PlayerTargets.size(), 2u);
    EXPECT_EQ(GameModel::ZombieTargets.size(), 2u);
    EXPECT_TRUE(GameModel::ArmyTargets.empty());
    const glm::vec3 at = point.GetTransform().Position();
    for (int n = 0; n < 2; ++n) {
        engine::Object& unit = *GameModel::PlayerTargets[static_cast<size_t>(n)];
        const auto* c = unit.GetComponent<game::Character>();
        EXPECT_TRUE(c->IsArmy());
        EXPECT_FALSE(c->_isEnemy);
        EXPECT_EQ(unit.Tag(), "Army");
        const std::string kind(game::UnitTypeName(c->UnitType));
        EXPECT_TRUE(kind == "ArmyShotgunB" || kind == "ArmyM4") << kind;
        // Counted by what third-side units may attack, which holds no third-side unit.
        EXPECT_EQ(
            unit.Name(),
            "Army" +
                std::string(game::UnitTypeName(unit.GetComponent<game::Character>()->UnitType)) +
                "0");
        // Army units line up along x alone, 3 apart, without the step of 5 in z that enemy points
        // add.
        EXPECT_NEAR((unit.GetTransform().Position() - at).x, 3.f * n, 1e-4f);
        EXPECT_NEAR((unit.GetTransform().Position() - at).z, 0.f, 1e-4f);
    }
}

}  // namespace
