#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "app/Replay.h"

namespace {

namespace fs = std::filesystem;
using app::Replay;

// A battle played through the screen with a recorder on: a formation tapped onto the grid, the
// battle button, then the ATTACK and DEFEND orders now and then until it ends.
class Replays : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("battlestrip-replays-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        GameSceneTest::TearDown();
    }

    // Records one battle at this level and returns the file it was saved in.
    fs::path RecordBattle(int level, int seconds) {
        app::ReplayRecorder recorder(World(), folder, 99);
        FightBattle(recorder, level, seconds);
        recorder.Finish();
        return recorder.LastFile();
    }

    // One battle in the recording world; lastEnd is how it ended.
    void FightBattle(app::ReplayRecorder& recorder, int level, int seconds) {
        Load(level);
        PlaceUnits("Knight", 4);
        PlaceUnits("Archer", 3);
        PressBattle();
        recorder.AfterStep();
        for (int s = 0; s < seconds && !InState(&game::GameController::ActionGameWin) &&
                        !InState(&game::GameController::ActionGameOver);
             ++s) {
            if (s % 4 == 1) {
                TapOn(s % 8 == 1 ? Ui().attackButton : Ui().defendButton);
            }
            StepSeconds(1.0);
            recorder.AfterStep();
        }
        lastEnd = app::BattleEnd(World(), 0);
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path folder;
    app::ReplayEnd lastEnd;
};

TEST_F(Replays, ARecordedBattleReplaysHeadlessToTheSameEndAndUnitStates) {
    const fs::path file = RecordBattle(3, 90);
    ASSERT_FALSE(file.empty()) << "nothing saved";
    std::string error;
    const std::optional<Replay> replay = app::LoadReplay(file, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->formation.size(), 7u);
    EXPECT_GT(replay->events.size(), 20u) << "the taps are in it";
    EXPECT_EQ(replay->end.outcome, lastEnd.outcome);
    EXPECT_EQ(replay->end.units, lastEnd.units);
    ASSERT_NE(replay->end.outcome, "none") << "the battle should have ended in 90 s";

    EXPECT_EQ(app::CheckReplay(*replay), "");

    // A replay whose recorded end is not what the battle gives is caught.
    Replay changed = *replay;
    changed.end.outcome = changed.end.outcome == "victory" ? "defeat" : "victory";
    EXPECT_NE(app::CheckReplay(changed).find("outcome differs"), std::string::npos);
    // Without its inputs it is another battle: here the taps placed the whole formation.
    Replay deaf = *replay;
    deaf.events.clear();
    EXPECT_NE(app::CheckReplay(deaf), "");
}

// The window fights battle after battle in one world: the second battle at a level stands on the
// field the first one left (and the music plays on), yet each replay, fought in a fresh world,
// ends as its battle did.
TEST_F(Replays, TwoBattlesAtOneLevelInARowBothReplayAsTheyWereFought) {
    app::ReplayRecorder recorder(World(), folder, 7);
    std::vector<fs::path> files;
    std::vector<app::ReplayEnd> ends;
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        FightBattle(recorder, 4, 90);
        ends.push_back(lastEnd);
        recorder.Finish();
        files.push_back(recorder.LastFile());
    }
    ASSERT_NE(files[0], files[1]);
    EXPECT_NE(ends[0], ends[1]) << "two battles with their own seeds";
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        std::string error;
        const std::optional<Replay> replay = app::LoadReplay(files[i], &error);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(replay->end.units, ends[i].units);
        ASSERT_NE(replay->end.outcome, "none");
        EXPECT_EQ(app::CheckReplay(*replay), "");
    }
}

TEST_F(Replays, ReadingGivesBackWhatWasWrittenAndNamesWhatIsWrongWithABadFile) {
    const fs::path file = RecordBattle(3, 20);
    ASSERT_FALSE(file.empty());
    const std::string good = Read(file);
    std::string error;
    const auto replay = app::ReadReplay(good, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(app::WriteReplay(*replay), good);

    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x01;
    std::string otherVersion = good;
    otherVersion.replace(0, std::string("battlestrip replay 1").size(), "battlestrip replay 7");
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"cut short", good.substr(0, good.size() * 2 / 3), "is damaged"},
        {"one bit changed", flipped, "is damaged"},
        {"another version", otherVersion, "version 7; this game plays version 1"},
        {"not a replay", "PNG\n", "is not a replay"},
        {"empty", "", "is not a replay"},
    };
    for (const auto& c : cases) {
        Write(folder / "bad.replay", c.text);
        EXPECT_FALSE(app::LoadReplay(folder / "bad.replay", &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.rfind((folder / "bad.replay").string(), 0), 0u) << error;
    }
    EXPECT_FALSE(app::LoadReplay(folder, &error)) << "a folder";
}

TEST_F(Replays, OnlyTheLastTwentyAreKept) {
    fs::create_directories(folder / "replays");
    for (int i = 0; i < 25; ++i) {
        Write(folder / "replays" /
                  ("battle-000000000000" + std::to_string(i % 10) +
                   std::string(1, static_cast<char>('a' + i)) + ".replay"),
              "old");
    }
    const fs::path newest = RecordBattle(3, 3);
    EXPECT_TRUE(fs::exists(newest));
    int left = 0;
    for (const auto& e : fs::directory_iterator(folder / "replays")) {
        left += e.path().extension() == ".replay" ? 1 : 0;
    }
    EXPECT_EQ(left, 20);
}

}  // namespace
