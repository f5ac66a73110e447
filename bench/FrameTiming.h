#pragma once
// The timing loop of the windowed benchmarks: each iteration steps the world and renders it,
// timing simulation and rendering apart, and reports their medians as counters.

#include <algorithm>
#include <chrono>
#include <ctime>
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

// The processor time of every thread of the process (a software GL's drawing threads too), which
// swings less with the machine's load than the wall clock.
inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Sets the counters sim_ms, render_ms and frame_ms (render waits for the GPU to finish), and
// render_cpu_ms, the processor time all threads spent on the render.
inline void TimeFrames(benchmark::State& state, engine::World& world,
                       platform::GlRenderer& renderer, platform::SdlWindow& window, float dt) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> sim, render, frame, renderCpu;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step(dt);
        const auto t1 = Clock::now();
        const double cpu0 = ProcessCpuMs();
        renderer.Render(world);
        renderer.Finish();
        const double cpu1 = ProcessCpuMs();
        const auto t2 = Clock::now();
        window.Swap();
        sim.push_back(ms(t1 - t0));
        render.push_back(ms(t2 - t1));
        frame.push_back(ms(t2 - t0));
        renderCpu.push_back(cpu1 - cpu0);
    }
    state.counters["sim_ms"] = Median(sim);
    state.counters["render_ms"] = Median(render);
    state.counters["frame_ms"] = Median(frame);
    state.counters["render_cpu_ms"] = Median(renderCpu);
}

}  // namespace benchsupport
