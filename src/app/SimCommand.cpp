/*
 * Runs the "sim" command: RunSim picks an arena battle, castle battles or formation battles from
 * the options, fights them with the log quieted or on worker threads, and prints the results to
 * standard output. StoreScope wraps each kind of run, so the battles work on an in-memory
 * preferences store unless a data directory was given. The exit status tells whether the run
 * worked, not who won: 0 after a finished run, 2 when the input or an output file is refused
 * before a battle counts, 1 when a table could not be written at the end.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/ArenaSim.h"
#include "app/BalanceRun.h"
#include "app/CastleSim.h"
#include "app/Commands.h"
#include "app/FormationSim.h"
#include "campaign/LocationMissionRegistry.h"
#include "content/DataFileError.h"
#include "content/TroopData.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "model/BackgroundTypeNames.h"
#include "model/GameModel.h"

namespace app {

static_assert(kHighestLevel == game::GameModel::HighestLevel,
              "the command line and the game cap the level alike");

namespace {

// Puts a store in place for the run and the previous one back afterwards.
class StoreScope {
public:
    // A null store means "leave the current one in place": _active is then false and the
    // destructor does nothing. _active is worked out before the move empties `store`.
    explicit StoreScope(std::unique_ptr<engine::Preferences> store)
        : _active(store != nullptr),
          _previous(_active ? engine::Preferences::SetCurrent(std::move(store)) : nullptr) {}
    ~StoreScope() {
        if (_active) {
            engine::Preferences::SetCurrent(std::move(_previous));
        }
    }
    StoreScope(const StoreScope&) = delete;
    StoreScope& operator=(const StoreScope&) = delete;

private:
    // Must stay declared before _previous: members are initialised in declaration order, and the
    // initialiser of _previous reads _active.
    bool _active;
    std::unique_ptr<engine::Preferences> _previous;
};

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

// A battle's log is the game's, not the report's: it stays off the terminal unless
// BATTLESTRIP_SIM_LOG is set.
class QuietLog {
public:
    // Only the variable's presence counts, so BATTLESTRIP_SIM_LOG=0 shows the log too.
    QuietLog() : _quiet(!std::getenv("BATTLESTRIP_SIM_LOG")) {
        if (_quiet) {
            // The sink in place before is kept and returned by the destructor, so scopes may nest
            // as long as they end in reverse order.
            _previous = engine::SetLogSink([](std::string_view) {});
        }
    }
    ~QuietLog() {
        if (_quiet) {
            engine::SetLogSink(std::move(_previous));
        }
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool _quiet;
    engine::LogSink _previous;
};

std::string_view CastleOutcomeName(CastleOutcome outcome) {
    switch (outcome) {
        case CastleOutcome::Victory:
            return "victory";
        case CastleOutcome::Defeat:
            return "defeat";
        case CastleOutcome::TimeLimit:
            return "time limit";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when an outcome is added without a name.
    return "time limit";
}

// Flattens the zones into one list, keeping zone order and the order within each zone; the castle
// table prints its rows in that order.
std::vector<std::string> AllLocations() {
    game::LocationMissionRegistry::Init();
    std::vector<std::string> stems;
    for (const auto& zone : game::LocationMissionRegistry::LocationInfoList) {
        for (const game::LocationInfo& l : zone) {
            stems.push_back(l.UniquePrefsName());
        }
    }
    return stems;
}

// With a location it fights one battle and prints a short report; without one it fights them all
// and prints a table. A defeat or a time limit still returns 0.
int RunCastleSim(const SimOptions& options) {
    CastleSimSettings settings;
    settings.seed = options.seed.value_or(1);
    if (options.location) {
        settings.location = *options.location;
        CastleSimResult r;
        {
            // The inner block ends right after the battle, so the log sink is back before anything
            // is reported.
            QuietLog quiet;
            r = SimulateCastleBattle(settings);
        }
        if (!r.known) {
            std::cerr << "battlestrip: there is no campaign location '" << settings.location
                      << "'\n";
            return 2;
        }
        std::cout << "result: " << CastleOutcomeName(r.outcome) << '\n'
                  << "location=" << r.location << " seconds=" << Seconds(r.seconds)
                  << " player_units=" << r.playerUnits << " enemy_units=" << r.enemyUnits
                  << " player_castle=" << r.playerCastle << " enemy_castle=" << r.enemyCastle
                  << " seed=" << r.seed << '\n';
        return 0;
    }

    std::printf("%-8s  %-10s  %7s  %5s  %12s  %11s  %13s  %12s\n", "location", "result", "seconds",
                "built", "player_units", "enemy_units", "player_castle", "enemy_castle");
    int won = 0;
    int fought = 0;
    for (const std::string& stem : AllLocations()) {
        // Only the location changes between battles; the seed stays the same, so a row can be
        // fought again alone with that location and seed.
        settings.location = stem;
        CastleSimResult r;
        {
            QuietLog quiet;
            r = SimulateCastleBattle(settings);
        }
        ++fought;
        won += r.outcome == CastleOutcome::Victory ? 1 : 0;
        // %s needs a terminated string, which a string_view does not promise, hence the copy; the
        // temporaries live until printf returns.
        std::printf("%-8s  %-10s  %7s  %5d  %12d  %11d  %13d  %12d\n", stem.c_str(),
                    std::string(CastleOutcomeName(r.outcome)).c_str(), Seconds(r.seconds).c_str(),
                    r.built, r.playerUnits, r.enemyUnits, r.playerCastle, r.enemyCastle);
        // Shows the row as soon as its battle ends, even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    std::cout << "won " << won << " of " << fought << " locations\n";
    return 0;
}

// Opens every file the run will write before any battle is fought, so a bad name fails at once.
bool OpenOutput(const std::optional<std::filesystem::path>& path, std::ofstream& out) {
    // No path means the file was not asked for, which counts as success and leaves `out` closed;
    // Finish treats it the same way.
    if (!path) {
        return true;
    }
    // Truncates at once, so an existing file loses its old content even if the run stops later.
    out.open(*path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << "battlestrip: cannot write " << path->string() << '\n';
        return false;
    }
    return true;
}

bool Finish(std::ofstream& out, const std::optional<std::filesystem::path>& path,
            const std::string& text) {
    if (!path) {
        return true;
    }
    out << text;
    // Closed before the check because buffered text may reach the disk only now, and a full disk
    // would show up here.
    out.close();
    if (!out) {
        std::cerr << "battlestrip: cannot write " << path->string() << '\n';
        return false;
    }
    return true;
}

// The table of a --levels run: one row per battle, in level order (each level's seeds in turn),
// whatever order the workers finish them in.
int RunLevels(const SimOptions& options, const SimSettings& settings) {
    std::ofstream csv, chart;
    // Stops at the first file that cannot be opened, before a battle is fought.
    if (!OpenOutput(options.csv, csv) || !OpenOutput(options.chart, chart)) {
        return 2;
    }
    const bool seeded = options.seeds.has_value();
    std::vector<BalanceBattle> battles;
    for (int level = options.levels->first; level <= options.levels->last; ++level) {
        if (seeded) {
            // Both ranges include their ends: levels 1 to 2 with seeds 1 to 3 give six battles,
            // (1,1), (1,2), (1,3), (2,1), (2,2), (2,3).
            for (int seed = options.seeds->first; seed <= options.seeds->last; ++seed) {
                battles.push_back({level, static_cast<uint64_t>(seed)});
            }
        } else {
            // Without a seed range each level is fought once, all with the same seed.
            battles.push_back({level, settings.seed});
        }
    }

    if (seeded) {
        std::printf("%5s  %5s  %-10s  %7s  %6s  %11s  %10s\n", "level", "seed", "result", "seconds",
                    "placed", "player_left", "enemy_left");
    } else {
        std::printf("%5s  %-10s  %7s  %6s  %11s  %10s\n", "level", "result", "seconds", "placed",
                    "player_left", "enemy_left");
    }
    std::fflush(stdout);
    int won = 0;
    std::vector<BalanceRow> rows;
    // The callback changes `won` and `rows` without a lock and prints as it goes, so it relies on
    // FightBattles calling it one battle at a time and in index order. The index i leads back to
    // the level and seed that were asked for.
    FightBattles(
        battles, settings, options.jobs.value_or(AvailableCores()),
        [&](size_t i, const SimResult& r) {
            won += r.outcome == SimOutcome::Victory ? 1 : 0;
            rows.push_back({battles[i], r});
            const std::string outcome(SimOutcomeName(r.outcome));
            if (seeded) {
                std::printf("%5d  %5llu  %-10s  %7s  %6d  %11d  %10d\n", r.level,
                            static_cast<unsigned long long>(r.seed), outcome.c_str(),
                            Seconds(r.seconds).c_str(), r.playerPlaced, r.playerLeft, r.enemyLeft);
            } else {
                std::printf("%5d  %-10s  %7s  %6d  %11d  %10d\n", r.level, outcome.c_str(),
                            Seconds(r.seconds).c_str(), r.playerPlaced, r.playerLeft, r.enemyLeft);
            }
            std::fflush(stdout);
        });
    std::cout << "won " << won << " of " << rows.size() << '\n';
    // Both files are written only after the last battle, from the collected rows. A failed CSV
    // skips the chart, and the status is then 1.
    const bool written = Finish(csv, options.csv, BalanceCsv(rows)) &&
                         Finish(chart, options.chart, BalanceChart(rows));
    return written ? 0 : 1;
}

int RunArenaSim(const SimOptions& options) {
    ArenaSimSettings settings;
    // Needs options.arena to be set; RunSim checks that before calling.
    settings.perSide = *options.arena;
    settings.seed = options.seed.value_or(1);
    // Progress goes straight to std::cout and not through the log, so QuietLog does not hide it.
    settings.onProgress = [](const SimProgress& p) {
        std::cout << "t=" << Seconds(p.seconds) << "s player=" << p.playerAlive
                  << " enemy=" << p.enemyAlive << '\n'
                  << std::flush;
    };
    ArenaSimResult r;
    {
        QuietLog quiet;
        r = SimulateArenaBattle(settings);
    }
    char speed[64];
    // Simulated time over wall time: 90 s fought in 1.5 s prints "60.0x". The lower bound of 1e-9
    // keeps a wall time of zero from dividing by zero.
    std::snprintf(speed, sizeof speed, "%.2f s wall, %.1fx real time", r.wallSeconds,
                  r.seconds / std::max(r.wallSeconds, 1e-9));
    std::cout << "result: " << SimOutcomeName(r.outcome) << '\n'
              << "arena=" << settings.perSide << " seconds=" << Seconds(r.seconds)
              << " player_left=" << r.playerLeft << " enemy_left=" << r.enemyLeft
              << " seed=" << settings.seed << '\n'
              << "took " << speed << '\n';
    return 0;
}

}  // namespace

int RunSim(const CommandLine& commandLine) {
    const SimOptions& options = commandLine.sim;
    // The order of the checks decides when several options are set: arena comes before locations,
    // and both before formation battles.
    if (options.arena) {
        StoreScope store(commandLine.dataDir ? nullptr : engine::Preferences::InMemory());
        return RunArenaSim(options);
    }
    if (options.location || options.allLocations) {
        // Saved progress is only touched when the data directory was named on purpose.
        StoreScope store(commandLine.dataDir ? nullptr : engine::Preferences::InMemory());
        return RunCastleSim(options);
    }
    // The formation level, wherever it is kept while the campaign uses the stored level.
    const int storedLevel = std::clamp(game::GameModel::FormationLevel(), 1, kHighestLevel);

    std::optional<std::vector<FormationPlacement>> formation;
    if (options.formation) {
        std::vector<std::string> warnings;
        try {
            // Loaded before the store is swapped and before any battle: a file that cannot be used
            // ends the run with status 2, while warnings are printed and the run goes on.
            formation =
                LoadFormationFile(options.formation->string(), content::GetTroopData(), &warnings);
        } catch (const content::DataFileError& e) {
            std::cerr << "battlestrip: " << e.what() << '\n';
            return 2;
        }
        for (const std::string& warning : warnings) {
            std::cerr << "battlestrip: warning: " << warning << '\n';
        }
    }

    // Saved progress is only touched when the data directory was named on purpose.
    StoreScope store(commandLine.dataDir ? nullptr : engine::Preferences::InMemory());

    SimSettings settings;
    settings.seed = options.seed.value_or(1);
    // Stays empty when no formation file was given.
    settings.formation = formation;
    settings.background = options.background;
    if (options.background) {
        std::cout << "background: " << game::BackgroundTypeName(*options.background) << '\n';
    }

    if (!options.levels) {
        // storedLevel was read before StoreScope could swap the store, so a run without a level
        // option takes the level from the store main() installed, clamped to 1..kHighestLevel.
        settings.level = options.level.value_or(storedLevel);
        settings.onProgress = [](const SimProgress& p) {
            std::cout << "t=" << Seconds(p.seconds) << "s player=" << p.playerAlive
                      << " enemy=" << p.enemyAlive << '\n'
                      << std::flush;
        };
        // The callbacks are set for a single battle only; in a table run such lines would land
        // between the rows.
        settings.onSkipped = [](const std::string& why) { std::cout << "skipped " << why << '\n'; };
        SimResult r;
        {
            QuietLog quiet;
            r = SimulateFormationBattle(settings);
        }
        std::cout << "result: " << SimOutcomeName(r.outcome) << '\n'
                  << "level=" << r.level << " seconds=" << Seconds(r.seconds)
                  << " player_left=" << r.playerLeft << " enemy_left=" << r.enemyLeft
                  << " seed=" << r.seed << '\n';
        return 0;
    }

    // settings.level is left alone here, since the levels come from the battle list that RunLevels
    // builds.
    return RunLevels(options, settings);
}

}  // namespace app
