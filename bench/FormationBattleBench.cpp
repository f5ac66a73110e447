// The formation battle's Game scene: the cost of loading it (ground and nav mesh, camera rig, grid
// markers, the whole UI), of one frame of a level-20 battle in full swing, and of one frame of the
// ~400-unit level-28 battle that BM_GameBattleFrame draws, here with nothing drawn (cheap to
// profile under callgrind; the effects, sounds and ragdolls all run as in the window).

#include <benchmark/benchmark.h>

#include <memory>

#include "battle/FormationButtonsVisuals.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "production/CharacterManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Scene {
    std::unique_ptr<engine::Preferences> oldPrefs;
    engine::LogSink oldLog;
    engine::World world;
    platform::HeadlessBackend backend;

    explicit Scene(int level) {
        static const bool registered = [] {
            content::RegisterAllContent();
            return true;
        }();
        (void)registered;
        oldPrefs = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
        oldLog = engine::SetLogSink([](std::string_view) {});
        engine::Preferences::Current().SetInt("LEVEL", level);
        backend.Attach(world);
        world.MakeCurrent();
        engine::Random::Seed(5);
    }
    ~Scene() {
        engine::SetLogSink(std::move(oldLog));
        engine::Preferences::SetCurrent(std::move(oldPrefs));
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // Swordsmen and archers on the front columns, as many as the gold buys, then the battle.
    void StartBattle() {
        world.LoadSceneNow(content::kGameScene);
        Step(12);
        auto& manager = *game::CharacterManager::Instance;
        auto& grid = *game::FormationButtonsVisuals::Instance;
        for (size_t i = grid.Buttons.size(); i-- > 0 && game::GameModel::Gold >= 40;) {
            manager.OnSelectUnit(i % 3 == 0 ? 14 : 1);
            manager.SpawnCharacter(grid.Buttons[i]->GetTransform());
        }
        game::GameController::Instance->OnBattlePlay();
    }
};

void BM_GameSceneLoad(benchmark::State& state) {
    Scene scene(12);
    for (auto _ : state) {
        scene.world.LoadSceneNow(content::kGameScene);
        scene.Step(12);  // the starts and the grid
    }
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames from the moment the armies meet; a fresh battle replaces one that has thinned out.
void BM_FormationBattleFrameLevel20(benchmark::State& state) {
    Scene scene(20);
    scene.StartBattle();
    scene.Step(60 * 8);
    int live = 0;
    for (auto _ : state) {
        scene.world.Step(kFrame);
        state.PauseTiming();
        live = static_cast<int>(game::GameModel::PlayerTroops.size() +
                                game::GameModel::PlayerTargets.size());
        if (live < 40) {
            scene.StartBattle();
            scene.Step(60 * 8);
        }
        state.ResumeTiming();
    }
    state.counters["units"] = live;
}
BENCHMARK(BM_FormationBattleFrameLevel20)->Unit(benchmark::kMillisecond)->Iterations(600);

int Live(const game::GameModel::ObjectList& list) {
    int n = 0;
    for (const auto& e : list) {
        n += e.IsAlive() ? 1 : 0;
    }
    return n;
}

// Not inlined, so that callgrind can collect the timed frames alone
// (--collect-atstart=no --toggle-collect='*TimedBattleFrame*').
[[gnu::noinline]] void TimedBattleFrame(engine::World& world) {
    world.Step(kFrame);
}

// The battle of BM_GameBattleFrame, set up the same way: every marker filled (an archer in each
// three), the level's army and two more of it behind, 12 s until the armies meet.
void BM_GameBattleFrameHeadless(benchmark::State& state) {
    Scene scene(28);
    scene.world.LoadSceneNow(content::kGameScene);
    scene.Step(12);
    auto& manager = *game::CharacterManager::Instance;
    auto& grid = *game::FormationButtonsVisuals::Instance;
    for (size_t i = 0; i < grid.Buttons.size(); ++i) {
        game::GameModel::Gold = 100000;
        manager.OnSelectUnit(i % 3 == 0 ? 14 : 1);
        manager.SpawnCharacter(grid.Buttons[i]->GetTransform());
    }
    game::GameController::Instance->OnBattlePlay();
    for (float behind : {30.f, 60.f}) {
        game::GameFactory::CreateSceneObject("EnemyArmies/EnemyArmyLevel28", {behind, 0.f, 0.f});
    }
    scene.Step(60 * 12);
    const int unitsAtStart =
        Live(game::GameModel::PlayerTroops) + Live(game::GameModel::PlayerTargets);
    for (auto _ : state) {
        TimedBattleFrame(scene.world);
    }
    state.counters["units_first"] = unitsAtStart;
    state.counters["units_last"] =
        Live(game::GameModel::PlayerTroops) + Live(game::GameModel::PlayerTargets);
    state.counters["objects"] = static_cast<double>(scene.world.ObjectCount());
}
BENCHMARK(BM_GameBattleFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
