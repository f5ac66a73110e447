#pragma once
// Replays: what a battle needs to be fought again exactly, written to a small text file.
//
// A battle depends only on where it starts and on the player's inputs: the simulation runs in
// whole steps and reads nothing from outside. So a replay holds the start (the scene, the seed the
// generator got just before the scene was built, the clock at that moment, the settings store's
// keys, the campaign location of a castle battle, the screen size) and every raw input event with
// the step it was fed before, and at its end the number of steps, the outcome and every live
// unit's final state, to check a replay against.
//
// The file is text, one record a line, floats written exactly (hexadecimal), with a version on
// its first line and a checksum on its last: a file of another version or a damaged one is
// refused with a message saying which.
//
// ReplayRecorder records the window's battles: every build of the Game scene starts a replay and
// the next scene build (or the end of the run) finishes and saves it, into `replays/` in the data
// folder, keeping the last 20. ReplaySession fights a replay again in a fresh world, step by step;
// headless it checks the outcome, in the window it is shown.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Backend.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"

namespace engine {
class World;
}

namespace app {

constexpr int kReplayVersion = 1;
constexpr size_t kReplaysKept = 20;

struct ReplayEvent {
    uint64_t step = 0;  // fed before this step (1 is the first step after the scene was built)
    engine::InputEvent event;
    bool operator==(const ReplayEvent&) const = default;
};

// A live unit at the end.
struct ReplayUnit {
    std::string name;
    glm::vec3 position{0.f};
    float lives = 0.f;
    bool operator==(const ReplayUnit&) const = default;
};

struct ReplayEnd {
    uint64_t steps = 0;
    std::string outcome;  // "victory", "defeat" or "none" (left before the end)
    std::vector<ReplayUnit> units;
    bool operator==(const ReplayEnd&) const = default;
};

// The formation placed on the grid: kind and marker, as the battle started.
struct ReplayPlacement {
    std::string kind;
    glm::vec3 position{0.f};
    bool operator==(const ReplayPlacement&) const = default;
};

struct Replay {
    std::string scene = "Game";
    uint64_t seed = 1;
    int64_t timeUs = 0;
    int64_t realTimeUs = 0;
    uint64_t frame = 0;
    glm::ivec2 screen{1280, 720};
    float step = 1.f / 60.f;
    int level = 1;
    std::optional<std::string> location;  // a castle battle's campaign location
    std::vector<engine::Preferences::Entry> settings;
    std::vector<ReplayPlacement> formation;
    std::vector<ReplayEvent> events;
    ReplayEnd end;
    bool operator==(const Replay&) const = default;
};

std::string WriteReplay(const Replay& replay);
// The replay, or nullopt with *error saying what is wrong ("damaged: …", "version 2 …").
std::optional<Replay> ReadReplay(const std::string& text, std::string* error);
// Reads a file the player hands over (regular files up to 16 MiB); *error completes "FILE: …".
std::optional<Replay> LoadReplay(const std::filesystem::path& path, std::string* error);

// The outcome and live units of the battle in `world` now.
ReplayEnd BattleEnd(engine::World& world, uint64_t steps);
// The player's placed units in `world` now.
std::vector<ReplayPlacement> PlacedFormation();

// Records the window's battles into dataDir/replays.
class ReplayRecorder : public engine::InputRecorder {
public:
    ReplayRecorder(engine::World& world, std::filesystem::path dataDir, uint64_t firstSeed);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void Record(const engine::InputEvent& event) override;
    // After each step: notes the formation when the battle starts.
    void AfterStep();
    // Finishes and saves the replay being recorded, if any.
    void Finish();
    // The last file written.
    const std::filesystem::path& LastFile() const { return _lastFile; }

private:
    void BeforeSceneBuild(const std::string& scene);

    engine::World& _world;
    std::filesystem::path _folder;
    uint64_t _nextSeed;
    std::optional<Replay> _replay;
    uint64_t _startFrame = 0;
    bool _battleStarted = false;
    std::filesystem::path _lastFile;
};

// A replay fought again in its own world.
class ReplaySession : public engine::InputSource {
public:
    explicit ReplaySession(const Replay& replay);
    ~ReplaySession() override;
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    engine::World& World();
    // Runs the next step with its recorded input; false once every recorded step has run.
    bool Step();
    bool Done() const;
    uint64_t StepsRun() const { return _steps; }
    const Replay& Recorded() const { return _replay; }

    void Poll(engine::Input& input) override;
    glm::ivec2 ScreenSize() const override { return _replay.screen; }

private:
    Replay _replay;
    struct Parts;
    std::unique_ptr<Parts> _p;
    size_t _nextEvent = 0;
    uint64_t _steps = 0;
};

// Fights the replay headless to its end; the empty string when the end matches the recorded one,
// else what differs.
std::string CheckReplay(const Replay& replay);

}  // namespace app
