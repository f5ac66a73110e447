// Frame time of the real formation battle in a 1280 × 720 window on whatever GL the machine has
// (Mesa's software renderer without a GPU): the Game scene at level 28 with every grid marker
// filled and the level's army tripled, so that about 400 units are alive once the armies meet.
//
// Each iteration is one frame: the world's step (the whole simulation) and the render (the
// frame's description, drawing, glFinish) are timed apart and their medians reported as
// sim_ms, render_ms and frame_ms, with the live units at the end. Skips when no GL can be had.
//
// The argument is the anti-aliasing asked for (0, 2, 4, 8 samples; -1 the game's own default
// for this GL), so that the battlefield and the multisampling are measured apart; `samples` is
// what the frames used (0: drawn without multisampling, 1: with the edge-smoothing pass).

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "FrameTiming.h"

#include "battle/FormationButtonsVisuals.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"
#include "production/CharacterManager.h"
#include "services/PrivacyPolicy.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

int Live(const game::GameModel::ObjectList& list) {
    int n = 0;
    for (const auto& e : list) {
        n += e.IsAlive() ? 1 : 0;
    }
    return n;
}
int LiveUnits() {
    return Live(game::GameModel::PlayerTroops) + Live(game::GameModel::PlayerTargets);
}

void BM_GameBattleFrame(benchmark::State& state) {
    std::string error;
    platform::WindowOptions options;
    options.vsync = false;
    auto window = platform::SdlWindow::Open(options, &error);
    auto renderer = window ? platform::GlRenderer::Create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    static const bool registered = [] {
        content::RegisterAllContent();
        return true;
    }();
    (void)registered;
    auto oldPrefs = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
    engine::LogSink oldLog = engine::SetLogSink([](std::string_view) {});
    engine::Preferences::Current().SetInt("LEVEL", 28);
    // A player who agreed at the first launch: no consent window over the battle.
    engine::Preferences::Current().SetInt(game::PrivacyPolicy::kAgreedStartPolicy, 1);
    engine::Random::Seed(5);
    {
        engine::World world;
        world.MakeCurrent();
        world.SetInputSource(window.get());
        world.SetScreenSize(window->ScreenSize());
        world.LoadSceneNow(content::kGameScene);
        for (int i = 0; i < 12; ++i) {
            world.Step(kFrame);
        }
        const auto asked = static_cast<int>(state.range(0));
        world.GetSystem<engine::RenderSystem>().Quality().antiAliasing =
            asked < 0 ? renderer->DefaultAntiAliasing() : asked;
        // Every marker filled, swordsmen with an archer in each three: the gold is not the
        // point here, so there is enough of it.
        auto& manager = *game::CharacterManager::Instance;
        auto& grid = *game::FormationButtonsVisuals::Instance;
        for (size_t i = 0; i < grid.Buttons.size(); ++i) {
            game::GameModel::Gold = 100000;
            manager.OnSelectUnit(i % 3 == 0 ? 14 : 1);
            manager.SpawnCharacter(grid.Buttons[i]->GetTransform());
        }
        game::GameController::Instance->OnBattlePlay();
        // The level's army alone is under a hundred: two more of it behind, for about 400 in all.
        for (float behind : {30.f, 60.f}) {
            game::GameFactory::CreateSceneObject("EnemyArmies/EnemyArmyLevel28",
                                                 {behind, 0.f, 0.f});
        }
        // Until the armies meet, drawing as the game would.
        for (int i = 0; i < 60 * 12; ++i) {
            world.Step(kFrame);
            if (i % 10 == 0) {
                renderer->Render(world);
            }
        }
        const int unitsAtStart = LiveUnits();
        benchsupport::TimeFrames(state, world, *renderer, *window, kFrame);
        state.counters["units_first"] = unitsAtStart;
        state.counters["players_last"] = Live(game::GameModel::PlayerTroops);
        state.counters["units_last"] = LiveUnits();
        state.counters["figures"] = renderer->Stats().figures;
        state.counters["draw_calls"] = renderer->Stats().drawCalls;
        state.counters["triangles"] = renderer->Stats().triangles;
        state.counters["samples"] = renderer->Stats().samples;
    }
    engine::SetLogSink(std::move(oldLog));
    engine::Preferences::SetCurrent(std::move(oldPrefs));
}
BENCHMARK(BM_GameBattleFrame)
    ->ArgName("aa")
    ->Arg(-1)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
