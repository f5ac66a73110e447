// Navigation costs: building the battle field's mesh, and the crowd with two armies walking head-on
// through each other on a 1000 × 40 field with 40 obstacles.
//
// BM_NavUpdate times one crowd update (crowd step plus moving the objects); BM_NavFrames times
// whole 1/60 s frames of a world, where the crowd runs at its own fixed rate and the frames in
// between only interpolate. Both report the mean, the 99th percentile and the cost per simulated
// second; BM_NavUpdate also the share of agents deep inside another (overlap_pct).

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"

namespace {

using engine::NavAvoidance;
using engine::NavBox;
using engine::NavCrowdSettings;

constexpr float kFrame = 1.f / 60.f;

std::vector<NavBox> Field() {
    return {NavBox{{500.f, -0.5f, 20.f}, {500.f, 0.5f, 20.f}}};
}

// 40 crates and cars, every 20 units along the strip at varying depth.
std::vector<NavBox> Obstacles() {
    std::vector<NavBox> out;
    const float depths[] = {8.f, 31.f, 20.f, 14.f, 26.f};
    for (int i = 0; i < 40; ++i) {
        float x = 110.f + 20.f * static_cast<float>(i);
        out.push_back(NavBox{{x, 1.f, depths[i % 5]},
                             {1.5f + 0.25f * static_cast<float>(i % 3), 1.f,
                              1.f + 0.5f * static_cast<float>(i % 4)}});
    }
    return out;
}

// Two armies of n/2 facing each other across a 60-unit gap near the middle of the field, each
// marching 150 units on, through the other.
struct Battle {
    engine::World world;
    engine::Navigation& nav;
    std::vector<engine::NavMeshAgent*> agents;

    Battle(int n, const NavCrowdSettings& crowd) : nav(world.GetSystem<engine::Navigation>()) {
        NavCrowdSettings cs = crowd;
        cs.capacity = std::max(cs.capacity, n);
        nav.SetCrowdSettings(cs);
        nav.Build(engine::NavBuildSettings{}, Field(), Obstacles());
        const int perSide = n / 2;
        const int rows = 25;
        for (int i = 0; i < 2 * perSide; ++i) {
            bool left = i < perSide;
            int k = left ? i : i - perSide;
            float x = 470.f - 1.5f * static_cast<float>(k / rows);
            float z = 2.5f + 1.4f * static_cast<float>(k % rows);
            if (!left) {
                x = 1000.f - x;
            }
            engine::Object& o = world.CreateObject(left ? "Player" : "Enemy");
            o.GetTransform().SetPosition({x, 0.f, z});
            auto& a = o.AddComponent<engine::NavMeshAgent>();
            a.SetSpeed(3.5f + 0.5f * static_cast<float>(i % 3));
            a.SetRadius(0.5f);
            a.SetStoppingDistance(0.5f);
            a.SetDestination({left ? x + 150.f : x - 150.f, 0.f, z});
            agents.push_back(&a);
        }
    }
};

// Share of agents whose nearest neighbour is closer than one radius (half the sum of two radii):
// agents walking through each other rather than around.
double DeepOverlaps(const Battle& b) {
    int deep = 0;
    for (size_t i = 0; i < b.agents.size(); ++i) {
        glm::vec3 p = b.agents[i]->GetTransform().Position();
        for (size_t j = 0; j < b.agents.size(); ++j) {
            glm::vec3 q = b.agents[j]->GetTransform().Position();
            float dx = p.x - q.x, dz = p.z - q.z;
            if (i != j && dx * dx + dz * dz < 0.25f) {
                ++deep;
                break;
            }
        }
    }
    return 100.0 * deep / static_cast<double>(b.agents.size());
}

void Report(benchmark::State& state, std::vector<double>& ms, double perSimSecond) {
    if (ms.empty()) {
        return;
    }
    double sum = 0.0;
    for (double v : ms) {
        sum += v;
    }
    double mean = sum / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    double p99 =
        ms[std::min(ms.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(ms.size())))];
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["ms_per_sim_s"] = mean * perSimSecond;
}

NavCrowdSettings Settings(int variant) {
    NavCrowdSettings cs;  // the game's settings
    if (variant == 2) {
        cs.skipIdleWork = false;  // the same moves, with the work that changes nothing done too
    }
    if (variant == 1) {
        // What Detour does out of the box: its own avoidance, a wide neighbour search, every frame.
        // (init with a maximum radius of 3 gives a 9-unit neighbour grid).
        cs.avoidance = NavAvoidance::Full;
        cs.collisionQueryFactor = 12.f;
        cs.neighbourCellSize = 9.f;
        cs.updateInterval = 0.f;
    }
    return cs;
}

// Args: agents, settings variant (0 the game's, 1 Detour's defaults, 2 the game's without
// leaving out idle work).
void BM_NavUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NavCrowdSettings cs = Settings(static_cast<int>(state.range(1)));
    const float step = cs.updateInterval > 0.f ? cs.updateInterval : kFrame;
    std::vector<double> ms;
    double overlapSum = 0.0;
    int overlapSamples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Battle>(n, cs);
        for (int i = 0; i < static_cast<int>(4.f / step); ++i) {
            battle->nav.UpdateCrowd(step);  // march until the fronts meet
        }
        state.ResumeTiming();
        // Ten simulated seconds of the armies passing through each other.
        const int updates = static_cast<int>(10.f / step);
        for (int i = 0; i < updates; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            battle->nav.UpdateCrowd(step);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            if (i % 10 == 0) {
                state.PauseTiming();
                overlapSum += DeepOverlaps(*battle);
                ++overlapSamples;
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    Report(state, ms, 1.0 / step);
    state.counters["overlap_pct"] = overlapSum / std::max(1, overlapSamples);
}
BENCHMARK(BM_NavUpdate)
    ->Args({1000, 0})
    ->Args({1000, 2})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A melee: the front half of each army holds its ground (stopped, as units are while they
// strike), the rest walk up into it and on through, and every second a tenth of the holders walk
// on. One crowd update, as BM_NavUpdate. Args: agents, settings variant.
void BM_NavMelee(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NavCrowdSettings cs = Settings(static_cast<int>(state.range(1)));
    const float step = cs.updateInterval;
    std::vector<double> ms;
    int64_t skipped = 0, updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Battle>(n, cs);
        const int perSide = n / 2;
        std::vector<engine::NavMeshAgent*> holders;
        for (int i = 0; i < n; ++i) {
            if ((i < perSide ? i : i - perSide) < perSide / 2) {
                battle->agents[static_cast<size_t>(i)]->SetStopped(true);
                holders.push_back(battle->agents[static_cast<size_t>(i)]);
            }
        }
        for (int i = 0; i < static_cast<int>(3.f / step); ++i) {
            battle->nav.UpdateCrowd(step);
        }
        const engine::NavCrowdStats before = battle->nav.CrowdStats();
        state.ResumeTiming();
        const int updatesPerSecond = static_cast<int>(1.f / step);
        for (int i = 0; i < 10 * updatesPerSecond; ++i) {
            if (i % updatesPerSecond == 0) {
                const size_t tenth = holders.size() / 10;
                for (size_t k = 0; k < tenth && !holders.empty(); ++k) {
                    holders.back()->SetStopped(false);
                    holders.pop_back();
                }
            }
            auto t0 = std::chrono::steady_clock::now();
            battle->nav.UpdateCrowd(step);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        state.PauseTiming();
        const engine::NavCrowdStats& after = battle->nav.CrowdStats();
        skipped += after.avoidanceSkipped + after.straighteningSkipped - before.avoidanceSkipped -
                   before.straighteningSkipped;
        updates += after.updates - before.updates;
        battle.reset();
        state.ResumeTiming();
    }
    Report(state, ms, 1.0 / step);
    state.counters["skipped_pct"] =
        100.0 * static_cast<double>(skipped) / static_cast<double>(std::max<int64_t>(1, updates));
}
BENCHMARK(BM_NavMelee)
    ->Args({1000, 0})
    ->Args({1000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Whole frames at 60 fps: the crowd updates at its fixed rate, other frames interpolate.
void BM_NavFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NavCrowdSettings cs = Settings(0);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Battle>(n, cs);
        for (int i = 0; i < 240; ++i) {
            battle->world.Step(kFrame);
        }
        state.ResumeTiming();
        for (int i = 0; i < 600; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            battle->world.Step(kFrame);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    Report(state, ms, 60.0);
}
BENCHMARK(BM_NavFrames)->Arg(1000)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NavBuildField(benchmark::State& state) {
    engine::World world;
    auto& nav = world.GetSystem<engine::Navigation>();
    engine::NavBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 10.f;
    const auto field = Field();
    const auto obstacles = Obstacles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.Build(settings, field, obstacles));
    }
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_NavBuildField)->Arg(5)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
