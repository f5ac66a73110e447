#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSimulation.h"

using engine::ParticleEffect;
using engine::ParticleSettings;
using testsupport::WorldTest;

namespace {

constexpr float kEighth = 0.125f;  // frame times that add up exactly

// 8 particles a second (one a frame at kEighth) plus a burst of 5 as each 1 s cycle starts; they
// live 0.5 s.
ParticleSettings Sparks() {
    ParticleSettings s;
    s.duration = 1.f;
    s.loop = true;
    s.rate = 8.f;
    s.bursts = {{0.f, 5}};
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.speedMin = s.speedMax = 1.f;
    return s;
}

class Particles : public WorldTest {
protected:
    ParticleEffect& MakeEffect(ParticleSettings settings, engine::Transform* parent = nullptr) {
        auto& fx = World().CreateObject("fx", parent).AddComponent<ParticleEffect>();
        fx.SetSettings(std::move(settings));
        return fx;
    }
};

TEST_F(Particles, PlaysOnAwakeAndEmitsItsRateAndBursts) {
    ParticleEffect& fx = MakeEffect(Sparks());
    EXPECT_TRUE(fx.IsPlaying()) << "play on awake, before the first frame";
    Step(1, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 6u) << "the burst at 0 and one from the rate";
    Step(3, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 9u);
    Step(4, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 4u) << "each lives 0.5 s: only the last four frames' are left";
    Step(1, kEighth);  // the second cycle starts at 1 s
    EXPECT_EQ(fx.ParticleCount(), 9u);
    EXPECT_TRUE(fx.IsEmitting());

    ParticleSettings quiet = Sparks();
    quiet.playOnAwake = false;
    ParticleEffect& idle = MakeEffect(quiet);
    Step(4, kEighth);
    EXPECT_FALSE(idle.IsPlaying()) << "settings made right after adding still count";
    EXPECT_EQ(idle.ParticleCount(), 0u);
}

TEST_F(Particles, StopEndsEmittingAndTheParticlesFinish) {
    ParticleEffect& fx = MakeEffect(Sparks());
    Step(2, kEighth);
    size_t alive = fx.ParticleCount();
    ASSERT_GT(alive, 0u);
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_FALSE(fx.IsEmitting());
    EXPECT_TRUE(fx.IsAlive());
    Step(1, kEighth);
    EXPECT_GT(fx.ParticleCount(), 0u) << "the particles fly on";
    EXPECT_LE(fx.ParticleCount(), alive) << "and no new ones come";
    Step(4, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 0u);
    EXPECT_FALSE(fx.IsAlive());

    fx.Play();
    Step(1, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 6u) << "Play starts the cycle again, burst and all";
    fx.Clear();
    EXPECT_EQ(fx.ParticleCount(), 0u);
    EXPECT_TRUE(fx.IsPlaying()) << "clearing does not stop it";
}

TEST_F(Particles, EmissionSwitchesEmittingWithoutStoppingPlay) {
    ParticleEffect& fx = MakeEffect(Sparks());
    fx.SetEmission(false);
    Step(4, kEighth);
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_FALSE(fx.IsEmitting());
    EXPECT_EQ(fx.ParticleCount(), 0u);
    EXPECT_FLOAT_EQ(fx.Time(), 0.5f) << "the clock runs on";

    fx.SetEmission(true);
    fx.Play();  // already playing: no restart
    Step(1, kEighth);
    EXPECT_FLOAT_EQ(fx.Time(), 0.625f);
    EXPECT_EQ(fx.ParticleCount(), 1u) << "the rate only: the burst time was passed";
}

TEST_F(Particles, AOneShotEffectStopsPlayingWhenItsLastParticleDies) {
    ParticleSettings s;
    s.loop = false;
    s.duration = 0.25f;
    s.rate = 0.f;
    s.bursts = {{0.f, 20}};
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.f;
    ParticleEffect& fx = MakeEffect(s);
    Step(1, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 20u);
    Step(2, kEighth);
    EXPECT_FALSE(fx.IsEmitting()) << "its 0.25 s are over";
    EXPECT_TRUE(fx.IsPlaying()) << "while its particles live";
    Step(6, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 0u);
    EXPECT_FALSE(fx.IsPlaying());
    Step(8, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 0u) << "and it does not cycle again";
}

TEST_F(Particles, PlayStopAndClearReachTheChildren) {
    ParticleEffect& parent = MakeEffect(Sparks());
    ParticleEffect& child = MakeEffect(Sparks(), &parent.GetTransform());
    ParticleEffect& hidden = MakeEffect(Sparks(), &parent.GetTransform());
    Step(1, kEighth);
    hidden.GetObject().SetActive(false);

    parent.Stop(false);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_TRUE(child.IsPlaying()) << "without children only the parent stops";
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_TRUE(hidden.IsPlaying()) << "effects on inactive objects are left alone";

    parent.Clear();
    EXPECT_EQ(child.ParticleCount(), 0u);
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    child.Stop();
    EXPECT_TRUE(parent.IsPlaying()) << "a child does not reach up";
}

TEST_F(Particles, ParticlesMoveFallFadeAndShrink) {
    ParticleSettings s;
    s.rate = 0.f;
    s.bursts = {{0.f, 1}};
    s.duration = 10.f;
    s.lifetimeMin = s.lifetimeMax = 2.f;
    s.speedMin = s.speedMax = 4.f;
    s.coneAngle = 0.f;  // straight along the object's forward
    s.gravity = {0.f, -10.f, 0.f};
    s.colorA = s.colorB = {1.f, 0.5f, 0.f, 1.f};
    s.endSize = 0.f;
    ParticleEffect& fx = MakeEffect(s);
    fx.GetTransform().SetPosition({10.f, 5.f, 0.f});
    fx.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // forward is now +x
    Step(1, kEighth);
    ASSERT_EQ(fx.ParticleCount(), 1u);
    EXPECT_NEAR(fx.Particles()[0].position.x, 10.f, 1e-4f) << "born at the object";
    Step(8, kEighth);
    const engine::Particle& p = fx.Particles()[0];
    EXPECT_NEAR(p.position.x, 14.f, 0.05f);
    EXPECT_LT(p.position.y, 5.f - 4.f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f) << "halfway through its life";
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f) << "only the alpha fades by default";
    EXPECT_NEAR(p.size, 0.5f, 1e-4f);
}

TEST_F(Particles, TimeScaleZeroStallsAndTheCapHolds) {
    ParticleSettings s = Sparks();
    s.lifetimeMin = s.lifetimeMax = 100.f;
    s.maxParticles = 12;
    ParticleEffect& fx = MakeEffect(s);
    Step(2, kEighth);
    std::vector<engine::Particle> before(fx.Particles().begin(), fx.Particles().end());
    World().SetTimeScale(0.f);
    Step(10, kEighth);
    ASSERT_EQ(fx.ParticleCount(), before.size());
    EXPECT_EQ(fx.Particles()[0].position, before[0].position);
    EXPECT_EQ(fx.Particles()[0].age, before[0].age);
    World().SetTimeScale(1.f);
    Step(40, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 12u);
    EXPECT_EQ(World().GetSystem<engine::ParticleSimulation>().ParticleCount(), 12u);
}

TEST_F(Particles, ReactivatingRestartsAPlayOnAwakeEffect) {
    ParticleEffect& fx = MakeEffect(Sparks());
    Step(3, kEighth);
    fx.Stop();
    fx.GetObject().SetActive(false);
    Step(2, kEighth);
    fx.GetObject().SetActive(true);
    EXPECT_TRUE(fx.IsPlaying());
    Step(1, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 6u) << "cleared and started over: burst plus one";
    EXPECT_FLOAT_EQ(fx.Time(), kEighth);
}

TEST(ParticleDeterminism, ASeededRunReplaysTheSameSparks) {
    auto run = [] {
        engine::Random::Seed(99);
        testsupport::WorldHarness h;
        ParticleSettings s = Sparks();
        s.shape = engine::ParticleShape::Sphere;
        s.radius = 1.f;
        s.speedMin = 1.f;
        s.speedMax = 9.f;
        s.lifetimeMin = s.lifetimeMax = 10.f;
        auto& fx = h.world.CreateObject("fx").AddComponent<ParticleEffect>();
        fx.SetSettings(s);
        h.Step(10, kEighth);
        return std::vector<engine::Particle>(fx.Particles().begin(), fx.Particles().end());
    };
    std::vector<engine::Particle> a = run();
    std::vector<engine::Particle> b = run();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    }
    EXPECT_NE(a[0].velocity, a[1].velocity) << "and the sparks differ from each other";
}

}  // namespace
