/*
 * Checks the unit catalogue that UnitsRegistry::Init builds: which kinds have an entry, what each
 * costs, which groups they fall into and which group random units are drawn from. The registry's
 * state is static and shared, so the fixture runs Init afresh before each test, and tests that
 * need another level or seed set it and run Init again. Tests of chance reseed the generator and
 * replay the same values, which pins both the outcome and the number of draws taken.
 */
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ModelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "model/UnitsRegistry.h"

using game::GameModel;
using game::UnitInfo;
using game::UnitsRegistry;
using game::UnitTypes;
using Group = UnitsRegistry::Group;

namespace {

using enum UnitTypes;

// Init must come after the base SetUp, which starts the game model and seeds the generator: Init
// picks DefaultUnits by the current level and may draw random values.
class Catalogue : public modeltest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        UnitsRegistry::Init();
    }
};

// Shared by the test of what the catalogue holds and the test of lookups that miss, so giving one
// of these kinds an entry means removing it here and adjusting the counts 12 and 129.
const std::vector<UnitTypes> kWithoutEntry = {
    Random,  Skeleton, RandomMinorZombie, RandomNormalZombie, RandomMediumZombie, Zombie5,
    Zombie6, Zombie7,  Zombie8,           ShieldKnightLight,  RandomHardZombie,   RandomArmy};

TEST_F(Catalogue, HoldsEveryKindButTheTwelveWithoutEntry) {
    // The size check catches keys outside AllUnitTypes, which the loop below would never visit.
    // Together the counts imply 129 + 12 = 141 kinds.
    EXPECT_EQ(UnitsRegistry::UnitsInfo.size(), 129u);
    ASSERT_EQ(kWithoutEntry.size(), 12u);
    const std::set<UnitTypes> missing(kWithoutEntry.begin(), kWithoutEntry.end());
    for (UnitTypes kind : game::AllUnitTypes()) {
        EXPECT_EQ(UnitsRegistry::UnitsInfo.contains(kind), !missing.contains(kind))
            << game::UnitTypeName(kind);
    }
}

TEST_F(Catalogue, EveryTemplatePathIsUnitsSlashTheKindName) {
    for (const auto& [kind, info] : UnitsRegistry::UnitsInfo) {
        EXPECT_EQ(info.TemplatePath, "Units/" + std::string(game::UnitTypeName(kind)));
    }
    // The loop builds its expectation from the name table, so these two literals pin the actual
    // text, including the first and last parts of the path.
    EXPECT_EQ(UnitsRegistry::Find(GoldMiner)->TemplatePath, "Units/GoldMiner");
    EXPECT_EQ(UnitsRegistry::Find(Spider2LSpikes)->TemplatePath, "Units/Spider2LSpikes");
}

TEST_F(Catalogue, PricesBuildTimesAndFlagsByGroup) {
    struct Row {
        UnitTypes kind;
        int costs, buildTime;
        bool strong, human;
    };
    // At least one sample from each price group tallied below, so a wrong value is reported
    // against a named kind rather than only as a shifted count.
    const Row rows[] = {
        {GoldMinerAlien, 45, 6, false, true},   {GoblinAlien, 20, 8, false, true},
        {Archer, 70, 7, false, true},           {ShieldKnight, 80, 12, false, true},
        {Wizard, 100, 11, false, true},         {Cavalry, 150, 9, false, true},
        {GoblinCavalry, 180, 11, false, true},  {BotAlien, 300, 9, false, true},
        {UnarmedKnight, 30, 6, false, true},    {ArmyM4, 30, 6, false, true},
        {SpiderIce, 30, 6, false, true},        {Giant, 120, 7, false, true},
        {MeleeA, 120, 7, false, true},          {ZombieBarbarianB, 120, 7, false, true},
        {CyberA, 120, 7, true, false},          {CyberC, 120, 7, true, false},
        {DarkSoldier, 120, 7, false, false},    {Wasp1, 120, 7, false, false},
        {Spider2LSpikes, 120, 7, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(game::UnitTypeName(r.kind));
        const UnitInfo* info = UnitsRegistry::Find(r.kind);
        // Find returns a pointer that is null for a kind without an entry, so the test must stop
        // here before reading through it.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->TroopCosts, r.costs);
        EXPECT_EQ(info->BuildTime, r.buildTime);
        EXPECT_EQ(info->IsStrong, r.strong);
        EXPECT_EQ(info->IsHuman, r.human);
        EXPECT_EQ(UnitsRegistry::IsStrong(r.kind), r.strong);
        EXPECT_EQ(UnitsRegistry::IsHuman(r.kind), r.human);
    }
    // How many kinds each price group holds.
    std::map<std::tuple<int, int, bool, bool>, int> groups;
    for (const auto& [kind, info] : UnitsRegistry::UnitsInfo) {
        // A combination seen for the first time starts at zero and becomes 1, so an unexpected
        // price or flag shows up as an extra key in the comparison.
        ++groups[{info.TroopCosts, info.BuildTime, info.IsStrong, info.IsHuman}];
    }
    // Keys are cost, build time, strong, human. The counts add up to the 129 entries, so a new
    // kind raises one count and a repriced kind lowers one and raises another.
    const std::map<std::tuple<int, int, bool, bool>, int> expected = {
        {{45, 6, false, true}, 2},   {{20, 8, false, true}, 2},   {{70, 7, false, true}, 1},
        {{80, 12, false, true}, 1},  {{100, 11, false, true}, 1}, {{150, 9, false, true}, 1},
        {{180, 11, false, true}, 1}, {{300, 9, false, true}, 2},  {{30, 6, false, true}, 36},
        {{120, 7, false, true}, 68}, {{120, 7, true, false}, 3},  {{120, 7, false, false}, 11},
    };
    EXPECT_EQ(groups, expected);
}

TEST_F(Catalogue, KindsWithoutEntryAreAnExplicitMiss) {
    for (UnitTypes kind : kWithoutEntry) {
        SCOPED_TRACE(game::UnitTypeName(kind));
        // A new capture for each kind keeps earlier misses out of the count. The count is read
        // before IsHuman and IsStrong run, so anything those log does not affect it.
        engine::LogCapture logs;
        EXPECT_EQ(UnitsRegistry::Find(kind), nullptr);
        EXPECT_EQ(logs.Count(std::string(game::UnitTypeName(kind))), 1u)
            << "one line names the kind";
        EXPECT_FALSE(UnitsRegistry::IsHuman(kind));
        EXPECT_FALSE(UnitsRegistry::IsStrong(kind));
    }
}

TEST_F(Catalogue, GroupsHoldTheirKindsInOrder) {
    struct Row {
        const char* name;
        const Group* group;
        Group kinds;
    };
    // Rows point at the registry's own groups, so they read what Init filled in during SetUp.
    const Row rows[] = {
        {"AllSpiders",
         &UnitsRegistry::AllSpiders,
         {Spider0, Spider1, Spider2, Spider0L, Spider1L, Spider2L, Spider3L, Spider4L,
          Spider1LSpikes, Spider2LSpikes}},
        {"Spiders0", &UnitsRegistry::Spiders0, {Spider0, Spider1, Spider2}},
        {"Spiders1",
         &UnitsRegistry::Spiders1,
         {Spider0, Spider1, Spider2, Spider0L, Spider1L, Spider2L}},
        {"Spiders2",
         &UnitsRegistry::Spiders2,
         {Spider0, Spider1, Spider2, Spider0L, Spider1L, Spider2L, Spider3L, Spider4L}},
        {"Spiders3",
         &UnitsRegistry::Spiders3,
         {Spider0, Spider1, Spider2, Spider0L, Spider1L, Spider2L, Spider3L, Spider4L,
          Spider2LSpikes}},
        {"SpidersNFlies",
         &UnitsRegistry::SpidersNFlies,
         {Spider0, Spider1, Spider2, Spider0L, Spider1L, Spider2L, Spider3L, Spider4L,
          Spider2LSpikes, Wasp1, Wasp2, Fly2}},
        {"SpidersHard0", &UnitsRegistry::SpidersHard0, {Spider2LSpikes}},
        {"SpidersHard1", &UnitsRegistry::SpidersHard1, {Spider3L, Spider4L}},
        {"SpidersHard2", &UnitsRegistry::SpidersHard2, {Spider2L, Spider3L}},
        {"ArmyUnits", &UnitsRegistry::ArmyUnits, {ArmyShotgunB, ArmyM4}},
    };
    for (const Row& r : rows) {
        // Order matters as well as content, because a random unit is picked by index: reordering a
        // group changes which kind a given seed yields.
        EXPECT_EQ(*r.group, r.kinds) << r.name;
        for (UnitTypes kind : *r.group) {
            EXPECT_NE(UnitsRegistry::Find(kind), nullptr)
                << r.name << " draws only catalogued kinds";
        }
    }
}

TEST_F(Catalogue, InitTwiceGivesAnEqualCatalogue) {
    const auto first = UnitsRegistry::UnitsInfo;
    const Group firstHard1 = UnitsRegistry::SpidersHard1;
    // A different level may change which group DefaultUnits points to, but the entries and group
    // contents must stay the same. If Init appended instead of refilling, SpidersHard1 would grow
    // from two kinds to four.
    GameModel::SetLevel(30);
    UnitsRegistry::Init();
    EXPECT_EQ(UnitsRegistry::UnitsInfo, first);
    EXPECT_EQ(UnitsRegistry::SpidersHard1, firstHard1);
}

// One random value in [0, 1] that Init will draw, and which side of its threshold it must fall.
struct Draw {
    float threshold;
    // True asks for a value strictly greater than the threshold; a value equal to it counts as not
    // above.
    bool above;
};

// The first seed whose next values fall as the draws ask.
uint64_t SeedFor(const std::vector<Draw>& draws) {
    // There is no upper limit, so draws that no seed can satisfy would loop forever. An empty list
    // is met at once by seed 1.
    for (uint64_t seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        bool fits = true;
        for (const Draw& d : draws) {
            // Once one draw misses, the short circuit skips the rest. That leaves the generator at
            // an uneven position, which is harmless because the next seed resets it and the caller
            // reseeds too.
            fits = fits && ((engine::Random::Value() > d.threshold) == d.above);
        }
        if (fits) {
            return seed;
        }
    }
}

TEST_F(Catalogue, DefaultUnitsFollowsTheLevelAndTheDraws) {
    const Draw no80{0.8f, false}, yes80{0.8f, true}, no70{0.7f, false}, yes70{0.7f, true};
    struct Row {
        int level;
        std::vector<Draw> draws;  // exactly what Init must draw
        const Group* expected;
    };
    // From level 25 the first draw, against 0.8, picks the fallback group. The 0.7 draws then try
    // the hard groups, and the first success ends the drawing: at level 25, yes80 then yes70 gives
    // SpidersHard0 after two draws, while yes80 and three misses fall back to SpidersNFlies after
    // four.
    const Row rows[] = {
        {1, {}, &UnitsRegistry::Spiders0},
        {5, {}, &UnitsRegistry::Spiders0},
        {6, {}, &UnitsRegistry::Spiders1},
        {9, {}, &UnitsRegistry::Spiders1},
        {10, {no70}, &UnitsRegistry::Spiders1},
        {10, {yes70}, &UnitsRegistry::SpidersHard2},
        {11, {no70}, &UnitsRegistry::Spiders2},
        {13, {yes70}, &UnitsRegistry::SpidersHard1},
        {13, {no70, yes70}, &UnitsRegistry::SpidersHard2},
        {13, {no70, no70}, &UnitsRegistry::Spiders2},
        {15, {yes70}, &UnitsRegistry::SpidersHard0},
        {15, {no70, no70, no70}, &UnitsRegistry::Spiders2},
        {16, {no70, no70, no70}, &UnitsRegistry::Spiders3},
        {22, {no70, no70, no70}, &UnitsRegistry::AllSpiders},
        {24, {no70, no70, no70}, &UnitsRegistry::AllSpiders},
        {25, {no80, no70, no70, no70}, &UnitsRegistry::AllSpiders},
        {25, {yes80, no70, no70, no70}, &UnitsRegistry::SpidersNFlies},
        {25, {yes80, yes70}, &UnitsRegistry::SpidersHard0},
        {40, {yes80, no70, yes70}, &UnitsRegistry::SpidersHard1},
        {40, {yes80, no70, no70, yes70}, &UnitsRegistry::SpidersHard2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "level " << r.level << ", " << r.draws.size() << " draws");
        GameModel::SetLevel(r.level);
        const uint64_t seed = SeedFor(r.draws);
        engine::Random::Seed(seed);
        for (size_t i = 0; i < r.draws.size(); ++i) {
            engine::Random::Value();
        }
        // The value that follows the expected draws. If Init takes one draw more or fewer, the
        // value read after it will come from another place in the sequence.
        const float nextAfterInit = engine::Random::Value();

        // Finding the seed and peeking ahead both used up values, so the sequence is rewound for
        // Init to see it from the start.
        engine::Random::Seed(seed);
        UnitsRegistry::Init();
        EXPECT_EQ(UnitsRegistry::DefaultUnits, r.expected) << "the group itself, not a copy";
        EXPECT_EQ(engine::Random::Value(), nextAfterInit) << "no draw more, none fewer";
    }
}

TEST_F(Catalogue, RandomUnitsComeFromTheirGroup) {
    // A group of one kind leaves a single possible answer, which shows that GetRandomUnit follows
    // the DefaultUnits pointer.
    UnitsRegistry::DefaultUnits = &UnitsRegistry::SpidersHard0;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(UnitsRegistry::GetRandomUnit(), Spider2LSpikes);
    }

    UnitsRegistry::DefaultUnits = &UnitsRegistry::Spiders1;
    std::set<UnitTypes> enemies, armies;
    // With six kinds in Spiders1, 300 picks make missing one vanishingly unlikely, and the
    // fixture's fixed seed makes the result repeatable.
    for (int i = 0; i < 300; ++i) {
        enemies.insert(UnitsRegistry::GetRandomUnit());
        armies.insert(UnitsRegistry::GetRandomArmy());
    }
    const Group& s1 = UnitsRegistry::Spiders1;
    EXPECT_EQ(enemies, std::set<UnitTypes>(s1.begin(), s1.end())) << "every element, nothing else";
    // Armies come from ArmyUnits even though DefaultUnits points at spiders.
    EXPECT_EQ(armies, (std::set<UnitTypes>{ArmyShotgunB, ArmyM4}));
}

TEST_F(Catalogue, ARandomUnitTakesOneIndexDraw) {
    UnitsRegistry::DefaultUnits = &UnitsRegistry::Spiders2;
    engine::Random::Seed(99);
    // Replays by hand the draw GetRandomUnit should make. The upper bound is the group's size, 8,
    // and the result is used as an index, so this relies on Range leaving the bound out.
    const int index = engine::Random::Range(0, static_cast<int>(UnitsRegistry::Spiders2.size()));
    const float next = engine::Random::Value();
    engine::Random::Seed(99);
    EXPECT_EQ(UnitsRegistry::GetRandomUnit(), UnitsRegistry::Spiders2[static_cast<size_t>(index)]);
    EXPECT_EQ(engine::Random::Value(), next);
}

}  // namespace
