/*
 * Turns the program's arguments into a filled CommandLine, a text to print, or an error message.
 * The options live in tables, one per command and one shared, whose entries carry the function
 * that checks a value and stores it. ParseCommandLine picks the command, looks each option up in
 * that command's table and then in the shared one, and runs the command's cross-option check once
 * the whole line is read. Usage builds the help from the same tables, so a new entry is both
 * parsed and listed.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "campaign/LocationMissionRegistry.h"
#include "model/BackgroundTypeNames.h"

#ifndef BATTLESTRIP_VERSION
#error "BATTLESTRIP_VERSION must be defined by the build"
#endif

namespace app {

namespace {

// The reason a value is refused, phrased to follow "option '--x' ...", e.g. "needs a directory".
using Refusal = std::optional<std::string>;
using Apply = Refusal (*)(CommandLine&, std::string_view value);

// One row of an option table. An entry has either apply or exitText: the parser tests exitText
// first and calls apply without a null check, so an entry with neither would crash when used. An
// empty valueName is what makes the parser refuse a value.
struct Option {
    std::string_view name;
    std::string_view valueName;  // empty for a flag
    std::string_view help;
    Apply apply = nullptr;
    std::string (*exitText)() = nullptr;  // set for options that print and exit
};

// A command with its own options. The span only views its table, so the table must outlive it, as
// the constant arrays below do. The check may be null, and it runs after each option has been
// accepted on its own.
struct Command {
    std::string_view name;
    std::string_view help;
    std::span<const Option> options;
    // For rules that span several options; returns the whole error line.
    std::optional<std::string> (*check)(const CommandLine&) = nullptr;
};

// Reads the whole text as a number within min and max, or gives nothing. from_chars stops at the
// first character it can't use, so the end is compared too: "12x" parses as 12 but is refused.
// Empty text, a leading space or plus sign, and a number too large for T are refused as well.
template <typename T>
std::optional<T> Number(std::string_view text, T min, T max) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// Words the limits as a Refusal, so the message and the test in Number should be given the same
// min and max.
template <typename T>
std::string NumberRule(T min, T max) {
    return "needs a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// Upper bound for numbers that Pair reads, where the type itself is the only limit.
constexpr int MaxInt = std::numeric_limits<int>::max();

// Stores the number, or leaves the field empty and returns the rule it broke. An empty Refusal
// means success. When an option is repeated, the later value replaces the earlier one.
Refusal SetBetween(std::optional<int>& field, std::string_view value, int min, int max) {
    field = Number(value, min, max);
    return field ? Refusal() : NumberRule(min, max);
}

// Refuses an empty path, as "--csv=" would give, and checks nothing else: whether the file or
// directory exists is not looked at here. The parameter what completes the message, as in "needs a
// file name".
Refusal SetPath(std::optional<std::filesystem::path>& field, std::string_view value,
                std::string_view what) {
    if (value.empty()) {
        return "needs " + std::string(what);
    }
    field = std::filesystem::path(value);
    return std::nullopt;
}

// A campaign location's key stem, one the catalogue holds.
Refusal SetLocation(std::optional<std::string>& field, std::string_view value) {
    if (!game::LocationMissionRegistry::FindLocation(std::string(value))) {
        // The zone and location counts are written out by hand, so they must be changed along with
        // the catalogue.
        return "needs a campaign location such as 0_3 (zones 0 to 3; 7, 7, 6 and 7 locations)";
    }
    field = std::string(value);
    return std::nullopt;
}

// Parsing goes straight into the field, so an unknown name leaves it empty and the refusal lists
// the accepted names.
Refusal SetBackground(std::optional<game::BackgroundTypes>& field, std::string_view value) {
    field = game::ParseBackgroundType(value);
    if (!field) {
        return "needs a background kind: " + game::BackgroundTypeNameList();
    }
    return std::nullopt;
}

// "AxB": two positive numbers around one separator, as in "1280x720" or "3-5".
std::optional<std::pair<int, int>> Pair(std::string_view text, char separator) {
    // Splits at the first separator, and both halves must then be whole numbers of at least 1.
    // "3-5" gives 3 and 5; "3-5-7" fails because "5-7" is no number, and "-3-5" fails because its
    // first half is empty.
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const auto first = Number(text.substr(0, at), 1, MaxInt);
    const auto second = Number(text.substr(at + 1), 1, MaxInt);
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair(*first, *second);
}

// Looked up after the command's own table. The last two entries have no apply function, because
// the parser prints their text and returns before it would call one.
const std::array CommonOptions = {
    Option{"--data-dir", "DIR", "keep preferences in DIR",
           [](CommandLine& line, std::string_view value) {
               return SetPath(line.dataDir, value, "a directory");
           }},
    Option{"--verbose", "", "show every log line on the terminal, not only the warnings",
           [](CommandLine& line, std::string_view) -> Refusal {
               line.verbose = true;
               return std::nullopt;
           }},
    Option{"--help", "", "show this help and exit", nullptr, &Usage},
    Option{"--version", "", "show the version and exit", nullptr, &VersionText},
};

// Options of the play command, stored in line.play. Some names, such as --seed and --location,
// also stand in the sim table and store into line.sim there, so a change to one may be wanted in
// the other.
const std::array PlayOptionTable = {
    Option{"--window", "WxH", "open a window of W by H pixels",
           [](CommandLine& line, std::string_view value) -> Refusal {
               const auto size = Pair(value, 'x');
               if (!size) {
                   return "needs a size WxH of two positive whole numbers";
               }
               line.play.window = WindowSize{size->first, size->second};
               return std::nullopt;
           }},
    Option{"--fullscreen", "", "fill the screen",
           [](CommandLine& line, std::string_view) -> Refusal {
               line.play.fullscreen = true;
               return std::nullopt;
           }},
    Option{"--scene", "NAME", "start in the scene NAME",
           [](CommandLine& line, std::string_view value) -> Refusal {
               if (value.empty()) {
                   return "needs a scene name";
               }
               line.play.scene = std::string(value);
               return std::nullopt;
           }},
    Option{"--frames", "N", "quit after N frames",
           [](CommandLine& line, std::string_view value) {
               return SetBetween(line.play.frames, value, 1, kMaxFrames);
           }},
    Option{"--screenshot", "FILE", "save the last frame to FILE as a PNG",
           [](CommandLine& line, std::string_view value) {
               return SetPath(line.play.screenshot, value, "a file name");
           }},
    Option{"--script", "FILE", "play the input events listed in FILE",
           [](CommandLine& line, std::string_view value) {
               return SetPath(line.play.script, value, "a file name");
           }},
    Option{"--location", "Z_L", "start in the castle battle of campaign location Z_L",
           [](CommandLine& line, std::string_view value) {
               return SetLocation(line.play.location, value);
           }},
    Option{"--record-audio", "FILE", "write the game's sound to FILE as a WAV, in game time",
           [](CommandLine& line, std::string_view value) {
               return SetPath(line.play.recordAudio, value, "a file name");
           }},
    Option{"--headless", "", "run with no window (600 frames unless --frames says otherwise)",
           [](CommandLine& line, std::string_view) -> Refusal {
               line.play.headless = true;
               return std::nullopt;
           }},
    Option{"--background", "KIND", "fight the formation battle on the background KIND",
           [](CommandLine& line, std::string_view value) {
               return SetBackground(line.play.background, value);
           }},
    Option{"--seed", "S", "seed the random numbers with S",
           [](CommandLine& line, std::string_view value) -> Refusal {
               // Seeds use the full unsigned 64-bit range, zero included, which SetBetween can't
               // hold because it works on int.
               constexpr auto max = std::numeric_limits<std::uint64_t>::max();
               line.play.seed = Number<std::uint64_t>(value, 0, max);
               return line.play.seed ? Refusal() : NumberRule<std::uint64_t>(0, max);
           }},
};

// Options of the sim command, stored in line.sim. The functions here judge one value each; which
// options may be combined is decided by the check in Commands.
const std::array SimOptionTable = {
    Option{"--level", "N", "fight level N",
           [](CommandLine& line, std::string_view value) {
               return SetBetween(line.sim.level, value, 1, kHighestLevel);
           }},
    Option{"--levels", "A-B", "fight levels A to B, one after another",
           [](CommandLine& line, std::string_view value) -> Refusal {
               const auto range = Pair(value, '-');
               // Pair has already ensured that both ends are at least 1, so the order and the
               // upper end are left to test.
               if (!range || range->first > range->second || range->second > kHighestLevel) {
                   return "needs levels A-B with 1 <= A <= B <= " + std::to_string(kHighestLevel);
               }
               // The difference is one less than the number of levels, hence >=. With a limit of
               // 10, 1-10 differs by 9 and passes, while 1-11 differs by 10 and is refused as 11
               // levels.
               if (range->second - range->first >= kMaxSimLevels) {
                   return "covers " + std::to_string(range->second - range->first + 1) +
                          " levels, more than the limit of " + std::to_string(kMaxSimLevels);
               }
               line.sim.levels = LevelRange{range->first, range->second};
               return std::nullopt;
           }},
    Option{"--seed", "S", "seed the random numbers with S",
           [](CommandLine& line, std::string_view value) -> Refusal {
               constexpr auto max = std::numeric_limits<std::uint64_t>::max();
               line.sim.seed = Number<std::uint64_t>(value, 0, max);
               return line.sim.seed ? Refusal() : NumberRule<std::uint64_t>(0, max);
           }},
    Option{"--seeds", "C-D", "fight each level of --levels once with every seed from C to D",
           [](CommandLine& line, std::string_view value) -> Refusal {
               const auto range = Pair(value, '-');
               // Pair reads positive ints, so this range is narrower than --seed, which also takes
               // 0 and 64-bit values.
               if (!range || range->first > range->second) {
                   return std::string("needs seeds C-D with 1 <= C <= D");
               }
               if (range->second - range->first >= kMaxSimBattles) {
                   // Adding 1 can't overflow, because the first seed is at least 1: the widest
                   // range, 1-2147483647, covers 2147483647 seeds.
                   return "covers " + std::to_string(range->second - range->first + 1) +
                          " seeds, more than the limit of " + std::to_string(kMaxSimBattles);
               }
               line.sim.seeds = LevelRange{range->first, range->second};
               return std::nullopt;
           }},
    Option{"-j", "N", "fight N battles at once (default: the cores available)",
           [](CommandLine& line, std::string_view value) {
               return SetBetween(line.sim.jobs, value, 1, kMaxSimJobs);
           }},
    Option{"--csv", "FILE", "write one row per battle of a --levels run to FILE",
           [](CommandLine& line, std::string_view value) {
               return SetPath(line.sim.csv, value, "a file name");
           }},
    Option{"--chart", "FILE", "draw the win rate and battle length per level as an SVG in FILE",
           [](CommandLine& line, std::string_view value) {
               return SetPath(line.sim.chart, value, "a file name");
           }},
    Option{"--arena", "N", "fight N units a side of mixed armies on a bare strip",
           [](CommandLine& line, std::string_view value) {
               return SetBetween(line.sim.arena, value, 1, kMaxArenaPerSide);
           }},
    Option{"--formation", "FILE", "place the player's army as FILE describes",
           [](CommandLine& line, std::string_view value) {
               return SetPath(line.sim.formation, value, "a file name");
           }},
    Option{"--location", "Z_L", "fight the castle battle of campaign location Z_L",
           [](CommandLine& line, std::string_view value) {
               return SetLocation(line.sim.location, value);
           }},
    Option{"--locations", "all", "fight the castle battle of every campaign location",
           [](CommandLine& line, std::string_view value) -> Refusal {
               // The one accepted word becomes a flag, so the value itself is not kept.
               if (value != "all") {
                   return "needs 'all'";
               }
               line.sim.allLocations = true;
               return std::nullopt;
           }},
    Option{"--background", "KIND", "fight the formation battle on the background KIND",
           [](CommandLine& line, std::string_view value) {
               return SetBackground(line.sim.background, value);
           }},
};

// The replay file is not listed here, because it is given without an option name and
// ParseCommandLine stores it directly.
const std::array ReplayOptionTable = {
    Option{"--check", "", "fight the replay headless and fail when its outcome differs",
           [](CommandLine& line, std::string_view) -> Refusal {
               line.replay.check = true;
               return std::nullopt;
           }},
};

// The order matters: the first entry is the command used when none is named, and the help lists
// them in this order. Each check returns the first broken rule as a complete error line, or
// nothing when the combination is allowed.
const std::array Commands = {
    Command{"play", "play the game in a window (the default)", PlayOptionTable,
            [](const CommandLine& line) -> std::optional<std::string> {
                if (line.play.headless && line.play.screenshot) {
                    return "battlestrip: a '--headless' run draws nothing to take a "
                           "'--screenshot' of";
                }
                if (line.play.location && line.play.background) {
                    return "battlestrip: a castle battle is fought on its location's background; "
                           "'--background' is for the formation battle";
                }
                return std::nullopt;
            }},
    Command{"sim", "fight battles headless and report how they end", SimOptionTable,
            [](const CommandLine& line) -> std::optional<std::string> {
                if (line.sim.level && line.sim.levels) {
                    return "battlestrip: options '--level' and '--levels' cannot be used together";
                }
                // These tests ask whether an option was given, not what its value is, so "--seed
                // 0" counts as given.
                if (line.sim.seed && line.sim.seeds) {
                    return "battlestrip: options '--seed' and '--seeds' cannot be used together";
                }
                if (!line.sim.levels &&
                    (line.sim.seeds || line.sim.jobs || line.sim.csv || line.sim.chart)) {
                    return "battlestrip: options '--seeds', '-j', '--csv' and '--chart' belong "
                           "to a '--levels' run";
                }
                if (line.sim.levels && line.sim.seeds) {
                    // Levels and seeds have each passed their own limit, but their product can
                    // still be too large: 100 levels with 50 seeds make 5000 battles. The first
                    // factor is converted before multiplying, so the product is worked out as a
                    // long.
                    const long battles =
                        static_cast<long>(line.sim.levels->last - line.sim.levels->first + 1) *
                        (line.sim.seeds->last - line.sim.seeds->first + 1);
                    if (battles > kMaxSimBattles) {
                        return "battlestrip: " + std::to_string(battles) +
                               " battles (levels times seeds), more than the limit of " +
                               std::to_string(kMaxSimBattles);
                    }
                }
                if (line.sim.arena && (line.sim.level || line.sim.levels || line.sim.formation ||
                                       line.sim.location || line.sim.allLocations)) {
                    return "battlestrip: an arena battle ('--arena') takes no '--level', "
                           "'--levels', '--formation' or '--location'";
                }
                // Either option makes this a castle run, and the rules below treat both alike.
                const bool castle = line.sim.location || line.sim.allLocations;
                if (line.sim.location && line.sim.allLocations) {
                    return "battlestrip: options '--location' and '--locations' cannot be used "
                           "together";
                }
                if (castle && (line.sim.level || line.sim.levels || line.sim.formation)) {
                    return "battlestrip: a castle battle ('--location', '--locations') takes no "
                           "'--level', '--levels' or '--formation'";
                }
                if (castle && line.sim.background) {
                    return "battlestrip: a castle battle is fought on its location's background; "
                           "'--background' is for the formation battle";
                }
                return std::nullopt;
            }},
    Command{"replay", "play a saved battle again (FILE; see the replays folder)", ReplayOptionTable,
            [](const CommandLine& line) -> std::optional<std::string> {
                // The file can stand anywhere among the options, so its absence is known only
                // after the whole line has been read.
                if (!line.replay.file) {
                    return "battlestrip: replay needs the replay file to play";
                }
                return std::nullopt;
            }},
};

// Finds an option by its exact name, with no abbreviations, or returns null. The pointer leads
// into the table, so it stays valid as long as the table does.
const Option* Find(std::span<const Option> options, std::string_view name) {
    const auto it = std::find_if(options.begin(), options.end(),
                                 [name](const Option& option) { return option.name == name; });
    return it == options.end() ? nullptr : &*it;
}

// Starts from a new result, so options stored before the error are not passed on with it.
ParseResult Fail(std::string message) {
    ParseResult result;
    result.action = ParseResult::Action::Fail;
    result.message = std::move(message);
    return result;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

// Expects the arguments without the program's name, since args[0] is taken as the command. Reading
// stops at the first error or at the first option that prints and exits. On success the action
// keeps its default value and the command line holds what was given.
ParseResult ParseCommandLine(std::span<const std::string_view> args) {
    ParseResult result;
    CommandLine& line = result.commandLine;
    const Command* command = &Commands[0];
    size_t i = 0;
    // A first argument without a dash must be a command name. That includes an empty one, which is
    // reported as unknown command ''.
    if (!args.empty() && !args[0].starts_with("-")) {
        const auto it = std::find_if(Commands.begin(), Commands.end(),
                                     [&](const Command& c) { return c.name == args[0]; });
        if (it == Commands.end()) {
            return Fail("battlestrip: unknown command " + Quoted(args[0]));
        }
        command = &*it;
        i = 1;
    }
    // Set before the loop, which compares it to decide whether a bare argument may be the replay
    // file.
    line.command = std::string(command->name);

    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("-")) {
            // Only replay takes a bare argument, and just one: a second file or an empty argument
            // falls through to the error.
            if (line.command == "replay" && !line.replay.file && !arg.empty()) {
                line.replay.file = std::filesystem::path(arg);
                continue;
            }
            return Fail("battlestrip: unexpected argument " + Quoted(arg));
        }
        const size_t equals = arg.find('=');
        // Without an equals sign substr gets npos and returns the whole argument. With several,
        // the first one splits, so "--data-dir=a=b" has the value "a=b".
        const std::string_view name = arg.substr(0, equals);
        // The command's own table comes first, so its entry would win over a shared option of the
        // same name.
        const Option* option = Find(command->options, name);
        if (!option) {
            option = Find(CommonOptions, name);
        }
        if (!option) {
            // A name that some other command knows gets a more helpful error. The first match in
            // table order is the one named, so "replay --seed 3" points to play although sim has
            // the option too.
            for (const Command& other : Commands) {
                if (Find(other.options, name)) {
                    return Fail("battlestrip: option " + Quoted(name) + " belongs to the " +
                                Quoted(other.name) + " command");
                }
            }
            return Fail("battlestrip: unknown option " + Quoted(name));
        }

        // Stays empty for a flag, whose apply function ignores it.
        std::string_view value;
        if (option->valueName.empty()) {
            // Even "--verbose=" with nothing after the sign is refused.
            if (equals != std::string_view::npos) {
                return Fail("battlestrip: option " + Quoted(name) + " takes no value");
            }
        } else if (equals != std::string_view::npos) {
            // May be empty here; the option's own apply function decides whether that is
            // acceptable.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Moves the index on as well, so the loop does not read the value again as an
            // argument.
            value = args[++i];
        } else {
            return Fail("battlestrip: option " + Quoted(name) + " needs a value (" +
                        std::string(option->valueName) + ")");
        }

        // Must come before apply, which is null for these options. Returning at once means that
        // later arguments are not read and the command's check is skipped, so "replay --help"
        // works without a file.
        if (option->exitText) {
            result.action = ParseResult::Action::Print;
            result.message = option->exitText();
            return result;
        }
        // The refusal is fitted between the name and the value: "--frames 0" gives "option
        // '--frames' needs a whole number from 1 to ..., got '0'".
        if (const Refusal refusal = option->apply(line, value)) {
            return Fail("battlestrip: option " + Quoted(name) + " " + *refusal + ", got " +
                        Quoted(value));
        }
    }

    // Run after the loop so that the order of options on the line makes no difference. The check's
    // text is already a whole error line and gets no prefix here.
    if (command->check) {
        if (auto error = command->check(line)) {
            return Fail(std::move(*error));
        }
    }
    return result;
}

// Builds the help in two passes: the first finds the widest option label over the shared and the
// command tables, the second writes the lines padded to that width so the descriptions line up.
std::string Usage() {
    size_t width = 0;
    // The same function measures and prints the label, so the two passes agree on its length.
    const auto label = [](const Option& option) {
        return std::string(option.name) +
               (option.valueName.empty() ? "" : " " + std::string(option.valueName));
    };
    for (const Option& option : CommonOptions) {
        width = std::max(width, label(option).size());
    }
    for (const Command& command : Commands) {
        for (const Option& option : command.options) {
            width = std::max(width, label(option).size());
        }
    }
    // Pads each label to two spaces past the widest. The widest now is "--record-audio FILE" with
    // 19 characters, so "--seed S" with 8 is followed by 13 spaces. A label left out of the
    // measuring pass could make the unsigned subtraction wrap round.
    const auto list = [&](std::string& text, std::span<const Option> options) {
        for (const Option& option : options) {
            const std::string left = label(option);
            text += "  " + left + std::string(width + 2 - left.size(), ' ') +
                    std::string(option.help) + "\n";
        }
    };

    std::string text = "usage: battlestrip [COMMAND] [OPTIONS]\n\nCommands:\n";
    // Command names share the column but are not measured. They fit because they are shorter than
    // the widest option label.
    for (const Command& command : Commands) {
        text += "  " + std::string(command.name) +
                std::string(width + 2 - command.name.size(), ' ') + std::string(command.help) +
                "\n";
    }
    text += "\nOptions for every command:\n";
    list(text, CommonOptions);
    for (const Command& command : Commands) {
        text += "\nOptions for " + std::string(command.name) + ":\n";
        list(text, command.options);
    }
    text +=
        "\nA value can also follow an equals sign: --data-dir=DIR.\n"
        "The data directory is $XDG_DATA_HOME/battlestrip by default, else "
        "~/.local/share/battlestrip.\n";
    return text;
}

std::string VersionText() {
    // The pieces are joined as adjacent string literals, so the build must define
    // BATTLESTRIP_VERSION as a quoted string.
    return "battlestrip " BATTLESTRIP_VERSION "\n";
}

}  // namespace app
