// The headless formation battle behind `battlestrip sim`: battles finish with an outcome and
// replay exactly from a seed, the automatic formation, formation files, the printed report, and
// that sim leaves the player's saved progress alone unless a data directory is named.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "FreshPreferences.h"
#include "app/Commands.h"
#include "app/FormationSim.h"
#include "content/Content.h"
#include "content/DataFieldReader.h"
#include "content/TroopData.h"
#include "content/UnitData.h"
#include "model/GameModel.h"

namespace {

namespace fs = std::filesystem;
using app::FormationPlacement;
using app::SimOutcome;

// Base of all the tests here, the parameterized ones included. gtest builds a new fixture object
// for each test, so each has its own `prefs`, while the registered content is shared by the whole
// process.
class Sim : public ::testing::Test {
protected:
    // Runs before every test, but the static's initializer runs once per process, so the content
    // is registered a single time however many tests follow.
    void SetUp() override {
        static const bool registered = [] {
            content::RegisterAllContent();
            return true;
        }();
        (void)registered;
    }

    // Calls the simulation directly, without the command line or its printed report. The fixed
    // default seed means that a test naming only a level fights the same battle each time.
    static app::SimResult Run(int level, uint64_t seed = 1) {
        app::SimSettings s;
        s.level = level;
        s.seed = seed;
        return app::SimulateFormationBattle(s);
    }

    // Runs the command as main() would, with stdout captured.
    static std::pair<int, std::string> Command(const app::CommandLine& line) {
        ::testing::internal::CaptureStdout();
        // The run must be over before the output is fetched, because fetching ends the capture,
        // and gtest allows only one stdout capture at a time.
        const int code = app::RunSim(line);
        return {code, ::testing::internal::GetCapturedStdout()};
    }
    // Sets nothing but the command name. The level stays unset, which makes the command fight the
    // stored one, so tests add only the options they are about.
    static app::CommandLine SimLine() {
        app::CommandLine line;
        line.command = "sim";
        return line;
    }

    const content::TroopDataSet& Troops() { return content::GetTroopData(); }

    testsupport::FreshPreferences prefs;
};

TEST_F(Sim, BattlesAtLowMiddleAndHighLevelsEndInAnOutcome) {
    // Level 30 with seed 1 has a test of its own below; the high level is fought with seed 2 here.
    for (const auto& [level, seed] : {std::pair{1, 1}, {16, 1}, {30, 2}}) {
        const app::SimResult r = Run(level, static_cast<uint64_t>(seed));
        EXPECT_NE(r.outcome, SimOutcome::TimeLimit) << level;
        EXPECT_GT(r.playerPlaced, 0) << level;
        // Comparing two truth values checks both directions: a victory needs an empty enemy side,
        // and an empty enemy side must be a victory. With the same check for defeat below, a
        // battle that leaves both sides at 0 fails.
        EXPECT_EQ(r.outcome == SimOutcome::Victory, r.enemyLeft == 0) << level;
        EXPECT_EQ(r.outcome == SimOutcome::Defeat, r.playerLeft == 0) << level;
    }
}

// Level 30, seed 1: its last two units, a goblin rider and a spider queen, each fresh from an
// attack shorter than its widening delay, used to run at each other with both bodies left wide, too
// far apart for either to strike, and circle each other until the 900 s limit.
TEST_F(Sim, TheLevel30BattleWithSeed1EndsInAnOutcome) {
    EXPECT_NE(Run(30, 1).outcome, SimOutcome::TimeLimit);
}

// The runs follow each other in one process, so this also shows that the first leaves nothing
// behind that changes the second.
TEST_F(Sim, TheSameSeedReplaysTheSameBattle) {
    const app::SimResult a = Run(9, 7);
    const app::SimResult b = Run(9, 7);
    EXPECT_EQ(a.outcome, b.outcome);
    // Compared exactly, with no tolerance: a replay has to end at the very same simulated time.
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.playerLeft, b.playerLeft);
    EXPECT_EQ(a.enemyLeft, b.enemyLeft);
    EXPECT_EQ(a.playerPlaced, b.playerPlaced);
}

TEST_F(Sim, AutomaticFormationSpendsTheLevelsGoldOnUnlockedKindsMeleeInFront) {
    const game::UnitDataSet& units = game::GetUnitData();
    for (int level : {1, 11, 30}) {
        // The order matters: the level is stored, the gold is reset, and only then is `Gold` read
        // as the budget for the formation.
        prefs.Store().SetInt("LEVEL", level);
        game::GameModel::ResetGold();
        const int gold = game::GameModel::Gold;
        const auto formation = app::AutoFormation(level, gold, Troops());
        ASSERT_FALSE(formation.empty());
        int spent = 0;
        // A high start for the minimum; the loop below lowers it to the price of the cheapest
        // troop unlocked at this level.
        int cheapest = 1 << 30;
        std::set<std::pair<int, int>> markers;
        bool rangedSeen = false;
        for (const content::TroopEntry& t : Troops().troops) {
            if (t.unlockLevel <= level) {
                cheapest = std::min(cheapest, t.price);
            }
        }
        for (const FormationPlacement& p : formation) {
            // A placement carries only a kind and a marker, so price, unlock level and unit type
            // are looked up in the troop list.
            const auto& t = *std::find_if(Troops().troops.begin(), Troops().troops.end(),
                                          [&](const auto& e) { return e.kind == p.kind; });
            EXPECT_LE(t.unlockLevel, level) << p.kind;
            spent += t.price;
            // `insert` reports false for a pair already in the set, so two units on one marker,
            // say both at (6, 0), fail here.
            EXPECT_TRUE(markers.insert({p.column, p.row}).second);
            const bool ranged = units.Find(t.type)->ranged;
            // Checked before `rangedSeen` is updated, so each unit is judged against those listed
            // before it. Melee, melee, ranged passes; melee, ranged, melee fails at the third.
            // This relies on the list running from front to back.
            EXPECT_FALSE(rangedSeen && !ranged) << "melee behind a ranged unit: " << p.kind;
            rangedSeen = rangedSeen || ranged;
        }
        EXPECT_LE(spent, gold);
        // With 100 gold and a cheapest price of 15, spending 90 passes as 10 is left, and spending
        // 80 fails as 20 would buy one more. It holds only while markers do not run out before the
        // gold.
        EXPECT_LT(gold - spent, cheapest) << "gold left that buys another unit";
        EXPECT_EQ(formation.front().column, 6);  // the front column first
    }
}

// Both members point to string literals, which live as long as the program, so gtest can keep the
// cases and run them later.
struct BadFormation {
    const char* text;
    // A part of the expected error text, searched for anywhere in it, not the whole text.
    const char* message;
};

class SimFormationFiles : public Sim, public ::testing::WithParamInterface<BadFormation> {};

TEST_P(SimFormationFiles, ABadFileNamesTheFileTheUnitAndTheField) {
    try {
        app::ParseFormation(GetParam().text, "army.json", Troops());
        // Reached only if the parser returns normally. An exception of another type is not caught
        // below, and gtest reports it as a failure.
        FAIL() << "accepted";
    } catch (const content::DataFileError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The file name is only a label, as the text is passed in directly. Column 7 is one past the upper
// limit. A shared marker is blamed on the later unit. 1e400 is beyond the range of a double and is
// reported by its place in the text: its first digit is the 41st character, counting from 1.
INSTANTIATE_TEST_SUITE_P(
    Errors, SimFormationFiles,
    ::testing::Values(
        BadFormation{"{", "army.json: not valid JSON"},
        BadFormation{R"({"unit": []})", "army.json: must hold an object with a list 'units'"},
        BadFormation{R"({"units": [{"kind": "Dragon", "column": 0, "row": 0}]})",
                     "army.json, unit 0, field 'kind': is not in the troop list"},
        BadFormation{R"({"units": [{"kind": "Archer", "column": 7, "row": 0}]})",
                     "army.json, unit 0, field 'column': must be at least -7 and at most 6"},
        BadFormation{R"({"units": [{"kind": "Archer", "column": 1, "row": 0},
                                   {"kind": "Archer", "column": 1, "row": 0}]})",
                     "army.json, unit 1, field 'row': this marker is already used"},
        BadFormation{R"({"units": [{"kind": "Archer", "column": 1e400, "row": 0}]})",
                     "army.json: line 1, column 41: the number '1e400' cannot be represented"},
        BadFormation{R"({"units": [{"kind": "Archer", "column": 1.5, "row": 0}]})",
                     "army.json, unit 0, field 'column': must be a whole number"}));

// A player's file with keys we do not know still loads; each such key is named in a warning.
TEST_F(Sim, UnknownAndRepeatedKeysInAFormationFileAreWarningsNamingTheKey) {
    std::vector<std::string> warnings;
    const auto formation = app::ParseFormation(
        R"({"units": [{"kind": "Archer", "column": 1, "row": 0, "hp": 9},
                      {"kind": "Knight", "column": 2, "column": 3, "row": 0}],
            "author": "me"})",
        "army.json", Troops(), &warnings);
    ASSERT_EQ(formation.size(), 2u);
    EXPECT_EQ(formation[1].column, 3) << "the last of a repeated key counts";
    // Stops the test before a short list is indexed. The checks below fix the order too: the
    // repeated key, then the top-level field, then the unit's field.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0],
              "army.json: at units[1]: the key 'column' appears twice; the last one counts");
    EXPECT_EQ(warnings[1], "army.json, field 'author': is not a known field (ignored)");
    EXPECT_EQ(warnings[2], "army.json, unit 0, field 'hp': is not a known field (ignored)");
}

TEST_F(Sim, AFormationFileIsPlacedAsWrittenWhatTheLevelAllows) {
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    const fs::path file = fs::temp_directory_path() / ("formation-" + std::to_string(getpid()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded below.
    std::ofstream(file) << R"({"units": [{"kind": "MeleeA", "column": 6, "row": 0},
                                         {"kind": "Archer", "column": 2, "row": 1},
                                         {"kind": "Giant", "column": 5, "row": 0}]})";
    app::SimSettings s;
    s.level = 2;
    s.formation = app::LoadFormationFile(file.string(), Troops());
    std::vector<std::string> skipped;
    s.onSkipped = [&](const std::string& why) { skipped.push_back(why); };
    const app::SimResult r = app::SimulateFormationBattle(s);
    // Three units are read but two placed: the level is checked when the battle places them, not
    // when the file is loaded, and the Giant is reported through `onSkipped`.
    EXPECT_EQ(r.playerPlaced, 2);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0], "Giant at (5, 0): unlocked at level 30");

    app::CommandLine line = SimLine();
    line.sim.level = 2;
    line.sim.formation = file;
    EXPECT_EQ(Command(line).first, 0);
    // Opening the file again empties it, so it now holds a lone brace. The same command line that
    // returned 0 above must now return 2.
    std::ofstream(file) << "{";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunSim(line), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Position 0 means that nothing is printed before the message; the newline count below then
    // keeps the error to one line.
    EXPECT_EQ(err.find("battlestrip: " + file.string() + ": not valid JSON"), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    fs::remove(file);
}

TEST_F(Sim, ReportShowsProgressEveryFiveSecondsThenTheResult) {
    app::CommandLine line = SimLine();
    line.sim.level = 3;
    line.sim.seed = 2;
    const auto [code, out] = Command(line);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.find("t=5.0s player="), 0u) << out;
    const auto result = out.find("result: ");
    ASSERT_NE(result, std::string::npos) << out;
    const std::string tail = out.substr(result);
    // Either side may win, but a battle stopped by the time limit fails.
    EXPECT_TRUE(tail.starts_with("result: victory\nlevel=3 seconds=") ||
                tail.starts_with("result: defeat\nlevel=3 seconds="))
        << tail;
    EXPECT_TRUE(tail.ends_with(" seed=2\n")) << tail;
    EXPECT_NE(tail.find(" player_left="), std::string::npos);
    EXPECT_NE(tail.find(" enemy_left="), std::string::npos);
}

TEST_F(Sim, LevelsTableHasARowPerLevelAndTheWins) {
    app::CommandLine line = SimLine();
    line.sim.levels = app::LevelRange{1, 3};
    const auto [code, out] = Command(line);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.find("level  result"), 0u) << out;
    // The leading newline ties the number to the start of a line, right-aligned under the five
    // letters of "level", so the same digit elsewhere in a row does not match.
    for (const char* row : {"\n    1  ", "\n    2  ", "\n    3  "}) {
        EXPECT_NE(out.find(row), std::string::npos) << out;
    }
    EXPECT_TRUE(out.ends_with("won 3 of 3\n")) << out;  // the first levels are easy
}

TEST_F(Sim, SavedProgressIsLeftAloneUnlessTheDataDirectoryIsNamed) {
    prefs.Store().SetInt("LEVEL", 7);
    prefs.Store().SetInt("PLAYER_COLOR", 3);
    app::CommandLine line = SimLine();
    line.sim.level = 1;  // a battle the player wins
    EXPECT_NE(Command(line).second.find("result: victory"), std::string::npos);
    // The run won level 1, and a stored win would have left 2 here.
    EXPECT_EQ(prefs.Store().GetInt("LEVEL", 0), 7);
    EXPECT_EQ(prefs.Store().GetInt("PLAYER_COLOR", 0), 3);

    // With no level given it fights the stored one, still leaving it as it was.
    line.sim.level.reset();
    EXPECT_NE(Command(line).second.find("level=7 "), std::string::npos);
    EXPECT_EQ(prefs.Store().GetInt("LEVEL", 0), 7);

    // Apart from the named directory this repeats the first run, so the changed result below comes
    // from the directory alone.
    line.dataDir = "/named/on/purpose";
    line.sim.level = 1;
    Command(line);
    // Now the win is stored: level 1 + 1 = 2 replaces the 7.
    EXPECT_EQ(prefs.Store().GetInt("LEVEL", 0), 2);
}

}  // namespace
