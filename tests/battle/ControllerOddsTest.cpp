// The battle controller's random choices, counted over many battles of a seeded generator: which
// enemy and allied armies a level brings, when a reinforcement wave comes instead of victory, and
// where a wave's groups land around the camera. The army templates are stand-ins that only mark
// where they were placed.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "battle/GameController.h"
#include "content/Armies.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"

namespace {

using game::GameController;
using game::GameModel;

// Plays thousands of battles in a nearly bare world and compares how often each army, wave and
// group turns up with its expected share. The fixture swaps the army templates for empty ones, so
// a placement leaves little more than an object's name and position to read. A test sets the
// player's units with Troops, then either presses the battle button or evaluates a field without
// opponents; both helpers note the object count first and look only at what was added after it.
// GameModel's static state carries over between trials, so the helpers set or clear what the next
// trial depends on.
class ControllerOdds : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const std::string& path : content::RequiredArmyTemplates()) {
            // The builder does nothing, so a placed army brings no units that could join the
            // targets and change a later evaluation.
            engine::RegisterTemplate(path, [](engine::Object&) {});
        }
        cameraObject = &World().CreateObject("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        cameraObject->AddComponent<engine::Camera>();
        controller = &World().CreateObject("GameController").AddComponent<GameController>();
        Step();
    }
    // Registers the content's own templates again, so the empty builders from SetUp don't stay
    // behind for tests that need real armies.
    void TearDown() override { content::RegisterArmyTemplates(); }

    // Player units that only count: `human` human ones, `nonHuman` others, `strong` of them strong.
    void Troops(int human, int nonHuman = 0, int strong = 0) {
        // The lists are static, so they are emptied first; otherwise the units of an earlier call
        // would add to the counts the controller decides by.
        GameModel::PlayerTroops.clear();
        GameModel::PlayerHumanTroops.clear();
        GameModel::PlayerNonHumanTroops.clear();
        GameModel::PlayerStrongTroops.clear();
        for (int i = 0; i < human + nonHuman; ++i) {
            engine::Object& o = World().CreateObject("Troop");
            // Strong units are taken from the non-human ones, which follow the human ones:
            // Troops(0, 14, 3) marks indices 0 to 2 strong, while Troops(13) marks none. A
            // `strong` above `nonHuman` has no further effect.
            GameModel::AddPlayerTroop(&o, i >= human && i - human < strong, i < human);
        }
    }

    // The templates placed since `from` objects ago, by name, with their x.
    struct Placed {
        std::string name;
        float x;
    };
    std::vector<Placed> PlacedSince(size_t from) {
        std::vector<Placed> out;
        const auto& objects = World().Objects();
        // Relies on new objects being appended to the world's list, so everything from index
        // `from` on is newer than the count. The result keeps creation order, which callers use to
        // tell the enemy army from the ally and to find a wave's army group in front.
        for (size_t i = from; i < objects.size(); ++i) {
            const std::string& n = objects[i]->Name();
            if (n.starts_with("EnemyArmyLevel") || n.starts_with("AllyArmy") ||
                n.starts_with("AddedEnemies")) {
                out.push_back({n, objects[i]->GetTransform().Position().x});
            }
        }
        return out;
    }

    // One press of the battle button; the names of the two armies it placed.
    std::pair<std::string, std::string> Press(int level) {
        GameModel::SetLevel(level);
        const size_t from = World().ObjectCount();
        controller->OnBattlePlay();
        const auto placed = PlacedSince(from);
        EXPECT_EQ(placed.size(), 2u);
        // The enemy army is expected first, the ally second. With any other number placed the
        // names come back empty, and ExpectShares then reports them too, as no case lists an empty
        // name.
        return placed.size() == 2 ? std::pair{placed[0].name, placed[1].name}
                                  : std::pair{std::string(), std::string()};
    }

    // One evaluation of a running battle with no opponent left: what it placed (empty for a
    // victory, which is undone so the next trial starts alike).
    std::vector<Placed> EvaluateEmptyField(int level, float cameraX) {
        // Set again on each trial because a victory raises the level, and the next trial would
        // otherwise run one level higher.
        GameModel::SetLevel(level);
        GameModel::PlayerTargets.clear();
        cameraObject->GetTransform().SetPosition({cameraX, 20.f, -30.f});
        // Puts the controller back into a running battle, whatever state the last trial left, with
        // a full second on its clock so that the next step carries out the once-per-second
        // evaluation.
        controller->_action = &GameController::ActionGame;
        controller->_gameTime = 1.f;
        const size_t from = World().ObjectCount();
        Step();
        auto placed = PlacedSince(from);
        if (controller->_action == &GameController::ActionGameWin) {
            EXPECT_TRUE(placed.empty());
            EXPECT_EQ(GameModel::Level(), level + 1);
            // A victory schedules its panel and a scene reload for later; cancelling them keeps a
            // reload from replacing the world in the middle of the trials.
            controller->CancelInvoke();
        } else {
            EXPECT_FALSE(placed.empty());
            EXPECT_EQ(GameModel::Level(), level);
            EXPECT_TRUE(GameModel::AdditionalEnemyUnits);
        }
        GameModel::AdditionalEnemyUnits = false;
        return placed;
    }

    // Both point to objects the world owns; SetUp fills them in for each test.
    engine::Object* cameraObject = nullptr;
    GameController* controller = nullptr;
};

constexpr int kTrials = 4000;
// Over 4000 trials a share of one half has a standard deviation of about 0.008, so this leaves
// roughly three of them for chance and still tells 1/16 from 1/8.
constexpr double kTolerance = 0.025;

using Shares = std::map<std::string, double>;

// Checks both ways: a name that was drawn but not expected fails, and an expected name that was
// never drawn counts as a share of 0. The division runs only for a name found in `counts`, so
// empty counts don't divide by zero.
void ExpectShares(const std::map<std::string, int>& counts, const Shares& expected) {
    int total = 0;
    for (const auto& [name, n] : counts) {
        total += n;
        EXPECT_TRUE(expected.contains(name)) << "unexpected " << name;
    }
    for (const auto& [name, share] : expected) {
        const auto it = counts.find(name);
        const double got = it == counts.end() ? 0.0 : static_cast<double>(it->second) / total;
        EXPECT_NEAR(got, share, kTolerance) << name;
    }
}

// One level with the share of presses that should bring each enemy army and each allied army;
// either map adds up to 1.
struct ArmyCase {
    int level;
    Shares enemy;
    Shares ally;
};

class ControllerArmies : public ControllerOdds, public ::testing::WithParamInterface<ArmyCase> {};

TEST_P(ControllerArmies, LevelDecidesTheArmiesAtTheseOdds) {
    const ArmyCase& c = GetParam();
    // One unit is needed, as the battle button with none only asks for units and places no army.
    Troops(1);
    std::map<std::string, int> enemy, ally;
    for (int i = 0; i < kTrials; ++i) {
        const auto [e, a] = Press(c.level);
        ++enemy[e];
        ++ally[a];
    }
    ExpectShares(enemy, c.enemy);
    ExpectShares(ally, c.ally);
}

// The uneven shares come from repeated halving, with the remainder going to what is left. At level
// 9 AllyArmy0 gets 1/2, AllyArmy1 1/4 and AllyArmy2 the other 1/4. At level 40 enemy army 25 gets
// 1/2, 26 gets 1/4, 27 gets 1/8, and 24 and 28 get 1/16 each.
INSTANTIATE_TEST_SUITE_P(
    Levels, ControllerArmies,
    ::testing::Values(
        ArmyCase{1, {{"EnemyArmyLevel1", 1.0}}, {{"AllyArmy0", 1.0}}},
        ArmyCase{6, {{"EnemyArmyLevel6", 1.0}}, {{"AllyArmy0", 1.0}}},
        ArmyCase{7, {{"EnemyArmyLevel7", 1.0}}, {{"AllyArmy0", 0.5}, {"AllyArmy1", 0.5}}},
        ArmyCase{9,
                 {{"EnemyArmyLevel9", 1.0}},
                 {{"AllyArmy0", 0.5}, {"AllyArmy1", 0.25}, {"AllyArmy2", 0.25}}},
        ArmyCase{
            23,
            {{"EnemyArmyLevel23", 1.0}},
            {{"AllyArmy0", 0.5}, {"AllyArmy1", 0.25}, {"AllyArmy2", 0.125}, {"AllyArmy3", 0.125}}},
        ArmyCase{40,
                 {{"EnemyArmyLevel24", 1.0 / 16},
                  {"EnemyArmyLevel25", 0.5},
                  {"EnemyArmyLevel26", 0.25},
                  {"EnemyArmyLevel27", 0.125},
                  {"EnemyArmyLevel28", 1.0 / 16}},
                 {{"AllyArmy0", 0.5},
                  {"AllyArmy1", 0.25},
                  {"AllyArmy2", 0.125},
                  {"AllyArmy3", 0.125}}}));

// `wave` is the expected share of evaluations that bring a wave instead of a victory.
struct WaveOdds {
    int level, human, nonHuman;
    double wave;
};

class ControllerWaveOdds : public ControllerOdds, public ::testing::WithParamInterface<WaveOdds> {};

TEST_P(ControllerWaveOdds, AWaveComesOnlyForBigArmiesFromLevel16) {
    const WaveOdds c = GetParam();
    Troops(c.human, c.nonHuman);
    int waves = 0;
    constexpr int kEvaluations = 1500;
    for (int i = 0; i < kEvaluations; ++i) {
        waves += EvaluateEmptyField(c.level, -600.f).empty() ? 0 : 1;
    }
    EXPECT_NEAR(static_cast<double>(waves) / kEvaluations, c.wave, kTolerance);
}

// Either more than 12 human or more than 7 non-human units make the army big. The two are not
// added up: 12 and 7 are 19 units and still bring no wave, at level 40 as at 16. At level 15 even
// 30 and 20 bring none.
INSTANTIATE_TEST_SUITE_P(Armies, ControllerWaveOdds,
                         ::testing::Values(WaveOdds{15, 30, 20, 0.0}, WaveOdds{16, 0, 8, 0.9},
                                           WaveOdds{16, 13, 0, 0.9}, WaveOdds{16, 12, 7, 0.0},
                                           WaveOdds{40, 12, 7, 0.0}));

TEST_F(ControllerOdds, WaveGroupsLandOnOppositeSidesOfTheCamera) {
    Troops(20);
    for (float cx : {-700.f, -450.f, -300.f}) {
        std::map<float, int> armySide;  // offset of the army group -> count
        int farGroups = 0;
        for (int i = 0; i < 1000; ++i) {
            const auto placed = EvaluateEmptyField(17, cx);
            if (placed.empty()) {
                continue;
            }
            ASSERT_EQ(placed.front().name, "AddedEnemiesArmy");
            const float d = placed.front().x - cx;
            // Exact comparison works because the camera positions and offsets are whole numbers a
            // float holds exactly, which also lets `d` serve as a map key.
            ASSERT_TRUE(d == 70.f || d == -70.f) << d;
            ++armySide[d];
            for (const Placed& p : placed) {
                if (p.name == "AddedEnemiesArmy") {
                    EXPECT_EQ(p.x, cx + d);
                } else if (p.name == "AddedEnemiesNormalD") {
                    // This group lands farther out than the others on its side: with the camera at
                    // -700 and the army group at -630, it stands at -810 and other normal groups
                    // at -770.
                    EXPECT_EQ(p.x, cx - (d > 0 ? 110.f : -110.f));
                    ++farGroups;
                } else {
                    EXPECT_EQ(p.x, cx - d) << p.name;
                }
            }
        }
        // A fair side in either half of the field.
        const double high = armySide[70.f];
        // About 900 of the 1000 evaluations bring a wave, so 0.05 is about three standard
        // deviations of an even split.
        EXPECT_NEAR(high / (armySide[70.f] + armySide[-70.f]), 0.5, 0.05) << cx;
        // Shows that the check of the farther distance really ran; about a quarter of the waves at
        // level 17 hold that group.
        EXPECT_GT(farGroups, 0);
    }
}

// `strong` counts units among the `nonHuman` ones. The shares in `groups` may add up to more than
// 1, as one wave can hold several groups.
struct WaveGroups {
    int level, human, nonHuman, strong;
    // Expected share of waves holding each group, and the mean count of army groups.
    Shares groups;
    double armyGroups;
};

class ControllerWaveGroups : public ControllerOdds,
                             public ::testing::WithParamInterface<WaveGroups> {};

TEST_P(ControllerWaveGroups, TheNormalGroupAndTheExtrasFollowLevelAndArmy) {
    const WaveGroups c = GetParam();
    Troops(c.human, c.nonHuman, c.strong);
    std::map<std::string, int> holding;
    int waves = 0;
    int armyGroups = 0;
    for (int i = 0; i < kTrials; ++i) {
        const auto placed = EvaluateEmptyField(c.level, -600.f);
        if (placed.empty()) {
            continue;
        }
        ++waves;
        // Collects names per wave so that a group placed twice in one wave counts once in
        // `holding`; at level 36 AddedEnemiesNormal can come a second time and its share must
        // still be 1.
        std::map<std::string, int> seen;
        for (const Placed& p : placed) {
            ++seen[p.name];
        }
        armyGroups += seen["AddedEnemiesArmy"];
        // Army groups are judged by their mean count, so they are taken out before the shares are
        // counted.
        seen.erase("AddedEnemiesArmy");
        for (const auto& [name, n] : seen) {
            ++holding[name];
        }
    }
    // Both kinds of check below divide by the number of waves.
    ASSERT_GT(waves, 0);
    for (const auto& [name, n] : holding) {
        EXPECT_TRUE(c.groups.contains(name)) << "unexpected " << name;
    }
    for (const auto& [name, share] : c.groups) {
        EXPECT_NEAR(static_cast<double>(holding[name]) / waves, share, 0.03) << name;
    }
    EXPECT_NEAR(static_cast<double>(armyGroups) / waves, c.armyGroups, 0.04);
}

// Thirteen human or fourteen non-human units are enough for waves to come at all. From level 17 to
// 25 group C takes half of D's quarter, leaving 0.125 for each.
INSTANTIATE_TEST_SUITE_P(
    Armies, ControllerWaveGroups,
    ::testing::Values(
        // Level 17: Normal 1/2, B 1/4 (A needs > 35), D the rest (C needs > 20).
        WaveGroups{17,
                   13,
                   0,
                   0,
                   {{"AddedEnemiesNormal", 0.5},
                    {"AddedEnemiesNormalB", 0.25},
                    {"AddedEnemiesNormalD", 0.25}},
                   1.5},
        WaveGroups{25,
                   13,
                   0,
                   0,
                   {{"AddedEnemiesNormal", 0.5},
                    {"AddedEnemiesNormalB", 0.25},
                    {"AddedEnemiesNormalC", 0.125},
                    {"AddedEnemiesNormalD", 0.125}},
                   1.5},
        // Three strong units bring Normal2 along every time; fourteen non-human ones Normal3.
        WaveGroups{17,
                   0,
                   14,
                   3,
                   {{"AddedEnemiesNormal", 0.5},
                    {"AddedEnemiesNormalB", 0.25},
                    {"AddedEnemiesNormalD", 0.25},
                    {"AddedEnemiesNormal2", 1.0},
                    {"AddedEnemiesNormal3", 1.0}},
                   1.5},
        // Above 30 a third army group may come and the first normal group always comes again.
        WaveGroups{36,
                   13,
                   0,
                   0,
                   {{"AddedEnemiesNormal", 1.0},
                    {"AddedEnemiesNormalA", 0.25},
                    {"AddedEnemiesNormalB", 0.125},
                    {"AddedEnemiesNormalC", 0.0625},
                    {"AddedEnemiesNormalD", 0.0625}},
                   2.0}));

}  // namespace
