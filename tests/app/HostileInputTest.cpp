// The built program against hostile input: each bad file, option or store ends at once with one
// line naming the file, the place and the limit, and a non-zero exit; the log keeps no key; sim
// leaves the home folder alone. Every run is under `timeout`, so a hang fails instead of blocking.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "content/AppSettingsFile.h"
#include "engine/core/Preferences.h"
#include "services/AppSettings.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

constexpr int kTimedOut = 124;  // timeout's exit status

// What one run left behind: its exit code, with -1 for a run that did not exit normally, and
// stdout and stderr mixed in one text.
struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

// Gives each test a scratch folder that also serves as the program's working folder, with a home
// folder inside it. Nothing a run writes to its home can then touch the real user's files.
class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("battlestrip_hostile_" + std::to_string(getpid()));
        fs::remove_all(_dir);
        // The home folder starts empty, which the test that checks it for new files relies on.
        fs::create_directories(_dir / "home");
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Runs the program with a home folder of its own; `env` goes before it.
    ProgramResult Program(const std::string& arguments, const std::string& env = "") const {
        // Kept outside the home folder, so capturing the output does not itself count as a change
        // there.
        const fs::path out = _dir / "output.txt";
        // The cd lets the rows name files such as script.txt without a path, which keeps the
        // expected messages short. Arguments are passed unquoted for the shell to split, so
        // callers quote any path themselves. Input comes from /dev/null, so a read from stdin ends
        // at once.
        const std::string command =
            "cd " + Quote(_dir.string()) + " && env HOME=" + Quote((_dir / "home").string()) +
            " XDG_DATA_HOME=" + Quote((_dir / "home" / "xdg").string()) + " " + env +
            " timeout 60 " + Quote(testsupport::ProgramPath().string()) + " " + arguments + " >" +
            Quote(out.string()) + " 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        ProgramResult run;
        // When the time runs out, timeout exits normally with its own status, so a hang shows up
        // here as kTimedOut.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        run.output = text.str();
        return run;
    }

    // Replaces a file of the same name and returns its full path. The stream is a temporary, so
    // the text is on disk before the program starts.
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(_dir / name) << text;
        return _dir / name;
    }

    fs::path _dir;
};

TEST_F(HostileInput, EachBadInputEndsAtOnceWithOneLineAndAFailingExit) {
    if (!fs::exists(testsupport::ProgramPath())) {
        GTEST_SKIP() << "the program is not built";
    }
    const std::string script = _dir.string() + "/script.txt";
    // Used by the row that passes a folder where a script file is expected.
    fs::create_directories(_dir / "scripts-folder");
    const struct {
        const char* row;
        std::string arguments;
        std::string file;  // written to `script.txt` first when not empty
        int exitCode;
        std::string message;
    } cases[] = {
        {"level range past int", "sim --levels 2147483647-2147483647", "", 2,
         "battlestrip: option '--levels' needs levels A-B with 1 <= A <= B <= 9999, got "
         "'2147483647-2147483647'"},
        {"huge level", "sim --level 2147483647", "", 2,
         "battlestrip: option '--level' needs a whole number from 1 to 9999, got '2147483647'"},
        {"long level range", "sim --levels 1-5000", "", 2,
         "battlestrip: option '--levels' covers 5000 levels, more than the limit of 100"},
        {"swipe of 10^12 steps", "play --frames 2 --script script.txt",
         "1 swipe 0 0 10 10 1000000000000\n", 1,
         "battlestrip: script.txt:1: 'swipe' needs a number of frames from 1 to 10000, got "
         "'1000000000000'"},
        {"frame past int", "play --frames 2 --script script.txt", "3000000000 tap 1 1\n", 1,
         "battlestrip: script.txt:1: the line must start with a frame number from 1 to 1000000"},
        {"nan coordinates", "play --frames 2 --script script.txt", "1 tap nan 5\n", 1,
         "battlestrip: script.txt:1: 'tap' needs a position X Y in pixels or percent"},
        {"/dev/zero as script", "play --frames 2 --script /dev/zero", "", 1,
         "battlestrip: /dev/zero: is not a regular file (a character device)"},
        {"a folder as script", "play --frames 2 --script scripts-folder", "", 1,
         "battlestrip: scripts-folder: is not a regular file (a directory)"},
        {"/dev/zero as formation", "sim --level 1 --formation /dev/zero", "", 2,
         "battlestrip: /dev/zero: is not a regular file (a character device)"},
        {"1e400 in a formation", "sim --level 1 --formation script.txt",
         R"({"units": [{"kind": "Archer", "column": 1e400, "row": 0}]})", 2,
         "battlestrip: script.txt: line 1, column 41: the number '1e400' cannot be represented"},
        {"a formation nested thousands deep", "sim --level 1 --formation script.txt",
         "{\"units\": " + std::string(3000, '[') + std::string(3000, ']') + "}", 2,
         "battlestrip: script.txt: at units[0][0]"},
        {"a screenshot into a missing folder", "play --frames 2 --screenshot nowhere/shot.png", "",
         1, "battlestrip: screenshot: the folder nowhere does not exist"},
    };
    for (const auto& c : cases) {
        // script.txt stays behind from earlier rows, which does no harm because rows without text
        // of their own do not name it.
        if (!c.file.empty()) {
            Write("script.txt", c.file);
        }
        const ProgramResult run = Program(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.row << ": " << run.output;
        // Compares just the beginning, so a row may leave out the end of a message and whatever is
        // printed after it.
        EXPECT_TRUE(run.output.starts_with(c.message)) << c.row << ": " << run.output;
        const std::string firstLine = run.output.substr(0, run.output.find('\n'));
        // Keeps the input from being echoed at length: the nested formation holds 6000 brackets,
        // and its message must still fit.
        EXPECT_LT(firstLine.size(), 300u) << c.row << ": one short line";
    }
    EXPECT_FALSE(fs::exists(_dir / "nowhere")) << "no folder made for the screenshot";
}

// Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
// here does. The kind of file therefore has to be checked before it is opened.
TEST_F(HostileInput, AFifoInPlaceOfTheStoreIsRefusedWithoutWaiting) {
    if (!fs::exists(testsupport::ProgramPath())) {
        GTEST_SKIP() << "the program is not built";
    }
    // The database and its companion file are both tried, because a check on the first alone would
    // let the second block the start.
    for (const char* name : {"preferences.db", "preferences.db-wal"}) {
        SCOPED_TRACE(name);
        const fs::path data = _dir / "data";
        // Removes the FIFO of the previous round, so each name is tested alone.
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_EQ(mkfifo((data / name).c_str(), 0600), 0);
        const ProgramResult run = Program("sim --level 1 --data-dir " + Quote(data.string()));
        // Checked before the other results, so a hang is reported as such and not as a wrong exit
        // code.
        ASSERT_NE(run.exitCode, kTimedOut) << "the start-up waited on the FIFO";
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // Compares the full output, so nothing else may be printed before or after the refusal.
        EXPECT_EQ(run.output, "battlestrip: " + (data / name).string() +
                                  " is not a regular file (a FIFO); move it away or choose "
                                  "another folder with --data-dir\n");
    }
}

TEST_F(HostileInput, SimLeavesTheHomeFolderUntouchedAndTheLogHoldsNoKey) {
    if (!fs::exists(testsupport::ProgramPath())) {
        GTEST_SKIP() << "the program is not built";
    }
    // The variable turns the log on in the captured output; without it the two searches for keys
    // would have little to look through. No data folder is given, so the program's own choice of
    // folders is what gets tested.
    const ProgramResult run = Program("sim --level 1", "BATTLESTRIP_SIM_LOG=1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("app key"), std::string::npos);
    EXPECT_EQ(run.output.find("appkey="), std::string::npos);
    // Covers the XDG data folder as well, since Program() places it under this home.
    EXPECT_TRUE(fs::is_empty(_dir / "home")) << "sim created something under the home folder";
}

// The keys of the settings file reach the advertising stand-in, never the log.
TEST_F(HostileInput, AdvertisingKeysFromTheSettingsFileNeverReachTheLog) {
    if (!fs::exists(testsupport::ProgramPath())) {
        GTEST_SKIP() << "the program is not built";
    }
    const fs::path data = _dir / "data";
    // Comes before the settings file is written: the test does not create the folder itself, and
    // an ofstream would not create it either.
    engine::Preferences::Open(data)->SetInt("AGREED_START_POLICY", 1);
    // Starts from the defaults so that the file is complete and differs in the two keys alone.
    // Their values are distinctive, so a match in the log cannot be a coincidence.
    game::AppSettings settings = content::DefaultAppSettings();
    settings.mediationAppKeyOwn = "own-key-7f3a91";
    settings.mediationAppKeyPartner = "partner-key-c20d44";
    std::ofstream(data / content::kAppSettingsFile) << content::AppSettingsText(settings);
    const ProgramResult run =
        Program("sim --level 1 --data-dir " + Quote(data.string()), "BATTLESTRIP_SIM_LOG=1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Guards the checks below, which would pass on an empty log and prove nothing.
    ASSERT_NE(run.output.find("ADS init"), std::string::npos) << "the log was not captured";
    for (const std::string& key : {settings.mediationAppKeyOwn, settings.mediationAppKeyPartner}) {
        EXPECT_EQ(run.output.find(key), std::string::npos) << "key in the log:\n" << run.output;
    }
}

TEST_F(HostileInput, SimReadsTheStoredLevelWithoutChangingTheStore) {
    if (!fs::exists(testsupport::ProgramPath())) {
        GTEST_SKIP() << "the program is not built";
    }
    // The player's store, where the program looks for it, holding level 3.
    const fs::path data = _dir / "home" / "xdg" / "battlestrip";
    // The folder matches the XDG_DATA_HOME that Program() sets, so the run finds this store
    // without --data-dir.
    engine::Preferences::Open(data)->SetInt("LEVEL", 3);
    // Taken after the level is stored, so any later time must come from the run itself.
    const auto before = fs::last_write_time(data / "preferences.db");
    // A set keeps the names sorted, which makes the comparison independent of the order in which
    // the folder is listed.
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(data)) {
        files.insert(entry.path().filename().string());
    }
    const ProgramResult run = Program("sim");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The space after the number matters: without it "level=30" would match too.
    EXPECT_NE(run.output.find("level=3 "), std::string::npos) << run.output;
    EXPECT_EQ(fs::last_write_time(data / "preferences.db"), before);
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(data)) {
        after.insert(entry.path().filename().string());
    }
    // Catches companion files that opening a database can leave behind, which the time of the main
    // file would not show.
    EXPECT_EQ(after, files) << "sim added or removed files beside the store";
}

}  // namespace
