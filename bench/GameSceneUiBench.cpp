// Cost of the Game scene's screen UI: building it, one frame of the UI with nothing else in the
// world (layout and routing), the pointer-over-UI test the formation grid asks on every tap, and
// the UI's share of the render description. Built with 33 unit buttons, as many as the troop list
// holds, and every panel in place (most of them hidden, as during formation set-up).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/GameSceneUi.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiSystem.h"

namespace {

std::vector<content::UnitButtonInfo> Units() {
    std::vector<content::UnitButtonInfo> units;
    for (int i = 0; i < 33; ++i) {
        units.push_back({i, static_cast<content::UnitTab>(i % content::kUnitTabCount), 1 + i,
                         "Unit " + std::to_string(i)});
    }
    return units;
}

void Camera(engine::World& world) {
    engine::Object& cam = world.CreateObject("Main Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>();
}

content::GameSceneUi Build(engine::World& world) {
    content::GameSceneUiInputs in;
    in.units = Units();
    return content::BuildGameSceneUi(world, in);
}

void BM_BuildGameSceneUi(benchmark::State& state) {
    auto store = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
    for (auto _ : state) {
        engine::World world;
        Camera(world);
        content::GameSceneUi ui = Build(world);
        benchmark::DoNotOptimize(ui.canvas.Get());
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
    }
    engine::Preferences::SetCurrent(std::move(store));
}
BENCHMARK(BM_BuildGameSceneUi)->Unit(benchmark::kMillisecond);

void BM_GameSceneUiFrame(benchmark::State& state) {
    auto store = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
    engine::World world;
    Camera(world);
    Build(world);
    world.Step(1.f / 60.f);
    for (auto _ : state) {
        world.Step(1.f / 60.f);
    }
    state.counters["elements"] =
        static_cast<double>(world.GetSystem<engine::UiSystem>().Elements().size());
    engine::Preferences::SetCurrent(std::move(store));
}
BENCHMARK(BM_GameSceneUiFrame)->Unit(benchmark::kMicrosecond);

void BM_GameScenePointerOverUi(benchmark::State& state) {
    auto store = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
    engine::World world;
    Camera(world);
    Build(world);
    world.Step(1.f / 60.f);
    auto& ui = world.GetSystem<engine::UiSystem>();
    for (auto _ : state) {
        // The middle of the field: the whole tree is walked and nothing is hit.
        benchmark::DoNotOptimize(ui.IsOverUi({500.f, 300.f}));
    }
    engine::Preferences::SetCurrent(std::move(store));
}
BENCHMARK(BM_GameScenePointerOverUi)->Unit(benchmark::kMicrosecond);

void BM_GameSceneUiRenderFrame(benchmark::State& state) {
    auto store = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
    engine::World world;
    Camera(world);
    Build(world);
    world.Step(1.f / 60.f);
    engine::RenderFrame frame;
    for (auto _ : state) {
        engine::BuildRenderFrame(world, frame);
        benchmark::DoNotOptimize(frame.ui.data());
    }
    state.counters["ui"] = static_cast<double>(frame.ui.size());
    engine::Preferences::SetCurrent(std::move(store));
}
BENCHMARK(BM_GameSceneUiRenderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
