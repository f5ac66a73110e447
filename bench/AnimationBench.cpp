// Cost of a battle's worth of animation, particles and sound sources per frame, and of the poses a
// renderer samples for its stick figures.

#include <memory>

#include <benchmark/benchmark.h>

#include "engine/animation/AnimationPose.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Figures with a clip player and an animator each, an effect on every tenth and a footstep loop on
// every fourth: one frame of the animation, particle and sound systems.
void BM_AnimatedFiguresFrame(benchmark::State& state) {
    const int figures = static_cast<int>(state.range(0));
    engine::Random::Seed(1);
    engine::World world;
    auto run = std::make_shared<const engine::AnimationClip>(
        engine::AnimationClip("Run", 0.6f, true, engine::PoseKind::Run)
            .WithEvent(0.1f, "OnStep")
            .WithEvent(0.4f, "OnStep"));
    auto attack = std::make_shared<const engine::AnimationClip>(
        engine::AnimationClip("Attack", 0.8f, true, engine::PoseKind::AttackSwing));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Running", run)
        .AddState("Attacking", attack)
        .AddBool("Attacking")
        .AddTransition({.from = "Running", .to = "Attacking", .parameter = "Attacking"})
        .AddTransition(
            {.from = "Attacking", .to = "Running", .parameter = "Attacking", .value = false});
    auto steps = std::make_shared<const engine::SoundClip>(
        engine::synth::ToClip("Steps", engine::synth::Noise(0.5f)));
    engine::ParticleSettings dust;
    dust.rate = 20.f;
    dust.lifetimeMin = dust.lifetimeMax = 1.f;
    dust.gravity = {0.f, -2.f, 0.f};

    struct Listener : engine::Component {
        static void DescribeMethods(engine::MethodTable<Listener> m) {
            m.Add("OnStep", &Listener::OnStep);
        }
        void OnStep() { ++steps; }
        int steps = 0;
    };
    for (int i = 0; i < figures; ++i) {
        engine::Object& o = world.CreateObject("figure");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 100), 0.f, static_cast<float>(i / 100)});
        o.AddComponent<Listener>();
        auto& clips = o.AddComponent<engine::ClipPlayer>();
        clips.AddClip(run);
        clips.Play("Run");
        auto& animator = o.AddComponent<engine::Animator>();
        animator.SetController(controller);
        animator.SetBool("Attacking", i % 2 == 0);
        if (i % 10 == 0) {
            o.AddComponent<engine::ParticleEffect>().SetSettings(dust);
        }
        if (i % 4 == 0) {
            auto& feet = o.AddComponent<engine::SoundSource>();
            feet.SetClip(steps);
            feet.SetLoop(true);
            feet.Play();
        }
    }
    world.Step(kFrame);
    for (auto _ : state) {
        world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_AnimatedFiguresFrame)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What a renderer pays per figure per frame: sample a pose and place its joints.
void BM_SampleAndPlacePose(benchmark::State& state) {
    engine::AnimationClip swing("Swing", 0.8f, true, engine::PoseKind::AttackSwing);
    float t = 0.f;
    for (auto _ : state) {
        engine::FigureJoints j = engine::ComputeJoints(engine::SamplePose(swing, t));
        benchmark::DoNotOptimize(j);
        t += 0.013f;
    }
}
BENCHMARK(BM_SampleAndPlacePose);

}  // namespace
