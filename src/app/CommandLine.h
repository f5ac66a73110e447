#pragma once
// The program's command line: `battlestrip [COMMAND] [OPTIONS]`, `play` when no command is given.
// Each command has a table of its options in CommandLine.cpp; a new option is a row there and a
// field here. Parsing only checks the values; it never touches files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/BackgroundTypes.h"

namespace app {

// Bounds on the work one command line can ask for. The highest level is the game's own cap on the
// stored level; a run of more levels than kMaxSimLevels would take hours and is refused.
constexpr int kHighestLevel = 9999;
constexpr int kMaxSimLevels = 100;
// A balance run of levels × seeds: a thousand battles are a few minutes on every core.
constexpr int kMaxSimBattles = 1000;
constexpr int kMaxSimJobs = 256;
// Units a side of `sim --arena`: ten thousand in all is what the benchmarks go to and past.
constexpr int kMaxArenaPerSide = 5000;
// About four and a half hours at 60 frames a second.
constexpr int kMaxFrames = 1'000'000;
// A headless play run without --frames: ten seconds.
constexpr int kHeadlessFrames = 600;

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct LevelRange {
    int first = 0;
    int last = 0;  // inclusive
    bool operator==(const LevelRange&) const = default;
};

struct PlayOptions {
    std::optional<WindowSize> window;
    bool fullscreen = false;
    std::optional<std::string> scene;
    std::optional<int> frames;  // quit after this many
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> script;
    // A campaign location's key stem ("0_3"): start in its castle battle.
    std::optional<std::string> location;
    // Write the mixed sound of the run here (a WAV, in game time).
    std::optional<std::filesystem::path> recordAudio;
    // No window and no renderer: a fixed number of frames stepped at 1/60 s.
    bool headless = false;
    // The formation battle's background kind instead of the game's own.
    std::optional<game::BackgroundTypes> background;
    // The random numbers' first seed: a scripted run's battles and a kept replay start from it
    // (else a batch run keeps the game's fixed seed and a played one takes the clock's).
    std::optional<std::uint64_t> seed;
    bool operator==(const PlayOptions&) const = default;
};

struct SimOptions {
    std::optional<int> level;
    std::optional<LevelRange> levels;  // never set together with level
    std::optional<std::uint64_t> seed;
    std::optional<LevelRange> seeds;  // a seed range for a --levels run; never with seed
    std::optional<int> jobs;          // battles fought at once; the cores available by default
    std::optional<std::filesystem::path> csv;    // one row per battle
    std::optional<std::filesystem::path> chart;  // an SVG of win rate and length per level
    std::optional<int> arena;                    // units a side of a large arena battle
    std::optional<std::filesystem::path> formation;
    // A castle battle at this location's key stem, or (allLocations) one at every location.
    std::optional<std::string> location;
    bool allLocations = false;
    std::optional<game::BackgroundTypes> background;  // as PlayOptions::background
    bool operator==(const SimOptions&) const = default;
};

struct ReplayOptions {
    std::optional<std::filesystem::path> file;  // the replay to play
    bool check = false;                         // headless: exit 1 when the outcome differs
    bool operator==(const ReplayOptions&) const = default;
};

struct CommandLine {
    std::string command = "play";
    std::optional<std::filesystem::path> dataDir;
    // Every log line on the terminal too, not only the warnings.
    bool verbose = false;
    PlayOptions play;      // filled for `play` only
    SimOptions sim;        // filled for `sim` only
    ReplayOptions replay;  // filled for `replay` only
    bool operator==(const CommandLine&) const = default;
};

struct ParseResult {
    enum class Action {
        Run,    // go on with commandLine
        Print,  // print message to stdout and exit (help, version)
        Fail,   // print message and the usage to stderr and exit
    };
    Action action = Action::Run;
    CommandLine commandLine;
    std::string message;  // for Fail one line, "battlestrip: ...", with no newline

    int ExitCode() const { return action == Action::Fail ? 2 : 0; }
};

// args are the arguments after the program name.
ParseResult ParseCommandLine(std::span<const std::string_view> args);

// The help text, ending in a newline.
std::string Usage();
// "battlestrip <version>" and a newline.
std::string VersionText();

}  // namespace app
