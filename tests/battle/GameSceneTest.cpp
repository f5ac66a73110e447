// The Game scene's content: the troop list and the army layouts as data files (what they hold and
// how a bad entry is reported), and the field they are laid out on.

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Inertia.h"
#include "content/Armies.h"
#include "content/DataFieldReader.h"
#include "content/FieldLayout.h"
#include "content/UnitData.h"
#include "engine/core/Registry.h"
#include "engine/navigation/NavSurface.h"
#include "engine/ui/UiSystem.h"

namespace {

using content::DataFileError;
using game::GameModel;

// Runs a parse and hands back its error text, so that a test can search it for the expected part.
// Only DataFileError is caught; another kind of exception escapes and fails the test.
std::string ErrorOf(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const DataFileError& e) {
        return e.what();
    }
    // None of the expected messages contains this word, so a bad file that gets through fails its
    // test with "(accepted)" printed as the reason.
    return "(accepted)";
}

// The set keeps each tab once, so its size is the number of tabs in use, however many troops share
// one. The lowest unlock level must be 1, or a new player would have nothing to buy.
TEST(GameSceneTroops, TheListFillsFiveTabsUnlockingUpToAboutForty) {
    const content::TroopDataSet& data = content::GetTroopData();
    EXPECT_GE(data.troops.size(), 28u);
    EXPECT_LE(data.troops.size(), 36u);
    std::set<content::UnitTab> tabs;
    // The starting values 0 and 100 lie outside the ranges checked below, so an empty list would
    // fail the level checks as well as the size check.
    int highest = 0;
    int lowest = 100;
    for (const content::TroopEntry& t : data.troops) {
        tabs.insert(t.tab);
        highest = std::max(highest, t.unlockLevel);
        lowest = std::min(lowest, t.unlockLevel);
        EXPECT_FALSE(t.name.empty());
    }
    EXPECT_EQ(tabs.size(), 5u);
    EXPECT_EQ(lowest, 1);
    EXPECT_GE(highest, 35);
    EXPECT_LE(highest, 45);
}

// For each level, takes the cheapest and the dearest of the troops unlocked by then and divides
// the level's gold by their prices. The divisions are on integers and round down: 100 gold at a
// price of 12 counts as 8 units.
TEST(GameSceneTroops, EveryLevelsGoldBuysASensibleArmyOfWhatIsUnlocked) {
    testsupport::FreshPreferences prefs;
    const content::TroopDataSet& data = content::GetTroopData();
    for (int level = 1; level <= 45; ++level) {
        GameModel::SetLevel(level);
        // Comes after SetLevel, because the gold checked below has to be that of the level just
        // set.
        GameModel::ResetGold();
        // Both prices become divisors, and dearest starts at 0, so each level needs at least one
        // unlocked troop. The lowest unlock level of 1, checked in the test above, provides it.
        int cheapest = 1 << 30, dearest = 0, unlocked = 0;
        for (const content::TroopEntry& t : data.troops) {
            // Troops from earlier levels stay available, so the cheapest price can only stay or
            // fall as the level rises, and the dearest can only stay or rise.
            if (t.unlockLevel <= level) {
                cheapest = std::min(cheapest, t.price);
                dearest = std::max(dearest, t.price);
                ++unlocked;
            }
        }
        EXPECT_GE(unlocked, 3) << level;
        EXPECT_GE(GameModel::Gold / cheapest, 8) << level;    // a squad, not a lone unit
        EXPECT_LE(GameModel::Gold / cheapest, 100) << level;  // the grid holds it easily
        // With the dearest troop at 50, for example, 99 gold gives 1 and fails, while 100 gives 2
        // and passes.
        EXPECT_GE(GameModel::Gold / dearest, 2) << level;     // even the newest kind comes in pairs
    }
}

// One faulty file and the part of the error it must cause. The message is searched for inside the
// whole error text, so it may leave out the end, as the 'tab' case does with the list of allowed
// names.
struct BadTroops {
    const char* text;
    const char* message;
};

class GameSceneTroopErrors : public ::testing::TestWithParam<BadTroops> {};

// Parses against the game's real unit data, which is what lets a kind be known by name and still
// be refused for having no unit entry.
TEST_P(GameSceneTroopErrors, NameTheFileTheEntryAndTheField) {
    const std::string got = ErrorOf(
        [] { content::ParseTroopData(GetParam().text, "troops.json", game::GetUnitData()); });
    EXPECT_NE(got.find(GetParam().message), std::string::npos) << got;
}

// Wraps entries into a whole file by joining adjacent string literals, so the argument must itself
// be a literal. A raw string is a single token, so the commas inside it do not split the macro's
// argument, and one argument can hold two entries.
#define TROOP(fields) "{\"troops\": [" fields "]}"
// Apart from the first case, each text breaks a single rule and is valid otherwise, so the error
// can only come from the field named. Dragon is no kind at all, while Random is a kind without
// unit data, and the two give different messages. A repeated kind is blamed on the second entry,
// index 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, GameSceneTroopErrors,
    ::testing::Values(
        BadTroops{"[]", "troops.json: must hold an object with a non-empty list 'troops'"},
        BadTroops{TROOP(R"({"kind": "Dragon", "tab": "Melee", "price": 5, "unlockLevel": 1})"),
                  "troops.json, troop 0 (Dragon), field 'kind': is not a unit kind"},
        BadTroops{TROOP(R"({"kind": "Random", "tab": "Melee", "price": 5, "unlockLevel": 1})"),
                  "troops.json, troop 0 (Random), field 'kind': has no entry in the unit data"},
        BadTroops{TROOP(R"({"kind": "Archer", "tab": "Bows", "price": 5, "unlockLevel": 1})"),
                  "troops.json, troop 0 (Archer), field 'tab': must be one of"},
        BadTroops{TROOP(R"({"kind": "Archer", "tab": "Misc", "price": 0, "unlockLevel": 1})"),
                  "troops.json, troop 0 (Archer), field 'price': must be at least 1"},
        BadTroops{TROOP(R"({"kind": "Archer", "tab": "Misc", "price": 2.5, "unlockLevel": 1})"),
                  "troops.json, troop 0 (Archer), field 'price': must be a whole number"},
        BadTroops{TROOP(R"({"kind": "Archer", "tab": "Misc", "price": 5})"),
                  "troops.json, troop 0 (Archer), field 'unlockLevel': is missing"},
        BadTroops{TROOP(R"({"kind": "Archer", "tab": "Misc", "price": 5, "unlockLevel": 1},
                           {"kind": "Archer", "tab": "Misc", "price": 5, "unlockLevel": 2})"),
                  "troops.json, troop 1 (Archer), field 'kind': is listed twice"},
        BadTroops{TROOP(R"({"kind": "Archer", "tab": "Misc", "price": 5, "unlockLevel": 1,
                            "cost": 3})"),
                  "troops.json, troop 0 (Archer), field 'cost': is not a known field"}));
#undef TROOP

// A valid army file with one template swapped for `blocks`.
std::string ArmiesWith(const std::string& path, const std::string& blocks) {
    // The text gets one entry for each required template, in the order of RequiredArmyTemplates. A
    // path that matches none of them leaves every entry valid.
    std::string text = "{\"armies\": {";
    bool first = true;
    for (const std::string& p : content::RequiredArmyTemplates()) {
        // The brackets around the key make it a std::string before the separator is added. Without
        // them two character pointers would be added, which does not compile.
        text += (first ? "" : ", ") + ("\"" + p + "\": ");
        if (p == path) {
            text += blocks;
        } else if (content::IsPlacedAtOrigin(p)) {
            // A template placed at the origin gives its points in field coordinates. An enemy army
            // needs a point at x = -500 or below, and -560 meets that.
            text += R"([{"points": "enemy", "x": -560, "z": 8}])";
        } else {
            // Other templates are placed around a root of their own, so x is an offset that may be
            // at most 60 either way; 0 is within it.
            text += R"([{"points": "enemy", "x": 0, "z": 8}])";
        }
        first = false;
    }
    return text + "}}";
}

// Checks the shipped data against what the battle looks up: each required template is registered,
// each enemy army has points, and the unit count stays within the cap.
TEST(GameSceneArmies, EveryTemplateTheBattleAsksForIsThereAndItsPointsSpawn) {
    const content::ArmyDataSet& data = content::GetArmyData();
    // Registration has to come before the lookups, which search the registry by path.
    content::RegisterArmyTemplates(data);
    for (const std::string& path : content::RequiredArmyTemplates()) {
        EXPECT_NE(engine::FindTemplate(path), nullptr) << path;
    }
    // Runs over 29 armies, 0 to 28 inclusive. The error test further down relies on 28 being the
    // last, since it uses 29 as an unknown name.
    for (int n = 0; n <= 28; ++n) {
        const std::string path = "EnemyArmies/EnemyArmyLevel" + std::to_string(n);
        const int points = data.PointCount(path, content::SpawnPointSide::Enemy);
        EXPECT_GT(points, 0) << path;
        // Up to level 52 a point spawns at most one extra, from level 21 on; with the third
        // side's largest group the battle stays under the cap, which only the highest levels meet.
        const int most = (n >= 21 ? 2 : 1) * points +
                         data.PointCount("AllyArmies/AllyArmy3", content::SpawnPointSide::Army);
        // An army of 20 points, for example, counts as 20 up to n = 20 but as 2 * 20 = 40 from n =
        // 21, and the army points of AllyArmy3 are added to either.
        EXPECT_LE(most, GameModel::MaxEnemyUnits) << path;
    }
    // Later levels bring more.
    EXPECT_LT(data.PointCount("EnemyArmies/EnemyArmyLevel1", content::SpawnPointSide::Enemy),
              data.PointCount("EnemyArmies/EnemyArmyLevel20", content::SpawnPointSide::Enemy));
    // Unlike an enemy army, this one may have no points of its side at all.
    EXPECT_EQ(data.PointCount("AllyArmies/AllyArmy0", content::SpawnPointSide::Army), 0);
    EXPECT_GT(data.PointCount("AllyArmies/AllyArmy3", content::SpawnPointSide::Army), 0);
}

// The template to replace, the JSON value to put in its place, and a part of the error that must
// follow. The value need not be a list, which is how the last case tests the type check.
struct BadArmy {
    const char* path;
    const char* blocks;
    const char* message;
};

class GameSceneArmyErrors : public ::testing::TestWithParam<BadArmy> {};

// The lambda captures the case by reference; this holds because ErrorOf runs it before returning.
TEST_P(GameSceneArmyErrors, NameTheFileTheArmyTheBlockAndTheField) {
    const BadArmy& c = GetParam();
    const std::string got =
        ErrorOf([&] { content::ParseArmyData(ArmiesWith(c.path, c.blocks), "armies.json"); });
    EXPECT_NE(got.find(c.message), std::string::npos) << got;
}

// Each case spoils one template in an otherwise valid file. In the AllyArmy2 case the rows step by
// dz from z = 8, so the twelfth lands at 8 + 11 * 4 = 52, the point the error names. The wave case
// has 80 against a limit of 60, and the EnemyArmyLevel2 case has -480 where -500 or less is
// needed. A misspelt field such as 'colums' is an error, so it cannot quietly fall back to a
// default.
INSTANTIATE_TEST_SUITE_P(
    Blocks, GameSceneArmyErrors,
    ::testing::Values(
        BadArmy{"EnemyArmies/EnemyArmyLevel3", R"([{"points": "ally", "x": -560, "z": 8}])",
                "armies.json, army 'EnemyArmies/EnemyArmyLevel3', block 0, field 'points'"},
        BadArmy{"EnemyArmies/EnemyArmyLevel3",
                R"([{"points": "enemy", "x": -560, "z": 8, "kind": "Dragon"}])",
                "block 0, field 'kind': is not a unit kind"},
        BadArmy{"EnemyArmies/EnemyArmyLevel3",
                R"([{"points": "enemy", "x": -560, "z": 8, "columns": 0}])",
                "block 0, field 'columns': must be at least 1"},
        BadArmy{"EnemyArmies/EnemyArmyLevel3",
                R"([{"points": "enemy", "x": -560, "z": 8, "colums": 2}])",
                "block 0, field 'colums': is not a known field"},
        BadArmy{
            "AllyArmies/AllyArmy2",
            R"([{"points": "army", "x": -560, "z": 8, "rows": 30, "dz": 4}])",
            "army 'AllyArmies/AllyArmy2', block 0: a spawn point at (-560, 52) is off the ground "
            "strip"},
        BadArmy{"EnemyArmies/AddedEnemiesNormalB", R"([{"points": "enemy", "x": 80, "z": 8}])",
                "block 0: a wave's spawn point must lie within 60 in x of its root"},
        BadArmy{"EnemyArmies/EnemyArmyLevel2", R"([{"points": "enemy", "x": -480, "z": 8}])",
                "army 'EnemyArmies/EnemyArmyLevel2': needs an enemy spawn point at or below x = "
                "-500"},
        BadArmy{"EnemyArmies/EnemyArmyLevel9", R"({})", "must be a list of spawn blocks"}));

TEST(GameSceneArmies, AMissingOrUnknownTemplateIsReported) {
    std::string text = ArmiesWith("", "");
    // Must match the way ArmiesWith writes a key, including the colon and the space after it.
    const std::string missing = "\"EnemyArmies/EnemyArmyLevel28\": ";
    const auto at = text.find(missing);
    // Stops here if the key is not found, because replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    std::string without = text;
    // Renaming the key both adds an unknown template and takes away a required one; the unknown
    // name is the error expected.
    without.replace(at, missing.size(), "\"EnemyArmies/EnemyArmyLevel29\": ");
    EXPECT_NE(ErrorOf([&] { content::ParseArmyData(without, "a.json"); })
                  .find("a.json, army 'EnemyArmies/EnemyArmyLevel29': is not a template the "
                        "battle uses"),
              std::string::npos);
    // With no army listed, every required template is absent, and the error names EnemyArmyLevel0.
    EXPECT_NE(ErrorOf([&] {
                  content::ParseArmyData("{\"armies\": {}}", "a.json");
              }).find("a.json, army 'EnemyArmies/EnemyArmyLevel0': is missing"),
              std::string::npos);
}

class GameSceneField : public testsupport::GameSceneTest {};

struct ScreenCase {
    glm::ivec2 size;
    int hiddenAtMost;  // markers off the screen or under the formation panel
};

// Adds the parameter through WithParamInterface because the fixture already brings the test base
// class; TestWithParam would bring it in a second time.
class GameSceneScreens : public testsupport::GameSceneTest,
                         public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GameSceneScreens, TheMarkersAreInViewAndClearOfTheFormationPanel) {
    const ScreenCase c = GetParam();
    // The size is set before the scene loads, so that the camera and the panel are laid out for
    // it. The check after Load confirms that it reached the world.
    h.backend.SetScreenSize(c.size);
    Load(1);
    ASSERT_EQ(World().ScreenSize(), c.size);
    const auto& ui = World().GetSystem<engine::UiSystem>();
    int hidden = 0;
    for (const auto& m : TheGrid().Buttons) {
        const glm::vec3 s =
            engine::Camera::Main(World())->WorldToScreenPoint(m->GetTransform().Position());
        const glm::vec2 at{s.x, s.y};
        // The depth test is needed because a point behind the camera can still project to x and y
        // within the screen.
        const bool inView = s.z > 0.f && at.x > 0.f && at.y > 0.f &&
                            at.x < static_cast<float>(c.size.x) &&
                            at.y < static_cast<float>(c.size.y);
        // The condition covers the whole expression before the question mark, so a marker adds 1
        // when it is out of view or when any UI lies over it, and is never counted twice.
        hidden += inView && !ui.IsOverUi(at) ? 0 : 1;
    }
    EXPECT_LE(hidden, c.hiddenAtMost);
}

// A squarer screen keeps the panel's width, so it may hide a corner.
INSTANTIATE_TEST_SUITE_P(Sizes, GameSceneScreens,
                         ::testing::Values(ScreenCase{{1280, 720}, 0}, ScreenCase{{1920, 1080}, 0},
                                           ScreenCase{{1024, 768}, 2}));

TEST_F(GameSceneField, ThePanBoundsHoldTheGridAndTheEnemysRear) {
    Load(1);
    // The pan keeps the view between the bounds, which hold the grid and the enemy's rear.
    const game::Inertia& pan = *Scene().inertia;
    const float x = pan.GetTransform().Position().x;
    EXPECT_GT(x, pan._minXPos->GetTransform().Position().x);
    EXPECT_LT(x, pan._maxXPos->GetTransform().Position().x);
    // 28 is how far the first marker column lies from the grid's position, so the left bound must
    // be beyond the whole grid and not just its centre.
    EXPECT_LT(pan._minXPos->GetTransform().Position().x, content::field::kGridCenter.x - 28.f);
    EXPECT_GT(pan._maxXPos->GetTransform().Position().x, content::field::kEnemyRearX);
}

TEST_F(GameSceneField, TheWalkableGroundHoldsTheGridAndEveryWaveThePanAllows) {
    Load(1);
    engine::Object* ground = Named("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Tag(), "Battle ground");
    // The box is given as a centre and half sizes, so its corners are one half size away on either
    // side.
    const engine::NavBox box = ground->GetComponent<engine::NavSurface>()->WorldBox();
    const glm::vec3 lo = box.center - box.halfExtents;
    const glm::vec3 hi = box.center + box.halfExtents;
    // Points on the edge count as walkable. Height is not compared, so the test holds whatever y
    // the markers have.
    const auto walkable = [&](float x, float z) {
        return x >= lo.x && x <= hi.x && z >= lo.z && z <= hi.z;
    };
    for (const auto& m : TheGrid().Buttons) {
        const glm::vec3 p = m->GetTransform().Position();
        EXPECT_TRUE(walkable(p.x, p.z));
    }
    // Waves land up to 110 from the camera, their points up to 60 further.
    for (float x : {content::field::kCameraMinX - 170.f, content::field::kCameraMaxX + 170.f}) {
        // The 170 is the sum of the two distances, 110 + 60, taken outward from each end of the
        // camera's range, so positions between the ends are covered too.
        EXPECT_TRUE(walkable(x, content::field::kPavementMinZ)) << x;
    }
}

}  // namespace
