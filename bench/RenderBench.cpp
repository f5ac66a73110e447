// Frame time with many live stick figures at 1280 × 720 on whatever GL the machine has (Mesa's
// software renderer on a machine without a GPU): two armies of N/2 figures each, running and
// swinging in formation on the strip, with the ground, sky, fog, blob shadows and a UI panel.
//
// Each benchmark iteration is one frame: the world's step (the simulation, no drawing) and the
// render (building the frame's description, drawing it, glFinish) are timed apart, and the
// medians over the run are reported as counters (sim_ms, render_ms, frame_ms) with the figures,
// draw calls and triangles of the last frame; the shadows argument shows what the shadow map
// costs, the samples argument what multisampling does (0: off). Skips when no GL context can be
// made.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "FrameTiming.h"

#include "content/FigureShapes.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"

namespace {

// Moves its figure back and forth along x and poses it running or swinging.
class Skirmisher : public engine::Component {
public:
    float phase = 0.f;
    void OnUpdate() override {
        _t += GetWorld().DeltaTime();
        auto* figure = GetObject().GetComponent<engine::StickFigureRenderer>();
        const float cycle = std::fmod(_t + phase, 4.f);
        if (cycle < 2.f) {
            glm::vec3 p = GetTransform().Position();
            p.x += (GetTransform().Forward().x > 0.f ? 1.f : -1.f) * GetWorld().DeltaTime();
            GetTransform().SetPosition(p);
            figure->SetPose("Bench/Run", _t + phase);
        } else {
            figure->SetPose("Bench/Swing", _t + phase);
        }
    }

private:
    float _t = 0.f;
};

void BuildBattle(engine::World& world, int units, bool shadows) {
    // The figures' bodies are the content's: without them a figure draws nothing.
    content::RegisterFigureShapes();
    engine::ClipLibrary::Add(engine::AnimationClip("Bench/Run", 0.7f, true, engine::PoseKind::Run));
    engine::ClipLibrary::Add(
        engine::AnimationClip("Bench/Swing", 0.9f, true, engine::PoseKind::AttackSwing));
    auto& settings = world.GetSystem<engine::RenderSystem>().Settings();
    settings.fog = true;
    settings.fogStart = 40.f;
    settings.fogEnd = 160.f;

    engine::Object& cam = world.CreateObject("Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.GetTransform().SetPosition({0.f, 9.f, -22.f});
    cam.GetTransform().SetEulerAngles({18.f, 0.f, 0.f});
    cam.AddComponent<engine::Camera>();
    engine::Object& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    sun.AddComponent<engine::Light>().SetShadows(shadows ? engine::LightShadows::Soft
                                                         : engine::LightShadows::None);

    engine::Object& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.f, -0.5f, 12.f});
    auto& mesh = ground.AddComponent<engine::MeshRenderer>();
    mesh.SetSize({400.f, 1.f, 60.f});
    mesh.SetSharedMaterial(engine::MakeMaterial(engine::ColorFromHex(0x6aa84f)));

    // Each side in ranks of 20 across the depth of the road, facing the other.
    for (int i = 0; i < units; ++i) {
        const bool player = i % 2 == 0;
        const int k = i / 2;
        const float x = (player ? -1.f : 1.f) * (2.f + 1.3f * static_cast<float>(k / 20));
        const float z = 2.f + 1.05f * static_cast<float>(k % 20);
        engine::Object& o = world.CreateObject("Unit");
        o.GetTransform().SetPosition({x, 0.f, z});
        o.GetTransform().SetEulerAngles({0.f, player ? 90.f : -90.f, 0.f});
        auto& figure = o.AddComponent<engine::StickFigureRenderer>();
        figure.SetBodyColor(player ? engine::ColorFromHex(0x2f6fd6)
                                   : engine::ColorFromHex(0xd63a2f));
        o.AddComponent<Skirmisher>().phase = static_cast<float>(k % 7) * 0.37f;
    }

    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::UiCanvas>().SetReferenceResolution({1280, 720});
    engine::EnsureUiRect(canvas);
    engine::Object& panel = world.CreateObject("Panel", &canvas.GetTransform());
    engine::EnsureUiRect(panel).Place({0.5f, 1.f}, {0.f, -20.f}, {400.f, 80.f});
    panel.AddComponent<engine::UiImage>().SetColor({0.1f, 0.1f, 0.15f, 0.8f});
    engine::Object& label = world.CreateObject("Label", &panel.GetTransform());
    engine::EnsureUiRect(label).Stretch();
    auto& text = label.AddComponent<engine::UiText>();
    text.SetFontSize(30.f);
    text.SetText("Gold 300   Level 7");
}

void BM_BattleFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const bool shadows = state.range(1) != 0;
    const int samples = static_cast<int>(state.range(2));
    std::string error;
    platform::WindowOptions options;
    options.vsync = false;
    auto window = platform::SdlWindow::Open(options, &error);
    auto renderer = window ? platform::GlRenderer::Create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    engine::World world;
    world.MakeCurrent();
    world.SetInputSource(window.get());
    world.SetScreenSize(window->ScreenSize());
    BuildBattle(world, units, shadows);
    world.GetSystem<engine::RenderSystem>().Quality().antiAliasing = samples;
    // Warm up: starts, the font atlas, the driver's shader compiles.
    for (int i = 0; i < 10; ++i) {
        world.Step(1.f / 60.f);
        renderer->Render(world);
    }
    benchsupport::TimeFrames(state, world, *renderer, *window, 1.f / 60.f);
    state.counters["figures"] = renderer->Stats().figures;
    state.counters["triangles"] = renderer->Stats().triangles;
    state.counters["draw_calls"] = renderer->Stats().drawCalls;
    state.counters["samples"] = renderer->Stats().samples;
}
// Arguments: figures, shadows (a shadow map of the meshes and blob shadows) on or off, and the
// multisampling asked for (the game's default is 4; the counter says what the frame used).
BENCHMARK(BM_BattleFrame)
    ->Args({100, 1, 4})
    ->Args({400, 1, 4})
    ->Args({400, 0, 4})
    ->Args({400, 1, 0})
    ->ArgNames({"figures", "shadows", "samples"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
