#pragma once
// The timing loop of the windowed benchmarks: each iteration steps the world and renders it,
// timing simulation and rendering apart, and reports their medians as counters.

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"

namespace benchsupport {

inline double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Sets the counters sim_ms, render_ms and frame_ms (render waits for the GPU to finish).
inline void TimeFrames(benchmark::State& state, engine::World& world,
                       platform::GlRenderer& renderer, platform::SdlWindow& window, float dt) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> sim, render, frame;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step(dt);
        const auto t1 = Clock::now();
        renderer.Render(world);
        renderer.Finish();
        const auto t2 = Clock::now();
        window.Swap();
        sim.push_back(ms(t1 - t0));
        render.push_back(ms(t2 - t1));
        frame.push_back(ms(t2 - t0));
    }
    state.counters["sim_ms"] = Median(sim);
    state.counters["render_ms"] = Median(render);
    state.counters["frame_ms"] = Median(frame);
}

}  // namespace benchsupport
