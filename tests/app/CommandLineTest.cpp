/*
 * Checks the command-line parser, first as a function and then through the built program. Tables
 * pair an argument list with the CommandLine it must produce, or with the exact text of the reason
 * for refusing it; the parser reports through a ParseResult whose action is Run, Print or Fail,
 * with exit codes 0, 0 and 2. The refusal table also fixes the limits that the accepting table
 * stays within, so a changed limit usually touches both. The last test starts the real executable
 * to see which stream receives the text and what status the shell gets back, and skips itself when
 * that executable is missing.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace app {

// Readable failures instead of byte dumps.
void PrintTo(const CommandLine& line, std::ostream* out) {
    // Absent paths print as "-". PrintTo has to stay in namespace app, outside the unnamed
    // namespace below, because GoogleTest finds it by argument-dependent lookup on CommandLine.
    const auto path = [](const std::optional<std::filesystem::path>& p) {
        return p ? p->string() : std::string("-");
    };
    *out << "{" << line.command << " data-dir=" << path(line.dataDir);
    // An empty optional must not be dereferenced, so the size is printed only when set. Frames and
    // level can fall back to 0 because the parser refuses 0 for both, which leaves 0 free to mean
    // "not given".
    if (line.play.window) {
        *out << " window=" << line.play.window->width << "x" << line.play.window->height;
    }
    *out << " fullscreen=" << line.play.fullscreen << " scene=" << line.play.scene.value_or("-")
         << " frames=" << line.play.frames.value_or(0)
         << " screenshot=" << path(line.play.screenshot) << " script=" << path(line.play.script)
         << " level=" << line.sim.level.value_or(0);
    // Printed as first-last, the form the option is typed in. The seed after it falls back to "-"
    // and not to 0, since 0 is a seed the user may ask for.
    if (line.sim.levels) {
        *out << " levels=" << line.sim.levels->first << "-" << line.sim.levels->last;
    }
    *out << " seed=" << (line.sim.seed ? std::to_string(*line.sim.seed) : "-")
         << " formation=" << path(line.sim.formation) << "}";
}

namespace {

// Takes the arguments without the program name: an empty list stands for a bare call. The views
// point at string literals in the tables, so they outlive the call.
ParseResult Parse(const std::vector<std::string_view>& args) {
    return ParseCommandLine(args);
}

// Starting point for the expected values of sim rows. The play rows start from a default
// CommandLine instead, because both no arguments and a lone "play" must give exactly that.
CommandLine Sim() {
    CommandLine line;
    line.command = "sim";
    return line;
}

// One accepted command line and the complete result it must give, including the fields that the
// options leave at their defaults.
struct Good {
    std::vector<std::string_view> args;
    CommandLine expected;
};

// Compares whole CommandLine values, so an option that fills the wrong field fails as surely as
// one that fills none.
TEST(CommandLine, ParsesEachCommandsOptions) {
    // Takes the line by value, changes that copy and returns it, so an expected value can be
    // written as one expression inside the table. The auto parameter is needed because each lambda
    // has a type of its own.
    const auto with = [](CommandLine line, auto change) {
        change(line);
        return line;
    };
    // The first rows fix the general rules. A value may follow its option as the next argument or
    // after "=", only the first "=" separates them ("/tmp/b=s" keeps its own), and a repeated
    // option takes its last value, so "first" then "second" leaves "second".
    const std::vector<Good> cases = {
        {{}, CommandLine{}},
        {{"play"}, CommandLine{}},
        {{"--data-dir", "/tmp/b s"},
         with(CommandLine{}, [](CommandLine& l) { l.dataDir = "/tmp/b s"; })},
        {{"--data-dir=/tmp/b=s"},
         with(CommandLine{}, [](CommandLine& l) { l.dataDir = "/tmp/b=s"; })},
        {{"--data-dir", "first", "--data-dir", "second"},
         with(CommandLine{}, [](CommandLine& l) { l.dataDir = "second"; })},
        {{"play", "--window", "1280x720", "--fullscreen", "--scene", "MainMenu", "--frames", "120",
          "--screenshot", "shot.png", "--script", "taps.txt", "--data-dir", "d"},
         with(CommandLine{},
              [](CommandLine& l) {
                  // Given last on the command line here and first in other rows: the shared option
                  // may stand before or after the options of the command.
                  l.dataDir = "d";
                  l.play.window = WindowSize{1280, 720};
                  l.play.fullscreen = true;
                  l.play.scene = "MainMenu";
                  // Stored as a number, inside the accepted range of 1 to 1000000.
                  l.play.frames = 120;
                  l.play.screenshot = "shot.png";
                  l.play.script = "taps.txt";
              })},
        {{"--window=1x1"},
         with(CommandLine{},
              [](CommandLine& l) {
                  // The smallest size accepted, as both sides must be positive; "0x720" is refused
                  // further down. The row also names no command, which shows that options of play
                  // work without the word "play".
                  l.play.window = WindowSize{1, 1};
              })},
        {{"play", "--seed", "18446744073709551615"},
         with(CommandLine{}, [](CommandLine& l) { l.play.seed = 18446744073709551615ull; })},
        {{"sim"}, Sim()},
        {{"sim", "--data-dir", "d", "--level", "7", "--seed", "18446744073709551615", "--formation",
          "army.json"},
         with(Sim(),
              [](CommandLine& l) {
                  l.dataDir = "d";
                  l.sim.level = 7;
                  // This is 2^64 - 1, the largest value of an unsigned 64-bit seed. One more,
                  // 18446744073709551616, must be refused and not wrap round to 0.
                  l.sim.seed = 18446744073709551615ull;
                  l.sim.formation = "army.json";
              })},
        {{"sim", "--seed=0", "--levels", "3-5"},
         with(Sim(),
              [](CommandLine& l) {
                  // A given seed of 0 has to stay distinct from no seed at all, which is why the
                  // field is an optional.
                  l.sim.seed = 0;
                  // Both ends belong to the range, so 3-5 means the three levels 3, 4 and 5.
                  l.sim.levels = LevelRange{3, 5};
              })},
        {{"sim", "--levels=4-4"},
         with(Sim(),
              [](CommandLine& l) {
                  // Equal ends are allowed and make a run of one level; only A greater than B is
                  // refused.
                  l.sim.levels = LevelRange{4, 4};
              })},
        {{"sim", "--levels", "1-30", "--seeds", "1-4", "-j", "15", "--csv", "b.csv", "--chart",
          "b.svg"},
         with(Sim(),
              [](CommandLine& l) {
                  // Thirty levels times four seeds make 120 battles, under the limit of 1000 for
                  // one run.
                  l.sim.levels = LevelRange{1, 30};
                  // Seeds reuse the LevelRange type, but their bounds differ: C must be at least 1
                  // and no upper bound of 9999 applies.
                  l.sim.seeds = LevelRange{1, 4};
                  // The short option takes its value as a separate argument here and after "=" in
                  // the next row. Accepted values run from 1 to 256.
                  l.sim.jobs = 15;
                  l.sim.csv = "b.csv";
                  l.sim.chart = "b.svg";
              })},
        {{"sim", "--levels", "1-10", "--seeds", "1-100", "-j=1"},
         with(Sim(),
              [](CommandLine& l) {
                  // Ten levels times a hundred seeds is exactly 1000 battles, the most that is
                  // accepted. The refusal table has the other side of the edge: 1-11 with 1-100
                  // makes 1100.
                  l.sim.levels = LevelRange{1, 10};
                  l.sim.seeds = LevelRange{1, 100};
                  l.sim.jobs = 1;
              })},
        {{"sim", "--arena", "2500", "--seed", "4"},
         with(Sim(),
              [](CommandLine& l) {
                  // An arena battle accepts a seed, while a level, a range of levels, a formation
                  // or a location beside it is refused. The size may be 1 to 5000.
                  l.sim.arena = 2500;
                  l.sim.seed = 4;
              })},
        {{"sim", "--location", "2_5", "--seed", "3"},
         with(Sim(),
              [](CommandLine& l) {
                  // The location stays text after it has been checked. Zone 2 has six locations
                  // numbered from 0, so 2_5 is its last and 2_6 is refused.
                  l.sim.location = "2_5";
                  l.sim.seed = 3;
              })},
        {{"sim", "--locations=all"},
         with(Sim(), [](CommandLine& l) { l.sim.allLocations = true; })},
        {{"play", "--location", "0_0"},
         with(CommandLine{}, [](CommandLine& l) { l.play.location = "0_0"; })},
        {{"play", "--headless", "--record-audio", "out.wav"},
         with(CommandLine{},
              [](CommandLine& l) {
                  // Headless goes together with recording sound, but not with a screenshot, as
                  // nothing is drawn.
                  l.play.headless = true;
                  l.play.recordAudio = "out.wav";
              })},
        // Background kinds by their names, in any case.
        {{"play", "--background", "IceSpikes"},
         with(CommandLine{},
              [](CommandLine& l) { l.play.background = game::BackgroundTypes::IceSpikes; })},
        {{"sim", "--background=cityzombies", "--level", "4"},
         with(Sim(),
              [](CommandLine& l) {
                  // The lower-case spelling must give the same kind as "CityZombies" would.
                  l.sim.background = game::BackgroundTypes::CityZombies;
                  // A level may be combined with a background; a campaign location may not,
                  // because it brings its own.
                  l.sim.level = 4;
              })},
    };
    for (const Good& c : cases) {
        const ParseResult result = Parse(c.args);
        std::string joined;
        // Builds the label that a failure is reported under. Arguments are joined with spaces and
        // without quotes, so "/tmp/b s" reads like two words there.
        for (auto arg : c.args) {
            joined += std::string(arg) + " ";
        }
        SCOPED_TRACE(joined);
        // Stops the test here if parsing failed, because the command line is worth comparing only
        // after a Run. The streamed message then shows the parser's reason.
        ASSERT_EQ(result.action, ParseResult::Action::Run) << result.message;
        EXPECT_EQ(result.commandLine, c.expected);
        EXPECT_EQ(result.ExitCode(), 0);
    }
}

// Help and version count as success: the text comes back as the message and the exit code is 0,
// unlike a refusal.
TEST(CommandLine, HelpAndVersionPrintAndExitWithSuccess) {
    // regex_match has to cover the whole text, so the pattern also demands the single closing
    // newline and allows nothing after it.
    const std::regex version(R"(battlestrip \d+\.\d+\.\d+\n)");
    EXPECT_TRUE(std::regex_match(VersionText(), version)) << VersionText();
    // Arguments are read from left to right and the first help or version request ends the
    // reading. That is why "--help" hides the unknown option after it, while "--foo" before
    // "--help" is refused in the next table. Options already read, such as "--frames 3", are
    // dropped.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--help"}, Usage()},
        {{"sim", "--help"}, Usage()},
        {{"--help", "--no-such-option"}, Usage()},
        {{"--version"}, VersionText()},
        {{"play", "--frames", "3", "--version"}, VersionText()},
    };
    for (const auto& [args, text] : cases) {
        const ParseResult result = Parse(args);
        EXPECT_EQ(result.action, ParseResult::Action::Print);
        EXPECT_EQ(result.message, text);
        EXPECT_EQ(result.ExitCode(), 0);
    }
}

TEST(CommandLine, UsageListsEveryCommandAndOption) {
    const std::string usage = Usage();
    EXPECT_TRUE(usage.starts_with("usage: battlestrip [COMMAND] [OPTIONS]\n"));
    // These are plain substring searches, so the value names matter: "--level N" cannot be
    // satisfied by the entry "--levels A-B", though "--level" alone could.
    for (const char* item :
         {"play", "sim", "--data-dir DIR", "--help", "--version", "--window WxH", "--fullscreen",
          "--scene NAME", "--frames N", "--screenshot FILE", "--script FILE", "--level N",
          "--levels A-B", "--seed S", "--formation FILE"}) {
        EXPECT_NE(usage.find(item), std::string::npos) << item;
    }
}

// Fixes the full wording of the refusals, so any change to a message or a limit has to be made
// here as well.
TEST(CommandLine, RefusesBadInputWithAOneLineReason) {
    // These fragments are the middle of a message: the option's name comes before them and the
    // rejected text after. Near misses surround the limits, such as 0 and 10000 for a level.
    // 2147483648, one more than a 32-bit int holds, must give the same reason instead of wrapping.
    const std::string level = "needs a whole number from 1 to 9999";
    // The whole value must be digits, so "1.5" is refused and not cut down to 1.
    const std::string frames = "needs a whole number from 1 to 1000000";
    // Only a lower-case x separates the numbers, and nothing may follow the second: "1280X720" and
    // "1280x720x2" both fail.
    const std::string window = "needs a size WxH of two positive whole numbers";
    // The bounds are checked before the length. 2147483647-2147483647 is one level long and gets
    // this message, while 1-101 is within bounds and fails for covering 101 - 1 + 1 = 101 levels.
    const std::string levels = "needs levels A-B with 1 <= A <= B <= 9999";
    // Zones and locations both count from 0, so the last valid names are 0_6, 1_6, 2_5 and 3_6.
    // The separator is required: "03" is refused.
    const std::string location =
        "needs a campaign location such as 0_3 (zones 0 to 3; 7, 7, 6 and 7 locations)";
    // A missing value differs from an empty one: "--data-dir" at the end "needs a value",
    // "--data-dir=" got ''. An argument starting with two dashes is not taken as a value, so
    // "--data-dir --fullscreen" lacks one, but "-2" after "--level" is taken and then refused as a
    // number. Later rows cover options that are valid alone and clash together, and options given
    // to the wrong command.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--foo"}, "unknown option '--foo'"},
        {{"--foo=1"}, "unknown option '--foo'"},
        {{"--foo", "--help"}, "unknown option '--foo'"},
        {{"-h"}, "unknown option '-h'"},
        {{"sim", "--"}, "unknown option '--'"},
        {{"fight"}, "unknown command 'fight'"},
        {{"play", "sim"}, "unexpected argument 'sim'"},
        {{"--data-dir"}, "option '--data-dir' needs a value (DIR)"},
        {{"--data-dir", "--fullscreen"}, "option '--data-dir' needs a value (DIR)"},
        {{"--data-dir="}, "option '--data-dir' needs a directory, got ''"},
        {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
        {{"--help=all"}, "option '--help' takes no value"},
        {{"sim", "--level"}, "option '--level' needs a value (N)"},
        {{"sim", "--level", "x"}, "option '--level' " + level + ", got 'x'"},
        {{"sim", "--level", "3x"}, "option '--level' " + level + ", got '3x'"},
        {{"sim", "--level", "0"}, "option '--level' " + level + ", got '0'"},
        {{"sim", "--level", "-2"}, "option '--level' " + level + ", got '-2'"},
        {{"sim", "--level", "+2"}, "option '--level' " + level + ", got '+2'"},
        {{"sim", "--level=2147483648"}, "option '--level' " + level + ", got '2147483648'"},
        {{"sim", "--level", ""}, "option '--level' " + level + ", got ''"},
        {{"sim", "--level=10000"}, "option '--level' " + level + ", got '10000'"},
        {{"sim", "--level", "2147483647"}, "option '--level' " + level + ", got '2147483647'"},
        {{"--frames", "1.5"}, "option '--frames' " + frames + ", got '1.5'"},
        {{"--frames", "1000001"}, "option '--frames' " + frames + ", got '1000001'"},
        {{"--frames", "2147483648"}, "option '--frames' " + frames + ", got '2147483648'"},
        {{"sim", "--seed", "-1"},
         "option '--seed' needs a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"sim", "--seed", "18446744073709551616"},
         "option '--seed' needs a whole number from 0 to 18446744073709551615, got "
         "'18446744073709551616'"},
        {{"--window", "1280"}, "option '--window' " + window + ", got '1280'"},
        {{"--window", "0x720"}, "option '--window' " + window + ", got '0x720'"},
        {{"--window", "1280x"}, "option '--window' " + window + ", got '1280x'"},
        {{"--window", "x720"}, "option '--window' " + window + ", got 'x720'"},
        {{"--window", "1280x720x2"}, "option '--window' " + window + ", got '1280x720x2'"},
        {{"--window", "1280X720"}, "option '--window' " + window + ", got '1280X720'"},
        {{"--window", "-5x5"}, "option '--window' " + window + ", got '-5x5'"},
        {{"--scene="}, "option '--scene' needs a scene name, got ''"},
        {{"sim", "--levels", "3-1"}, "option '--levels' " + levels + ", got '3-1'"},
        {{"sim", "--levels", "0-2"}, "option '--levels' " + levels + ", got '0-2'"},
        {{"sim", "--levels", "3"}, "option '--levels' " + levels + ", got '3'"},
        {{"sim", "--levels", "3-"}, "option '--levels' " + levels + ", got '3-'"},
        {{"sim", "--levels", "a-b"}, "option '--levels' " + levels + ", got 'a-b'"},
        {{"sim", "--levels", "2147483647-2147483647"},
         "option '--levels' " + levels + ", got '2147483647-2147483647'"},
        {{"sim", "--levels", "1-101"},
         "option '--levels' covers 101 levels, more than the limit of 100, got '1-101'"},
        {{"sim", "--levels", "9000-9999"},
         "option '--levels' covers 1000 levels, more than the limit of 100, got '9000-9999'"},
        {{"sim", "--level", "2", "--levels", "3-4"},
         "options '--level' and '--levels' cannot be used together"},
        {{"sim", "--levels", "1-11", "--seeds", "1-100"},
         "1100 battles (levels times seeds), more than the limit of 1000"},
        {{"sim", "--levels", "1-2", "--seeds", "1-1001"},
         "option '--seeds' covers 1001 seeds, more than the limit of 1000, got '1-1001'"},
        {{"sim", "--levels", "1-2", "--seeds", "4-2"},
         "option '--seeds' needs seeds C-D with 1 <= C <= D, got '4-2'"},
        {{"sim", "--levels", "1-2", "--seed", "1", "--seeds", "1-2"},
         "options '--seed' and '--seeds' cannot be used together"},
        {{"sim", "--level", "2", "-j", "4"},
         "options '--seeds', '-j', '--csv' and '--chart' belong to a '--levels' run"},
        {{"sim", "--levels", "1-2", "-j", "0"},
         "option '-j' needs a whole number from 1 to 256, got '0'"},
        {{"sim", "--arena", "5001"},
         "option '--arena' needs a whole number from 1 to 5000, got '5001'"},
        {{"sim", "--arena", "10", "--level", "3"},
         "an arena battle ('--arena') takes no '--level', '--levels', '--formation' or "
         "'--location'"},
        // Campaign locations: zones 0 to 3 with 7, 7, 6 and 7 locations.
        {{"sim", "--location", "2_6"}, "option '--location' " + location + ", got '2_6'"},
        {{"sim", "--location", "4_0"}, "option '--location' " + location + ", got '4_0'"},
        {{"sim", "--location", "03"}, "option '--location' " + location + ", got '03'"},
        {{"play", "--location="}, "option '--location' " + location + ", got ''"},
        {{"sim", "--locations", "1"}, "option '--locations' needs 'all', got '1'"},
        {{"play", "--record-audio="}, "option '--record-audio' needs a file name, got ''"},
        {{"play", "--headless", "--screenshot", "a.png"},
         "a '--headless' run draws nothing to take a '--screenshot' of"},
        {{"sim", "--location", "0_1", "--locations", "all"},
         "options '--location' and '--locations' cannot be used together"},
        {{"sim", "--location", "0_1", "--level", "3"},
         "a castle battle ('--location', '--locations') takes no '--level', '--levels' or "
         "'--formation'"},
        {{"sim", "--background", "Desert"},
         "option '--background' needs a background kind: Forest, Ice, IceSpikes, CityZombies, "
         "Grass, Alien or Rocky, got 'Desert'"},
        {{"play", "--background="},
         "option '--background' needs a background kind: Forest, Ice, IceSpikes, CityZombies, "
         "Grass, Alien or Rocky, got ''"},
        {{"sim", "--location", "0_1", "--background", "Ice"},
         "a castle battle is fought on its location's background; '--background' is for the "
         "formation battle"},
        {{"play", "--location", "0_1", "--background", "Ice"},
         "a castle battle is fought on its location's background; '--background' is for the "
         "formation battle"},
        {{"--level", "3"}, "option '--level' belongs to the 'sim' command"},
        {{"sim", "--window", "10x10"}, "option '--window' belongs to the 'play' command"},
    };
    for (const auto& [args, reason] : cases) {
        const ParseResult result = Parse(args);
        EXPECT_EQ(result.action, ParseResult::Action::Fail) << reason;
        // The program's name is put in front by the parser itself, so the message can be printed
        // as it stands.
        EXPECT_EQ(result.message, "battlestrip: " + reason);
        // The message has no closing newline either; whoever prints it adds one.
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
        EXPECT_EQ(result.ExitCode(), 2);
    }
}

// The program built beside this test binary, when the whole tree was built.
std::filesystem::path Program() {
    // With the error code, a failed lookup gives an empty path instead of an exception, and the
    // caller's existence check decides what happens.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Goes up two folders: a test binary at build/tests/x leads to build/battlestrip.
    return self.parent_path().parent_path() / "battlestrip";
}

// Reads the file byte for byte, newlines included, so results can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CommandLine, TheProgramReportsABadOptionOnStderrAndExitsWithTwo) {
    const auto program = Program();
    if (!std::filesystem::exists(program)) {
        GTEST_SKIP() << program << " is not built";
    }
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's output.
    const auto out =
        std::filesystem::temp_directory_path() / ("battlestrip-cli-" + std::to_string(getpid()));
    // Paths are quoted for the shell, but args is not, so that the shell splits it into words. The
    // ">" redirections empty both files at the start of a run, so the second check does not see
    // output of the first.
    const auto run = [&](const std::string& args) {
        const std::string shell = "'" + program.string() + "' " + args + " >'" + out.string() +
                                  ".out' 2>'" + out.string() + ".err'";
        const int status = std::system(shell.c_str());
        // std::system returns a wait status, which holds an exit code only after a normal exit.
        // Otherwise -1 is returned, which matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    EXPECT_EQ(run("--bogus"), 2);
    EXPECT_EQ(ReadAll(out.string() + ".out"), "");
    // The executable adds the newline and the usage text after the parser's one-line message, all
    // on stderr, leaving stdout empty for scripts that read it.
    EXPECT_EQ(ReadAll(out.string() + ".err"), "battlestrip: unknown option '--bogus'\n" + Usage());

    EXPECT_EQ(run("--version"), 0);
    EXPECT_EQ(ReadAll(out.string() + ".out"), VersionText());
    EXPECT_EQ(ReadAll(out.string() + ".err"), "");

    // Reached even after a failed check, since the EXPECT macros carry on.
    std::filesystem::remove(out.string() + ".out");
    std::filesystem::remove(out.string() + ".err");
}

}  // namespace
}  // namespace app
