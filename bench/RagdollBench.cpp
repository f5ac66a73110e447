// What ragdolls cost: one physics step (with the joint solve) while a full field of them
// (RagdollController::kMaxRagdolls) tumbles after a blast, and once they have settled and frozen.

#include <benchmark/benchmark.h>

#include "content/Ragdolls.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsJoint.h"
#include "model/PhysicsLayers.h"
#include "units/RagdollController.h"

namespace {

struct Field {
    bool layers = (game::PhysicsLayers::Register(), true);
    engine::World world;
    engine::Physics& physics = world.GetSystem<engine::Physics>();

    Field() {
        world.MakeCurrent();
        engine::Random::Seed(3);
        game::RegisterRagdollTemplates();
        engine::Object& ground = world.CreateObject("Ground");
        ground.SetTag("Battle ground");
        ground.SetLayer(game::PhysicsLayers::kGroundLayer);
        ground.GetTransform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<engine::BoxCollider>().SetSize({600.f, 1.f, 60.f});
        for (int i = 0; i < game::RagdollController::kMaxRagdolls; ++i) {
            engine::Object* r = world.Instantiate(
                std::string(game::kRagdollTemplate),
                {static_cast<float>(i % 20) * 4.f, 0.f, static_cast<float>(i / 20) * 6.f});
            auto* controller = r->GetComponent<game::RagdollController>();
            controller->ClearAfter = 1e9f;  // keep them for the measurement
            if (i % 2 == 0) {
                controller->AddExplosiveForce();
            }
        }
        world.Step(1.f / 60.f);
    }
};

// One frame of 40 figures in the air and crashing down (the first 1.5 s after the blast).
void BM_RagdollsTumbling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>();
        state.ResumeTiming();
        for (int f = 0; f < 90; ++f) {
            field->world.Step(1.f / 60.f);
        }
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 90);
    state.SetLabel("items = frames; 40 ragdolls, 280 bodies, 240 joints");
}
BENCHMARK(BM_RagdollsTumbling)->Unit(benchmark::kMillisecond);

// One frame once they all lie still and frozen.
void BM_RagdollsSettled(benchmark::State& state) {
    Field field;
    for (int f = 0; f < 60 * 8; ++f) {
        field.world.Step(1.f / 60.f);
    }
    for (auto _ : state) {
        field.world.Step(1.f / 60.f);
    }
    state.SetLabel("40 frozen ragdolls");
}
BENCHMARK(BM_RagdollsSettled)->Unit(benchmark::kMicrosecond);

}  // namespace
