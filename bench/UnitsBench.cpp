// Unit battles on the arena: the cost of one frame of a 200 against 200 battle in full swing, and
// a whole 200 × 200 battle's wall time against the game time it covers.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/UnitArena.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "units/HUDFPS.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kPerSide = 200;

struct Battle {
    std::unique_ptr<engine::Preferences> oldPrefs;
    engine::World world;
    platform::HeadlessBackend backend;

    explicit Battle(uint64_t seed) {
        oldPrefs = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
        backend.Attach(world);
        world.MakeCurrent();
        engine::Random::Seed(seed);
        game::HUDFPS::fps = 0.f;
        game::BuildUnitArena(world);
        game::GameModel::MinTroopsCountA = 3;
        game::GameModel::MinTroopsCountB = 2;
        Step(30);
        game::SpawnArenaBattle(kPerSide);
        Step(10);
        game::OrderArenaAttack();
    }
    ~Battle() { engine::Preferences::SetCurrent(std::move(oldPrefs)); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    bool Over() const {
        return game::ArenaLiveCount(game::ArenaSide::Player) == 0 ||
               game::ArenaLiveCount(game::ArenaSide::Enemy) == 0;
    }
    int Live() const {
        return game::ArenaLiveCount(game::ArenaSide::Player) +
               game::ArenaLiveCount(game::ArenaSide::Enemy);
    }
};

// Frames from the moment the front lines meet; a fresh battle replaces one that thins out.
void BM_ArenaFrame200x200(benchmark::State& state) {
    auto battle = std::make_unique<Battle>(7);
    battle->Step(6 * 60);  // the armies close in and engage
    double liveSum = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        battle->world.Step(kFrame);
        liveSum += battle->Live();
        ++frames;
        if (battle->Live() < 2 * kPerSide * 2 / 3) {
            state.PauseTiming();
            battle.reset();
            battle = std::make_unique<Battle>(7 + static_cast<uint64_t>(frames));
            battle->Step(6 * 60);
            state.ResumeTiming();
        }
    }
    state.counters["live_units"] = liveSum / static_cast<double>(frames);
}
BENCHMARK(BM_ArenaFrame200x200)->Unit(benchmark::kMillisecond)->Iterations(900);

// One battle to the end: wall seconds, game seconds, and how much faster than real time it runs.
void BM_ArenaWholeBattle200x200(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Battle>(11);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        int frames = 0;
        const int maxFrames = 20 * 60 * 60;
        while (frames < maxFrames) {
            battle->world.Step(kFrame);
            ++frames;
            if (frames % 30 == 0 && battle->Over()) {
                break;
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += frames * static_cast<double>(kFrame);
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["wall_seconds"] = wall / static_cast<double>(state.iterations());
    state.counters["speedup"] = simulated / wall;
}
BENCHMARK(BM_ArenaWholeBattle200x200)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
