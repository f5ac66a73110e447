// Unit battles on the arena: the cost of one frame of a 200, 1,000 and 2,500 a side battle in full
// swing, and a whole 200 × 200 battle's wall time against the game time it covers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/UnitArena.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSimulation.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "units/CharacterFigure.h"
#include "units/HUDFPS.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    const auto at = v.begin() + static_cast<long>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}
constexpr int kPerSide = 200;

struct Battle {
    std::unique_ptr<engine::Preferences> oldPrefs;
    engine::World world;
    platform::HeadlessBackend backend;
    int perSide;

    Battle(uint64_t seed, int perSide_) : perSide(perSide_) {
        oldPrefs = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
        backend.Attach(world);
        world.MakeCurrent();
        // As the arena command runs it: nothing draws the particles.
        world.GetSystem<engine::ParticleSimulation>().SetDrawn(false);
        game::CharacterFigure::PosesOnDemand = true;
        engine::Random::Seed(seed);
        game::HUDFPS::fps = 0.f;
        const game::ArenaLayout layout = game::ArenaLayoutFor(perSide);
        game::BuildUnitArena(world, layout.arena);
        game::GameModel::MinTroopsCountA = 3;
        game::GameModel::MinTroopsCountB = 2;
        Step(30);
        game::SpawnArenaBattle(perSide, layout);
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

// Not inlined, so that callgrind can collect the timed frames alone
// (--collect-atstart=no --toggle-collect='*TimedArenaFrame*').
[[gnu::noinline]] void TimedArenaFrame(engine::World& world) {
    world.Step(kFrame);
}

// Frames from the moment the front lines meet; a fresh battle replaces one that thins out below
// two thirds of its units. Argument: units a side.
void BM_ArenaFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    // Bigger armies are deeper blocks: their back ranks take longer to come up.
    const int engage = 6 * 60 + std::max(0, perSide - kPerSide) / 10 * 3;
    auto battle = std::make_unique<Battle>(7, perSide);
    battle->Step(engage);
    double liveSum = 0;
    int64_t frames = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        TimedArenaFrame(battle->world);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        state.PauseTiming();
        const int live = battle->Live();
        liveSum += live;
        ++frames;
        if (live < 2 * perSide * 2 / 3) {
            battle.reset();
            battle = std::make_unique<Battle>(7 + static_cast<uint64_t>(frames), perSide);
            battle->Step(engage);
        }
        state.ResumeTiming();
    }
    state.counters["live_units"] = liveSum / static_cast<double>(frames);
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p90_ms"] = Percentile(times, 0.9);
}
BENCHMARK(BM_ArenaFrame)->Arg(kPerSide)->Unit(benchmark::kMillisecond)->Iterations(900);
BENCHMARK(BM_ArenaFrame)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ArenaFrame)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(120);

// One battle to the end: wall seconds, game seconds, and how much faster than real time it runs.
void BM_ArenaWholeBattle200x200(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Battle>(11, kPerSide);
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
