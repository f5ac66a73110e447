#include "app/ArenaSim.h"

#include <chrono>
#include <memory>

#include "content/UnitArena.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSimulation.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "units/CharacterFigure.h"

namespace app {

namespace {

constexpr float kStep = 1.f / 60.f;
// Frames for the arena's nav mesh and the first starts, and for the armies to take their places.
constexpr int kSettleSteps = 30;
constexpr int kFormUpSteps = 10;

}  // namespace

ArenaSimResult SimulateArenaBattle(const ArenaSimSettings& s) {
    auto world = std::make_unique<engine::World>();
    platform::HeadlessBackend backend;
    backend.Attach(*world);
    world->MakeCurrent();
    // Nothing draws the particles: they keep only their lifetimes.
    world->GetSystem<engine::ParticleSimulation>().SetDrawn(false);
    // Nor the figures: their poses are handed over only when asked for.
    game::CharacterFigure::PosesOnDemand = true;
    engine::Random::Seed(s.seed);
    const game::ArenaLayout layout = game::ArenaLayoutFor(s.perSide);
    game::BuildUnitArena(*world, layout.arena);
    game::GameModel::MinTroopsCountA = 3;
    game::GameModel::MinTroopsCountB = 2;
    for (int i = 0; i < kSettleSteps; ++i) {
        world->Step(kStep);
    }
    game::SpawnArenaBattle(s.perSide, layout);
    for (int i = 0; i < kFormUpSteps; ++i) {
        world->Step(kStep);
    }
    game::OrderArenaAttack();

    ArenaSimResult r;
    const auto start = std::chrono::steady_clock::now();
    double nextProgress = s.progressEvery;
    const auto tally = [&] {
        r.playerLeft = game::ArenaLiveCount(game::ArenaSide::Player);
        r.enemyLeft = game::ArenaLiveCount(game::ArenaSide::Enemy);
    };
    for (int64_t step = 1;; ++step) {
        world->Step(kStep);
        r.seconds = static_cast<double>(step) * kStep;
        // Counting is a walk over both registries: twice a second is enough to see an end.
        if (step % 30 == 0) {
            tally();
            if (r.playerLeft == 0 || r.enemyLeft == 0) {
                r.outcome = r.playerLeft > 0 ? SimOutcome::Victory : SimOutcome::Defeat;
                break;
            }
            if (s.onProgress && r.seconds + 1e-6 >= nextProgress) {
                s.onProgress({nextProgress, r.playerLeft, r.enemyLeft});
                nextProgress += s.progressEvery;
            }
        }
        if (r.seconds >= s.timeLimit) {
            tally();
            break;
        }
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    world.reset();
    return r;
}

}  // namespace app
