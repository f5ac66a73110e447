/*
 * Feeds raw bytes to the readers of the game's data files, formations, input scripts and saved
 * preferences, and aborts when an accepted result breaks a stated limit. Each entry views or
 * stores the bytes, runs its reader, then checks the result with the shared helpers and returns 0.
 * The JSON readers refuse input by throwing DataFileError, which counts as a good outcome; the
 * script parser returns its error as a string instead. The preferences entry differs most, as it
 * works on a real folder and swaps the current store for the length of the call.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/FormationSim.h"
#include "content/Armies.h"
#include "content/CastleData.h"
#include "content/DataFileError.h"
#include "content/TroopData.h"
#include "content/UnitData.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "model/GameModel.h"
#include "platform/ScreenshotScript.h"

namespace fuzz {

namespace {

// No copy is made and no terminating zero is added, so the view lasts only as long as the caller's
// buffer and its length must be respected.
std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of a reader: say which and stop, so the fuzzer keeps the input.
void Require(bool holds, const char* promise) {
    // Unlike assert, this check stays in builds that define NDEBUG.
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
        std::abort();
    }
}

// Both ends count as inside; NaN and the infinities fail.
bool Within(float v, float min, float max) {
    return std::isfinite(v) && v >= min && v <= max;
}

// The engine's log goes nowhere while fuzzing: a damaged store is reported on every input.
void QuietLog() {
    // A static initialiser runs once, so the sink is installed on the first call and later inputs
    // skip it.
    static const bool quiet = [] {
        engine::SetLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace

// Only DataFileError is taken as a refusal; an exception of another type leaves the function and
// reaches the caller.
int UnitData(const uint8_t* data, size_t size) {
    try {
        const game::UnitDataSet set = game::ParseUnitData(Text(data, size), "units.json");
        for (const game::UnitData& u : set.units) {
            Require(Within(u.lives, 1.f, 100000.f), "lives in range");
            Require(Within(u.damage, 0.f, 10000.f), "damage in range");
            // Within accepts 0, so the extra comparison makes the range open at the bottom: 0 is
            // refused and 2.5 allowed.
            Require(Within(u.radius, 0.f, 2.5f) && u.radius > 0.f, "radius in range");
            Require(Within(u.speed, 0.f, 50.f), "speed in range");
            // The clip set is looked up in the set just parsed, so a unit naming clips the same
            // input does not provide has to be refused by the parser.
            Require(set.Clips(u.clips) != nullptr, "the clip set exists");
            for (const auto& [victim, factor] : u.damageFactors) {
                Require(Within(factor, 0.f, 100.f), "damage factor in range");
            }
        }
    } catch (const content::DataFileError&) {
    }
    return 0;
}

int ArmyData(const uint8_t* data, size_t size) {
    try {
        const content::ArmyDataSet set = content::ParseArmyData(Text(data, size), "armies.json");
        // Input may leave templates out, but then the parser has to throw: an accepted set holds
        // every required path, and further paths are allowed.
        for (const std::string& path : content::RequiredArmyTemplates()) {
            Require(set.armies.contains(path), "every template is there");
        }
        for (const auto& [path, blocks] : set.armies) {
            for (const content::SpawnBlock& b : blocks) {
                // Bounding both sides also bounds a block at 40 x 40 = 1600 places.
                Require(b.columns >= 1 && b.columns <= 40 && b.rows >= 1 && b.rows <= 40,
                        "block sides in range");
                Require(std::isfinite(b.x) && std::isfinite(b.z), "block positions finite");
            }
        }
    } catch (const content::DataFileError&) {
    }
    return 0;
}

int TroopData(const uint8_t* data, size_t size) {
    try {
        // The unit table comes from the game, not from the input, so the same bytes meet the same
        // units on each run.
        const content::TroopDataSet set =
            content::ParseTroopData(Text(data, size), "troops.json", game::GetUnitData());
        // An empty list has to end in DataFileError, not in an empty set.
        Require(!set.troops.empty(), "a troop list is never empty");
        for (const content::TroopEntry& t : set.troops) {
            Require(t.price >= 1 && t.price <= 10000, "price in range");
            Require(Within(t.buildTime, 0.f, 600.f), "build time in range");
        }
    } catch (const content::DataFileError&) {
    }
    return 0;
}

int CastleData(const uint8_t* data, size_t size) {
    try {
        // As with troops, the units come from the game and only the castle file varies.
        const content::CastleDataSet set =
            content::ParseCastleData(Text(data, size), "castle.json", game::GetUnitData());
        Require(set.production.size() >= content::kMinCastleProduction, "enough production");
        for (const content::CastleTroopEntry& t : set.production) {
            Require(t.price >= 1 && t.price <= 10000, "price in range");
        }
    } catch (const content::DataFileError&) {
    }
    return 0;
}

int Formation(const uint8_t* data, size_t size) {
    try {
        std::vector<std::string> warnings;
        const auto placements = app::ParseFormation(Text(data, size), "formation.json",
                                                    content::GetTroopData(), &warnings);
        // 196 is the 14 x 14 grid checked below: columns and rows both run from -7 to 6.
        Require(placements.size() <= 196, "at most one unit a marker");
        for (const app::FormationPlacement& p : placements) {
            Require(p.column >= -7 && p.column <= 6 && p.row >= -7 && p.row <= 6,
                    "markers on the grid");
        }
        for (const std::string& w : warnings) {
            // The input can contain line breaks, so a message that quoted it raw would fail here.
            Require(w.find('\n') == std::string::npos, "warnings are one line");
        }
    } catch (const content::DataFileError& e) {
        // A refusal is accepted, but its text is held to the same one-line rule as the warnings.
        Require(std::string_view(e.what()).find('\n') == std::string_view::npos,
                "errors are one line");
    }
    return 0;
}

int PlayScript(const uint8_t* data, size_t size) {
    using platform::ScreenshotScript;
    // The result is either an error string or a script, so the get below is reached only when
    // there was no error.
    auto parsed = ScreenshotScript::Parse(Text(data, size), "script.txt");
    if (auto* error = std::get_if<std::string>(&parsed)) {
        Require(error->find('\n') == std::string::npos, "errors are one line");
        return 0;
    }
    const ScreenshotScript& script = std::get<ScreenshotScript>(parsed);
    Require(script.EventCount() <= ScreenshotScript::kMaxEvents, "events bounded");
    // The last frame may lie past kMaxFrame by the longest swipe and one frame more.
    Require(
        script.LastFrame() <= ScreenshotScript::kMaxFrame + ScreenshotScript::kMaxSwipeSteps + 1,
        "frames bounded");
    // Feeding is what a run does with the events: the first frames are enough to exercise it.
    engine::Input input;
    // Frames count from 1, and the cap of 300 keeps an input with a very late last frame from
    // taking long. A script whose last frame is 0 feeds nothing.
    for (int frame = 1; frame <= std::min(script.LastFrame(), 300); ++frame) {
        script.Feed(frame, input, {1280, 720});
        input.BeginFrame();
    }
    return 0;
}

// There is no catch here: whatever the bytes are, opening the store and reading from it must not
// throw.
int Preferences(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    QuietLog();
    // Chosen once per process: in memory where /dev/shm exists, else in the temporary folder. The
    // process id keeps fuzzers running side by side apart.
    static const fs::path dir = [] {
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
        return base / ("battlestrip_fuzz_prefs_" + std::to_string(::getpid()));
    }();
    // Clears what the previous input left behind, so the result depends on this input alone.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // size is read and the store is opened. A size of 0 leaves an empty file.
    std::ofstream(dir / engine::Preferences::FileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // What sim does: a snapshot that changes nothing on disk.
    {
        const auto bytesBefore = fs::file_size(dir / engine::Preferences::FileName);
        auto snapshot = engine::Preferences::Snapshot(dir);
        Require(!snapshot->IsPersistent(), "a snapshot is never saved");
        Require(fs::file_size(dir / engine::Preferences::FileName) == bytesBefore,
                "a snapshot leaves the file alone");
    }
    // What the game does: open, read the progress, write it back.
    auto previous = engine::Preferences::SetCurrent(engine::Preferences::Open(dir));
    const int level = game::GameModel::Level();
    Require(level >= 0 && level <= game::GameModel::HighestLevel, "the level in range");
    (void)engine::Preferences::Current().GetFloat("volume", 1.f);
    // At the highest level this asks for one level too many, and the check expects the highest
    // level back; from any lower level it expects exactly one more.
    game::GameModel::SetLevel(level + 1);
    Require(game::GameModel::Level() == std::min(level + 1, game::GameModel::HighestLevel),
            "a saved level reads back");
    engine::Preferences::SetCurrent(std::move(previous));
    return 0;
}

const std::vector<Target>& Targets() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<Target> targets = {
        {"units", &UnitData},          {"armies", &ArmyData},     {"troops", &TroopData},
        {"castle", &CastleData},       {"formation", &Formation}, {"script", &PlayScript},
        {"preferences", &Preferences},
    };
    return targets;
}

}  // namespace fuzz
