// The run's log: every line in the data folder's log file, only warnings on the terminal unless
// verbose, the last few runs' files kept, and a folder that cannot be written costing only the
// file.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/RunLog.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using app::RunLog;

// A file that is missing or cannot be opened gives an empty string rather than an error, so in
// these tests it shows up as text that was not found.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test works in its own temp folder, named by process id and test name so that test processes
// running side by side do not share one. SetUp clears it first, because leftovers would upset the
// file counts.
class RunLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("battlestrip-runlog-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // A parameterized test's name contains a slash, as in ".../Quiet", so the path can be more
        // than one level deep and needs create_directories.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

struct RouteCase {
    const char* name;
    bool verbose;
    bool infoOnTerminal;
};

class RunLogRoutes : public RunLogTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RunLogRoutes, EveryLineGoesToTheFileAndWarningsToTheTerminal) {
    std::ostringstream terminal;
    fs::path file;
    {
        // The log lives only in this block, so the file is read after the log has been destroyed;
        // its path is copied out for that.
        RunLog log(dir, GetParam().verbose, terminal);
        file = log.File();
        engine::Log("getUnitPrice 3");
        engine::LogWarning("Template not found: Units/Nothing");
    }
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file, dir / "logs" / "battlestrip.log");
    const std::string written = Read(file);
    EXPECT_NE(written.find("getUnitPrice 3"), std::string::npos);
    EXPECT_NE(written.find("warning: Template not found: Units/Nothing"), std::string::npos);
    EXPECT_NE(terminal.str().find("Template not found: Units/Nothing\n"), std::string::npos);
    // Compares presence with expectation, so one line serves both modes: in the Quiet case the
    // text must be absent, in the Verbose case present.
    EXPECT_EQ(terminal.str().find("getUnitPrice") != std::string::npos, GetParam().infoOnTerminal)
        << terminal.str();
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, RunLogRoutes,
                         ::testing::Values(RouteCase{"Quiet", false, false},
                                           RouteCase{"Verbose", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunLogTest, TheLastRunsAreKeptAndTheOldestDropped) {
    std::ostringstream terminal;
    // Two runs more than are kept, so runs 1 and 2 must be gone and the oldest file left must hold
    // run 3.
    const int runs = RunLog::kKeptRuns + 2;
    for (int run = 1; run <= runs; ++run) {
        RunLog log(dir, false, terminal);
        engine::Log("run " + std::to_string(run));
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir / "logs")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, RunLog::kKeptRuns);
    // Newest first: the current file is the last run, .1 the one before, and so on.
    for (int age = 0; age < RunLog::kKeptRuns; ++age) {
        const std::string text = Read(RunLog::FileOf(dir / "logs", age));
        // The newline ends the number, so that "run 1" cannot match "run 10".
        EXPECT_NE(text.find("run " + std::to_string(runs - age) + "\n"), std::string::npos)
            << age << ": " << text;
    }
}

TEST_F(RunLogTest, AFolderThatCannotBeWrittenLeavesTheWarningsOnTheTerminal) {
    // A file where the logs folder should be.
    std::ofstream(dir / "logs") << "in the way";
    std::ostringstream terminal;
    {
        // A plain file already has the name "logs", so no folder can be made there. The log must
        // still construct, report an empty path and keep passing warnings on, while ordinary lines
        // stay off the terminal.
        RunLog log(dir, false, terminal);
        EXPECT_TRUE(log.File().empty());
        engine::Log("chatter");
        engine::LogWarning("Sound: no audio device");
    }
    EXPECT_NE(terminal.str().find("cannot write a log in"), std::string::npos);
    EXPECT_NE(terminal.str().find("Sound: no audio device\n"), std::string::npos);
    EXPECT_EQ(terminal.str().find("chatter"), std::string::npos);
}

TEST_F(RunLogTest, AfterTheRunLinesGoBackToWhereTheyWentBefore) {
    std::ostringstream terminal;
    { RunLog log(dir, false, terminal); }
    // No router is left behind: lines go to stderr again.
    EXPECT_FALSE(engine::SetLogRouter(nullptr));
}

}  // namespace
