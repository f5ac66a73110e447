// Cost of gathering one frame's render description for a full battle: 400 stick figures,
// 2,000 scenery meshes along the strip (most of them out of view) and a 60-element UI.

#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

// Each unit carries a weapon mesh, so 400 weapons and 1,600 rocks make up the 2,000 meshes; 20
// buttons with an image, a label and an icon each make up the 60 UI elements.
void BuildBattle(engine::World& world) {
    engine::Object& cam = world.CreateObject("Main Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    // The units span x = -140 to -62, so the camera stands about opposite the middle of their
    // block.
    cam.GetTransform().SetPosition({-100.f, 8.f, -40.f});
    cam.GetTransform().SetEulerAngles({10.f, 0.f, 0.f});
    cam.AddComponent<engine::Camera>();
    for (int i = 0; i < 400; ++i) {
        engine::Object& unit = world.CreateObject("Unit");
        // Rows of 40: unit 85 is column 5 of row 2, at x = -130, z = 6.
        unit.GetTransform().SetPosition({-140.f + static_cast<float>(i % 40) * 2.f, 0.f,
                                         2.f + static_cast<float>(i / 40) * 2.f});
        auto& figure = unit.AddComponent<engine::StickFigureRenderer>();
        // Ten different pose times, 0 to 0.9, so neighbours in a row are not in the same pose.
        figure.SetPose("Run", 0.1f * static_cast<float>(i % 10));
        engine::Object& weapon = world.CreateObject("Weapon", &unit.GetTransform());
        weapon.AddComponent<engine::MeshRenderer>().SetKind(engine::MeshKind::Cylinder);
    }
    for (int i = 0; i < 1600; ++i) {
        engine::Object& rock = world.CreateObject("Rock");
        // 1,600 rocks at 0.625 apart cover 1,000 units of x, far more than the camera's
        // surroundings.
        rock.GetTransform().SetPosition({-500.f + static_cast<float>(i) * 0.625f, 0.f, 30.f});
        rock.AddComponent<engine::MeshRenderer>().SetKind(engine::MeshKind::Sphere);
    }
    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::UiCanvas>().SetReferenceResolution({1280.f, 720.f});
    for (int i = 0; i < 20; ++i) {
        engine::Object& button = world.CreateObject("Button", &canvas.GetTransform());
        // The last button starts at x = 1150 and ends at 1200, so the row fits the 1280 reference
        // width.
        engine::EnsureUiRect(button).Place({0.f, 0.f}, {10.f + 60.f * static_cast<float>(i), 10.f},
                                           {50.f, 50.f});
        button.AddComponent<engine::UiImage>();
        button.AddComponent<engine::UiButton>();
        engine::Object& label = world.CreateObject("Label", &button.GetTransform());
        engine::EnsureUiRect(label).Stretch();
        auto& text = label.AddComponent<engine::UiText>();
        // Rich text is switched on so that the label's bold tags are treated as markup.
        text.SetRichText(true);
        text.SetText("<b>75</b> gold");
        engine::Object& icon = world.CreateObject("Icon", &button.GetTransform());
        engine::EnsureUiRect(icon).Stretch({5.f, 5.f}, {5.f, 5.f});
        icon.AddComponent<engine::UiImage>();
    }
}

// The world is stepped once up front and not in the loop, so each iteration gathers the same scene
// into the same frame object and the simulation stays out of the time.
void BM_BuildRenderFrame(benchmark::State& state) {
    engine::World world;
    BuildBattle(world);
    world.Step(1.f / 60.f);
    engine::RenderFrame frame;
    for (auto _ : state) {
        engine::BuildRenderFrame(world, frame);
        // Keeps the compiler from dropping the work, as nothing else in the loop reads the frame.
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    // Taken from the last frame gathered; comparing it with the 2,000 meshes placed shows how many
    // were left out.
    state.counters["meshes"] = static_cast<double>(frame.meshes.size());
    state.counters["figures"] = static_cast<double>(frame.figures.size());
    state.counters["ui"] = static_cast<double>(frame.ui.size());
}
BENCHMARK(BM_BuildRenderFrame)->Unit(benchmark::kMicrosecond);

// Times the pointer query alone, against the same battle and UI after a single step.
void BM_PointerOverUi(benchmark::State& state) {
    engine::World world;
    BuildBattle(world);
    world.Step(1.f / 60.f);
    auto& ui = world.GetSystem<engine::UiSystem>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.IsPointerOverUi());
    }
}
BENCHMARK(BM_PointerOverUi)->Unit(benchmark::kMicrosecond);

}  // namespace
