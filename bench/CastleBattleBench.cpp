// One frame of a castle battle in full swing, headless: the real Game scene of a campaign location
// with both bases standing, both producers and gold fields, and 150 units a side fighting in the
// middle of the field (half melee, half archers), both sides attacking.

#include <benchmark/benchmark.h>

#include <memory>

#include "battle/Manager.h"
#include "campaign/LocationMissionRegistry.h"
#include "content/CastleField.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "units/Character.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kPerSide = 150;
namespace cf = content::castlefield;

struct CastleBattle {
    std::unique_ptr<engine::Preferences> oldPrefs;
    engine::LogSink oldLog;
    engine::World world;
    platform::HeadlessBackend backend;

    CastleBattle() {
        static const bool registered = [] {
            content::RegisterAllContent();
            return true;
        }();
        (void)registered;
        oldPrefs = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
        oldLog = engine::SetLogSink([](std::string_view) {});
        backend.Attach(world);
        world.MakeCurrent();
        engine::Random::Seed(5);
    }
    ~CastleBattle() {
        game::GameModel::LocationInfo.reset();
        engine::SetLogSink(std::move(oldLog));
        engine::Preferences::SetCurrent(std::move(oldPrefs));
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // A fresh battle at location 1_3 with both armies released in front of their bases.
    void Start() {
        int zone = 0;
        int index = 0;
        game::GameModel::LocationInfo =
            *game::LocationMissionRegistry::FindLocation("1_3", &zone, &index);
        game::GameModel::CurrentLocationIndex = index;
        game::GameModel::SetLevel(zone);
        world.LoadSceneNow(content::kGameScene);
        Step(60);
        for (int i = 0; i < kPerSide; ++i) {
            const float row = static_cast<float>(i % 15) * 2.f;
            const float column = static_cast<float>(i / 15) * 2.f;
            const char* kind = i % 2 == 0 ? "Units/MeleeA" : "Units/Archer";
            Release(kind, {cf::kMiddleX - 30.f - column, 0.f, -2.f + row}, false);
            Release(kind, {cf::kMiddleX + 30.f + column, 0.f, -2.f + row}, true);
        }
        // Units take their orders once they have started.
        Step(1);
        game::GameModel::OnPlayerSelectAttackInvoke();
        game::GameModel::OnOpponentSelectAttackInvoke();
    }
    static void Release(const char* kind, const glm::vec3& at, bool enemy) {
        engine::Object* u = game::GameFactory::CreateSceneObject(kind, at);
        if (!u) {
            return;
        }
        u->GetTransform().SetLocalScale(u->GetTransform().LocalScale() * 2.f);
        if (enemy) {
            u->GetComponent<game::Character>()->SetIsEnemy();
            u->SetTag(game::Manager::kEnemyUnitTag);
            game::GameModel::AddZombieTroop(u);
        } else {
            u->SetTag(game::Manager::kPlayerUnitTag);
            game::GameModel::AddPlayerTroop(u, false, false);
        }
    }
    static int Live() {
        int n = 0;
        for (const auto* list : {&game::GameModel::PlayerTroops, &game::GameModel::PlayerTargets}) {
            for (const auto& e : *list) {
                n += e.IsAlive() ? 1 : 0;
            }
        }
        return n;
    }
};

// Frames from the moment the armies meet; a fresh battle replaces one that has thinned out.
void BM_CastleBattleFrame150PerSide(benchmark::State& state) {
    CastleBattle battle;
    battle.Start();
    battle.Step(60 * 6);

    int live = 0;
    for (auto _ : state) {
        battle.world.Step(kFrame);
        state.PauseTiming();
        live = CastleBattle::Live();
        if (live < 200 || game::Manager::victory || game::Manager::gameOver) {
            battle.Start();
            battle.Step(60 * 6);
        }
        state.ResumeTiming();
    }
    state.counters["units"] = live;
}
BENCHMARK(BM_CastleBattleFrame150PerSide)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
