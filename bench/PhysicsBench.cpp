// Physics step cost in a battle-sized scene: 300 projectiles in flight and 400 moving unit
// capsules (kinematic triggers) over the ground, with the trigger contacts they make; and the
// queries aimed weapons and explosions use.

#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "model/PhysicsLayers.h"

namespace {

using engine::Object;
using engine::Physics;

// Counts the trigger entries projectiles make, so the benchmark shows the contacts are real.
struct HitCounter : engine::Component {
    // Static, so the projectiles' counters add to one total; it outlives a Battle, and the step
    // benchmark therefore zeroes it before measuring.
    static inline int64_t hits = 0;
    void OnTriggerEnter(engine::Collider& /*other*/) override { ++hits; }
};

// The scene the benchmarks share. Members initialise in declaration order, and the constructor
// body relies on all of them.
struct Battle {
    static constexpr int kUnitsPerSide = 200;
    static constexpr int kProjectiles = 300;

    // Declared before the world so that the layers are registered by the time anything is built in
    // it; the comma expression only gives the call a member to initialise.
    bool layers = (game::PhysicsLayers::Register(), true);
    engine::World world;
    Physics& physics = world.GetSystem<Physics>();
    // The fixed seed gives each Battle the same sequence of launches.
    std::mt19937 rng{7};
    std::vector<Object*> units;
    // Parallel to units: entry i is the x that unit i sways around.
    std::vector<float> unitHome;
    std::vector<Object*> projectiles;
    float time = 0.f;

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    Battle() {
        Object& ground = world.CreateObject("ground");
        ground.SetLayer(game::PhysicsLayers::kGroundLayer);
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height Move
        // tests projectiles against.
        ground.GetTransform().SetPosition({0.f, -0.5f, 10.f});
        ground.AddComponent<engine::BoxCollider>().SetSize({1000.f, 1.f, 40.f});

        // Two armies, 10 ranks of 20 at 2 m, facing each other across x = 0.
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < kUnitsPerSide; ++i) {
                Object& u = world.CreateObject("unit");
                u.SetLayer(game::PhysicsLayers::kUnitLayer);
                // For side 1 and i = 45, the rank is 45 / 20 = 2 and the file 45 % 20 = 5, so the
                // unit stands at x = 12 + 4 = 16, z = 1 + 10 = 11.
                const float x = (side == 0 ? -30.f : 12.f) + 2.f * static_cast<float>(i / 20);
                u.GetTransform().SetPosition({x, 0.f, 1.f + 2.f * static_cast<float>(i % 20)});
                u.AddComponent<engine::Rigidbody>().SetKinematic(true);
                auto& c = u.AddComponent<engine::CapsuleCollider>();
                c.SetRadius(0.4f);
                c.SetHeight(2.f);
                // Raised by half the height, since the unit's own position lies on the ground.
                c.SetCenter({0.f, 1.f, 0.f});
                c.SetTrigger(true);
                units.push_back(&u);
                unitHome.push_back(x);
            }
        }
        for (int i = 0; i < kProjectiles; ++i) {
            Object& p = world.CreateObject("arrow");
            auto& s = p.AddComponent<engine::SphereCollider>();
            s.SetRadius(0.05f);
            s.SetTrigger(true);
            auto& body = p.AddComponent<engine::Rigidbody>();
            body.SetMass(0.1f);
            // At 200 m/s a step of 0.02 s, for instance, covers 4 m, many times the sphere's 0.1 m
            // width, so testing only the end positions could skip a unit.
            body.SetContinuous(true);
            p.AddComponent<HitCounter>();
            projectiles.push_back(&p);
            // The first launches are spread along the field, so the projectiles don't travel as
            // one wave; Move sends spent ones back to x = -60.
            Launch(p, Uniform(-60.f, 40.f));
        }
    }

    // Needs the Rigidbody to be on the object already, which is why the constructor calls it last.
    void Launch(Object& p, float x) {
        p.GetTransform().SetPosition({x, Uniform(0.5f, 2.f), Uniform(1.f, 39.f)});
        p.GetComponent<engine::Rigidbody>()->SetVelocity(
            {Uniform(60.f, 200.f), Uniform(1.f, 5.f), Uniform(-2.f, 2.f)});
    }

    // What the game does between two steps: units walk back and forth, spent projectiles are
    // launched again.
    void Move(float dt) {
        time += dt;
        // Swings between -4 and 4 about every 9 s. The front ranks at -12 and 12 get opposite
        // signs, so they come no closer than 16 m.
        const float sway = 4.f * std::sin(time * 0.7f);
        for (size_t i = 0; i < units.size(); ++i) {
            engine::Transform& t = units[i]->GetTransform();
            glm::vec3 p = t.Position();
            // Set from the home position rather than added to the current one, so no drift builds
            // up. The index test relies on side 0 having been pushed first.
            p.x = unitHome[i] + (i < units.size() / 2 ? sway : -sway);
            t.SetPosition(p);
        }
        for (Object* p : projectiles) {
            const glm::vec3 at = p->GetTransform().Position();
            if (at.y < 0.f || at.x > 60.f) {
                Launch(*p, -60.f);
            }
        }
    }
};

void BM_PhysicsStepBattle(benchmark::State& state) {
    Battle battle;
    const float dt = battle.world.FixedDeltaTime();
    // Settle: bodies built, pairs found.
    for (int i = 0; i < 20; ++i) {
        // Only the physics system is stepped, not the world, so the cost of other systems stays
        // out of the result.
        battle.Move(dt);
        battle.physics.OnFixedStep(dt);
    }
    // Drops the entries counted while settling and in earlier repetitions.
    HitCounter::hits = 0;
    int64_t pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Move(dt);
        state.ResumeTiming();
        battle.physics.OnFixedStep(dt);
        pairs += static_cast<int64_t>(battle.physics.ContactPairCount());
    }
    state.counters["bodies"] = static_cast<double>(battle.physics.BodyCount());
    // The total is divided by the iterations: 5,000 pairs over 100 steps show as 50.
    state.counters["pairs/step"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
    state.counters["hits/step"] = benchmark::Counter(static_cast<double>(HitCounter::hits),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepBattle)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PhysicsRayThroughFormation(benchmark::State& state) {
    Battle battle;
    const float dt = battle.world.FixedDeltaTime();
    // One move and step before the queries, so that they run against a scene the physics has
    // already processed.
    battle.Move(dt);
    battle.physics.OnFixedStep(dt);
    int64_t found = 0;
    float z = 1.f;
    for (auto _ : state) {
        // 80 m along the field at chest height, through both armies.
        engine::Ray ray{{-40.f, 1.2f, z}, {1.f, 0.f, 0.f}};
        found += battle.physics.Raycast(ray, 80.f).has_value();
        // Files stand at odd z with a radius of 0.4, so the start shifts between lines through a
        // file (z = 1.37) and lines through a gap (z = 1.74), then wraps past 38.
        z = z > 38.f ? 1.f : z + 0.37f;
    }
    state.counters["hit rate"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsRayThroughFormation)->Unit(benchmark::kMicrosecond);

void BM_PhysicsOverlapSphereBlast(benchmark::State& state) {
    Battle battle;
    const float dt = battle.world.FixedDeltaTime();
    battle.Move(dt);
    battle.physics.OnFixedStep(dt);
    int64_t found = 0;
    for (auto _ : state) {
        // The sphere lies inside the left army's block. Nothing moves between iterations, so the
        // average equals the count of a single query.
        found += static_cast<int64_t>(battle.physics.OverlapSphere({-20.f, 1.f, 20.f}, 6.f).size());
    }
    state.counters["colliders"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsOverlapSphereBlast)->Unit(benchmark::kMicrosecond);

}  // namespace
