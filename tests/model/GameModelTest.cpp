/*
 * Checks the static state in GameModel: starting gold, the reset done by InitGame, the unit lists
 * and the progress kept in preferences. Units enter the lists through the Add functions and leave
 * through the death functions, one entry per list and call; destroying an object takes nothing
 * out. Fields keep their values between calls, so tests often write a contrasting value first or
 * call InitGame between rows. The progress accessors go to the store at each call, and the tests
 * reach past them to check the keys directly.
 */
#include <set>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/core/Random.h"

using engine::Object;
using engine::Ref;
using game::GameEvent;
using game::GameModel;
using game::TacticTypes;
using modeltest::Event;
using modeltest::Listener;

namespace {

using Model = modeltest::ModelTest;

// Compares by object identity, so units with the same name stay distinct. Duplicates are counted
// one by one, which the tests on repeated registration depend on.
size_t CountOf(const GameModel::ObjectList& list, const Object& o) {
    size_t n = 0;
    for (const auto& r : list) {
        n += r == &o ? 1 : 0;
    }
    return n;
}

// ---------------------------------------------------------------- gold

TEST_F(Model, ResetGoldFollowsTheLevel) {
    struct Row {
        int level, gold;
    };
    // The low levels fit 282 plus 6 per level, with 100 more from level 2: level 10 gives 100 + 60
    // + 282 = 442. From 11 to 31 the rows rise by 18 a level, 880 + 20 * 18 = 1240; another 18
    // would make 1258, but the rows from 32 on hold 1250.
    const Row rows[] = {{0, 282},   {1, 288},   {2, 394},   {10, 442},  {11, 880},
                        {24, 1114}, {31, 1240}, {32, 1250}, {50, 1250}, {200, 1250}};
    for (const Row& r : rows) {
        GameModel::SetLevel(r.level);
        // Overwrites the previous result, so a reset that does nothing can't pass on the rows that
        // share 1250.
        GameModel::Gold = -1;
        GameModel::ResetGold();
        EXPECT_EQ(GameModel::Gold, r.gold) << "level " << r.level;
    }
    GameModel::SetLevel(24);
    GameModel::ResetGold();
    EXPECT_EQ(GameModel::Gold * GameModel::GoldFakeMultiplier, 3342) << "as the player sees it";
}

TEST_F(Model, ResetGoldCapsTheLevelTermWithMaxLevelCappedGold) {
    // Below level 11 only the level term grows, so a lower cap shows directly.
    GameModel::SetLevel(10);
    // With the cap at 4 the level term is 6 * 4 = 24 rather than 6 * 10 = 60, so gold comes to 406
    // instead of 442.
    GameModel::MaxLevelCappedGold = 4;
    GameModel::ResetGold();
    // Set to 55 again before the check, since the field is static and a cap of 4 would reach later
    // tests.
    GameModel::MaxLevelCappedGold = 55;
    EXPECT_EQ(GameModel::Gold, 100 + 6 * 4 + 282);
}

// ---------------------------------------------------------------- InitGame

TEST_F(Model, InitGameStartsAFreshBattleWithoutFiringAnything) {
    Listener& l = MakeListener("L");
    for (Event e : modeltest::AllEvents()) {
        modeltest::Subscribe(e, GameEvent::Bind(l, Listener::For(e)));
    }
    Object& unit = MakeUnit();
    // Two calls with opposite flags put the unit in the strong, human and non-human lists, so that
    // each of the lists checked below has something to lose.
    GameModel::AddPlayerTroop(unit, true, true);
    GameModel::AddPlayerTroop(unit, false, false);
    GameModel::AddZombieTroop(unit);
    GameModel::PlayerGoldCollectors.push_back(unit);
    GameModel::EnemyGoldCollectors.push_back(unit);
    GameModel::GoldResources.emplace_back();
    GameModel::CrouchCoverList.emplace_back();
    GameModel::PlayerTactic = TacticTypes::Attack;
    GameModel::OpponentTactic = TacticTypes::Attack;
    GameModel::AdditionalEnemyUnits = true;
    GameModel::MinTroopsCountB = 9;
    GameModel::SetLevel(11);
    GameModel::Gold = 5;

    GameModel::InitGame();

    EXPECT_EQ(GameModel::Gold, 880);
    // Goes from Attack back to Defend without an announcement: a listener is subscribed to the
    // tactic change, and the log is still empty at the end.
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Defend);
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Attack) << "the opponent's is left alone";
    EXPECT_FALSE(GameModel::AdditionalEnemyUnits);
    EXPECT_EQ(GameModel::MinTroopsCountB, 2);
    for (const GameModel::ObjectList* list :
         {&GameModel::PlayerGoldCollectors, &GameModel::PlayerTroops, &GameModel::PlayerHumanTroops,
          &GameModel::PlayerNonHumanTroops, &GameModel::EnemyGoldCollectors,
          &GameModel::PlayerStrongTroops, &GameModel::ArmyTargets, &GameModel::ZombieTargets,
          &GameModel::PlayerTargets}) {
        EXPECT_TRUE(list->empty());
    }
    EXPECT_TRUE(GameModel::GoldResources.empty());
    EXPECT_TRUE(GameModel::CrouchCoverList.empty());
    EXPECT_TRUE(log.empty()) << "InitGame fires no event";
}

TEST_F(Model, MinTroopsCountAIsOneUpToLevelSevenWithoutADraw) {
    for (int level : {0, 1, 7}) {
        GameModel::SetLevel(level);
        // Notes the first value for this seed, then seeds again. If InitGame drew a number, the
        // Value call after it would return a later one of the sequence and the comparison would
        // fail.
        engine::Random::Seed(77);
        const float expectedNext = engine::Random::Value();
        engine::Random::Seed(77);
        GameModel::MinTroopsCountA = 0;
        GameModel::InitGame();
        EXPECT_EQ(GameModel::MinTroopsCountA, 1) << "level " << level;
        EXPECT_EQ(engine::Random::Value(), expectedNext) << "nothing drawn at level " << level;
    }
}

TEST_F(Model, MinTroopsCountAAboveLevelSevenIsDrawnFromTwoToFourInclusive) {
    for (int level : {8, 30}) {
        GameModel::SetLevel(level);
        engine::Random::Seed(5);
        // The upper bound of the integer Range is exclusive, so 2 and 5 yield 2, 3 or 4. Repeating
        // the same draw and then comparing the next Value ties down both the range and the number
        // of draws.
        const int expected = engine::Random::Range(2, 5);
        const float expectedNext = engine::Random::Value();
        engine::Random::Seed(5);
        GameModel::InitGame();
        EXPECT_EQ(GameModel::MinTroopsCountA, expected) << "level " << level;
        EXPECT_EQ(engine::Random::Value(), expectedNext) << "exactly one draw";
    }
    std::set<int> seen;
    GameModel::SetLevel(8);
    // Carries on from the fixed seed, so the outcome is the same on each run. The set shows that
    // both ends are reached and nothing outside them.
    for (int i = 0; i < 200; ++i) {
        GameModel::InitGame();
        seen.insert(GameModel::MinTroopsCountA);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

// ---------------------------------------------------------------- registries

TEST_F(Model, AddPlayerTroopFilesTheUnitByItsFlags) {
    struct Row {
        bool strong, human;
    };
    for (const Row r : {Row{true, false}, Row{true, true}, Row{false, true}, Row{false, false}}) {
        SCOPED_TRACE(testing::Message() << "strong " << r.strong << ", human " << r.human);
        GameModel::InitGame();
        Object& t = MakeUnit();
        GameModel::AddPlayerTroop(t, r.strong, r.human);
        EXPECT_EQ(CountOf(GameModel::PlayerTroops, t), 1u);
        EXPECT_EQ(CountOf(GameModel::ZombieTargets, t), 1u);
        EXPECT_EQ(CountOf(GameModel::ArmyTargets, t), 1u);
        EXPECT_EQ(CountOf(GameModel::PlayerStrongTroops, t), r.strong ? 1u : 0u);
        EXPECT_EQ(CountOf(GameModel::PlayerHumanTroops, t), r.human ? 1u : 0u);
        EXPECT_EQ(CountOf(GameModel::PlayerNonHumanTroops, t), r.human ? 0u : 1u);
        EXPECT_TRUE(GameModel::PlayerTargets.empty()) << "the player's own units are no targets";

        // The death call gets no flags, so it has to remove the unit from whichever lists the
        // flags chose at registration and leave the others as they are.
        GameModel::RegisterPlayerTroopDeath(t);
        for (const GameModel::ObjectList* list :
             {&GameModel::PlayerTroops, &GameModel::ZombieTargets, &GameModel::ArmyTargets,
              &GameModel::PlayerStrongTroops, &GameModel::PlayerHumanTroops,
              &GameModel::PlayerNonHumanTroops}) {
            EXPECT_TRUE(list->empty());
        }
    }
}

TEST_F(Model, OpponentAndArmyUnitsBecomeTargetsOfTheOtherSides) {
    Object& zombie = MakeUnit("Zombie");
    Object& army = MakeUnit("Army");
    GameModel::AddZombieTroop(zombie);
    GameModel::AddArmyTroop(army);
    EXPECT_EQ(GameModel::PlayerTargets, (GameModel::ObjectList{zombie, army}));
    EXPECT_EQ(GameModel::ArmyTargets, (GameModel::ObjectList{zombie}));
    EXPECT_EQ(GameModel::ZombieTargets, (GameModel::ObjectList{army}));
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

// Each death operation takes one entry out of exactly its own lists. One object registered on all
// three sides shows which lists each touches.
TEST_F(Model, EachDeathOperationRemovesOneEntryFromItsListsOnly) {
    struct Sizes {
        size_t playerTroops, strong, human, zombieTargets, armyTargets, playerTargets;
        bool operator==(const Sizes&) const = default;
    };
    struct Row {
        const char* name;
        void (*death)(const Ref<Object>&);
        Sizes after;
    };
    // Before a death the unit has one entry in each player list and two in each target list,
    // because two sides feed each of those: ZombieTargets from player and army, ArmyTargets from
    // player and zombie, PlayerTargets from zombie and army. A zombie death takes one from
    // ArmyTargets and one from PlayerTargets, which gives 1, 1, 1, 2, 1, 1.
    const Row rows[] = {
        {"player", &GameModel::RegisterPlayerTroopDeath, {0, 0, 0, 1, 1, 2}},
        {"army", &GameModel::RegisterArmyTroopDeath, {1, 1, 1, 1, 2, 1}},
        {"zombie", &GameModel::RegisterZombieTroopDeath, {1, 1, 1, 2, 1, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GameModel::InitGame();
        Object& u = MakeUnit();
        GameModel::AddPlayerTroop(u, true, true);
        GameModel::AddZombieTroop(u);
        GameModel::AddArmyTroop(u);
        r.death(u);
        const Sizes got{GameModel::PlayerTroops.size(),      GameModel::PlayerStrongTroops.size(),
                        GameModel::PlayerHumanTroops.size(), GameModel::ZombieTargets.size(),
                        GameModel::ArmyTargets.size(),       GameModel::PlayerTargets.size()};
        EXPECT_TRUE(got == r.after);
    }
}

// Registration keeps duplicates, so adds and deaths have to balance. PlayerTroops goes from other,
// t, t to other, t and then to other; a unit added twice but reported dead once would stay listed.
TEST_F(Model, RegisteringTwiceNeedsTwoDeaths) {
    Object& t = MakeUnit();
    Object& other = MakeUnit("Other");
    GameModel::AddPlayerTroop(other, false, true);
    GameModel::AddPlayerTroop(t, false, true);
    GameModel::AddPlayerTroop(t, false, true);
    EXPECT_EQ(CountOf(GameModel::PlayerTroops, t), 2u);

    GameModel::RegisterPlayerTroopDeath(t);
    EXPECT_EQ(GameModel::PlayerTroops, (GameModel::ObjectList{other, t}));
    EXPECT_EQ(CountOf(GameModel::ZombieTargets, t), 1u);
    EXPECT_EQ(CountOf(GameModel::PlayerHumanTroops, t), 1u);
    GameModel::RegisterPlayerTroopDeath(t);
    EXPECT_EQ(GameModel::PlayerTroops, (GameModel::ObjectList{other}));
    EXPECT_EQ(GameModel::ArmyTargets, (GameModel::ObjectList{other}));
}

TEST_F(Model, RemovingAnUnregisteredUnitChangesNothing) {
    Object& a = MakeUnit("A");
    Object& z = MakeUnit("Z");
    Object& stranger = MakeUnit("Stranger");
    GameModel::AddPlayerTroop(a, true, false);
    GameModel::AddZombieTroop(z);
    const auto before = std::vector<GameModel::ObjectList>{
        GameModel::PlayerTroops,      GameModel::PlayerStrongTroops,
        GameModel::PlayerHumanTroops, GameModel::PlayerNonHumanTroops,
        GameModel::ZombieTargets,     GameModel::ArmyTargets,
        GameModel::PlayerTargets};
    GameModel::RegisterPlayerTroopDeath(stranger);
    GameModel::RegisterArmyTroopDeath(stranger);
    GameModel::RegisterZombieTroopDeath(stranger);
    GameModel::RegisterPlayerTroopDeath(Ref<Object>());
    const auto after = std::vector<GameModel::ObjectList>{
        GameModel::PlayerTroops,      GameModel::PlayerStrongTroops,
        GameModel::PlayerHumanTroops, GameModel::PlayerNonHumanTroops,
        GameModel::ZombieTargets,     GameModel::ArmyTargets,
        GameModel::PlayerTargets};
    EXPECT_EQ(before, after);
}

TEST_F(Model, ADestroyedUnitKeepsItsEntriesUntilItsDeathIsRegistered) {
    Object& u = MakeUnit();
    // Taken while the unit exists, because u can't be used after the destruction. The dead Ref
    // still equals the stored entries, which lets the death call find them.
    const Ref<Object> ref(u);
    GameModel::AddZombieTroop(u);
    World().Destroy(u);
    Step();
    ASSERT_EQ(GameModel::PlayerTargets.size(), 1u);
    EXPECT_FALSE(GameModel::PlayerTargets[0].IsAlive()) << "readers must test entries";
    GameModel::RegisterZombieTroopDeath(ref);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_TRUE(GameModel::ArmyTargets.empty());
}

// ---------------------------------------------------------------- persisted progress

TEST_F(Model, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(GameModel::Level(), 1);
    EXPECT_EQ(GameModel::PlayerColor(), 0);
    EXPECT_TRUE(GameModel::FirstLaunch());
    EXPECT_FALSE(GameModel::TutorialFinished());
    EXPECT_FALSE(GameModel::PlayerColorSet());
    EXPECT_FALSE(GameModel::FirstMissionPressed());
    EXPECT_FALSE(GameModel::PlaceTutorialFinished());
    EXPECT_FALSE(GameModel::IsTabSquareShown(0));
    EXPECT_FALSE(GameModel::IsTabSquareShown(3));
}

TEST_F(Model, IntAccessorsReadAndWriteTheirKeyAtEachCall) {
    struct Row {
        const char* key;
        int (*get)();
        void (*set)(int);
    };
    const Row rows[] = {{"LEVEL", &GameModel::Level, &GameModel::SetLevel},
                        {"PLAYER_COLOR", &GameModel::PlayerColor, &GameModel::SetPlayerColor}};
    auto& store = Prefs();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        r.set(17);
        EXPECT_EQ(store.GetInt(r.key, -1), 17);
        // Written behind the accessor's back, so a value remembered from the earlier set would
        // still read 17 and fail.
        store.SetInt(r.key, 23);
        EXPECT_EQ(r.get(), 23) << "nothing cached";
    }
}

TEST_F(Model, FlagsAreTrueOnlyForAStoredOneAndAreWrittenAsOneOrZero) {
    struct Row {
        const char* key;
        bool (*get)();
        void (*set)(bool);
        bool byDefault;
    };
    const Row rows[] = {
        {"TUTORIAL_FINISHEDA", &GameModel::TutorialFinished, &GameModel::SetTutorialFinished,
         false},
        {"PLAYER_COLOR_SET", &GameModel::PlayerColorSet, &GameModel::SetPlayerColorSet, false},
        {"FIRST_LAUNCH", &GameModel::FirstLaunch, &GameModel::SetFirstLaunch, true},
        {"FIRST_MISSION_PRESSED", &GameModel::FirstMissionPressed,
         &GameModel::SetFirstMissionPressed, false},
        {"PLACE_TUTORIAL_FINISHED", &GameModel::PlaceTutorialFinished,
         &GameModel::SetPlaceTutorialFinished, false},
    };
    auto& store = Prefs();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // Has to come before the first write, since the default applies just while the key is
        // absent.
        EXPECT_EQ(r.get(), r.byDefault);
        EXPECT_FALSE(store.HasKey(r.key)) << "reading writes nothing";
        r.set(true);
        EXPECT_EQ(store.GetInt(r.key, -1), 1);
        EXPECT_TRUE(r.get());
        r.set(false);
        EXPECT_EQ(store.GetInt(r.key, -1), 0);
        EXPECT_FALSE(r.get());
        // For FIRST_LAUNCH this also shows that a stored value other than 1 reads as false and
        // doesn't fall back to the default of true.
        store.SetInt(r.key, 2);
        EXPECT_FALSE(r.get()) << "only 1 is true";
        store.SetInt(r.key, 1);
        EXPECT_TRUE(r.get());
    }
}

TEST_F(Model, TabSquareFlagsUseTheIndexInDecimal) {
    auto& store = Prefs();
    store.SetInt("TAB_SHOWN3", 1);
    EXPECT_TRUE(GameModel::IsTabSquareShown(3));
    EXPECT_FALSE(GameModel::IsTabSquareShown(30));
    store.SetInt("TAB_SHOWN3", 2);
    EXPECT_FALSE(GameModel::IsTabSquareShown(3));

    // The setter takes just the index and stores 1, with no argument for clearing a flag. All
    // digits of the index go into the key, so 12 writes TAB_SHOWN12 and leaves TAB_SHOWN1 absent.
    GameModel::SetTabSquareShown(12);
    EXPECT_EQ(store.GetInt("TAB_SHOWN12", -1), 1);
    EXPECT_FALSE(store.HasKey("TAB_SHOWN1"));
    EXPECT_TRUE(GameModel::IsTabSquareShown(12));
}

}  // namespace
