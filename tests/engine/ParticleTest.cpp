/*
 * Checks particle effects by stepping a small world with chosen frame times and reading back
 * counts, clocks and particle fields. The early tests drive one behaviour at a time with frame
 * lengths whose sums are exact, so counts can be worked out by hand. The later ones run shared
 * cases for 400 frames with uneven times: one compares an effect bit for bit with a simple model
 * fed the same seed, another compares a drawn world with an undrawn one. Both apply the scheduled
 * switches before stepping and read afterwards. The rest covers effects the simulation sets aside,
 * whose clocks must still read as if stepped.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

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

// Returns copies, so a snapshot taken before more steps keeps its old positions and ages.
std::vector<engine::Particle> All(const ParticleEffect& fx) {
    std::vector<engine::Particle> out;
    for (size_t i = 0; i < fx.ParticleCount(); ++i) {
        out.push_back(fx.ParticleAt(i));
    }
    return out;
}

class Particles : public WorldTest {
protected:
    ParticleEffect& MakeEffect(ParticleSettings settings, engine::Transform* parent = nullptr) {
        auto& fx = World().CreateObject("fx", parent).AddComponent<ParticleEffect>();
        // The settings arrive after the component has been added, so play on awake must not be
        // settled for good at the moment of adding; the tests that turn it off rely on this.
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
    // 6 from the first frame and one from each of the next three. A particle is born with age 0
    // and ages from the following frame on, so the first six reach 0.5 s only in the fifth frame.
    EXPECT_EQ(fx.ParticleCount(), 9u);
    Step(4, kEighth);
    EXPECT_EQ(fx.ParticleCount(), 4u) << "each lives 0.5 s: only the last four frames' are left";
    Step(1, kEighth);  // the second cycle starts at 1 s
    // Three left from frames 6 to 8, plus a burst of 5 and one from the rate. Frame 8 ends exactly
    // at 1 s and must not fire the new cycle's burst early, or the count above would have been 9
    // already.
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
    // Five frames after Stop the youngest particle is 0.625 s old, past its 0.5 s life.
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
    // Each quiet frame owed exactly one particle and dropped it. Had they been saved up, the four
    // frames with emission off would come out here as a clump of 5.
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
    // Nine frames in all, eight since the birth frame, so the particles are 1 s old: the longest
    // lifetime allowed.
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
    // The parent has already stopped, yet the call must still go down to the child.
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
    // Holds because a frame moves the existing particles first and emits afterwards, so a new one
    // is not moved in its birth frame.
    EXPECT_NEAR(fx.ParticleAt(0).position.x, 10.f, 1e-4f) << "born at the object";
    Step(8, kEighth);
    const engine::Particle p = fx.ParticleAt(0);
    EXPECT_NEAR(p.position.x, 14.f, 0.05f);
    // Velocity is updated before position, so eight frames drop it by 10 * 0.125 * 0.125 * (1 +
    // ... + 8) = 5.625, a little more than the 5 of the exact curve. The loose bound allows for
    // either.
    EXPECT_LT(p.position.y, 5.f - 4.f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f) << "halfway through its life";
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f) << "only the alpha fades by default";
    // Size goes from 1 at birth towards endSize 0, so half a life leaves half of it.
    EXPECT_NEAR(p.size, 0.5f, 1e-4f);
}

TEST_F(Particles, TimeScaleZeroStallsAndTheCapHolds) {
    ParticleSettings s = Sparks();
    s.lifetimeMin = s.lifetimeMax = 100.f;
    s.maxParticles = 12;
    ParticleEffect& fx = MakeEffect(s);
    Step(2, kEighth);
    // Seven particles at this point, below the cap of 12, so a stall that still emitted would show
    // up in the count.
    std::vector<engine::Particle> before = All(fx);
    World().SetTimeScale(0.f);
    Step(10, kEighth);
    ASSERT_EQ(fx.ParticleCount(), before.size());
    EXPECT_EQ(fx.ParticleAt(0).position, before[0].position);
    EXPECT_EQ(fx.ParticleAt(0).age, before[0].age);
    World().SetTimeScale(1.f);
    // 5 s of emission with 100 s lifetimes would go far past 12, and none die to make room.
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
        // Seeded before the world and the effect exist, so whatever they draw while being set up
        // is replayed too. Both runs share one process, so the second also shows that nothing
        // carries over from the first.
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
        return All(fx);
    };
    std::vector<engine::Particle> a = run();
    std::vector<engine::Particle> b = run();
    ASSERT_EQ(a.size(), b.size());
    // Also guards the reads of a[0] and a[1] below.
    ASSERT_GT(a.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    }
    EXPECT_NE(a[0].velocity, a[1].velocity) << "and the sparks differ from each other";
}

}  // namespace

// ---- the step against a plain model of it ----
//
// A straightforward model of an effect: one record per particle, everything updated every frame,
// every frame stepped. The engine's effect stores its particles by field, works sizes and colours
// out when read and sets idle effects aside; each frame it must match this model exactly.

struct ModelParticle {
    glm::vec3 position{0.f}, velocity{0.f};
    // The birth colour and size are kept apart from the current ones, because each frame works the
    // fade out from the birth value; fading the current value again would compound it.
    glm::vec4 color{1.f}, startColor{1.f};
    float size = 1.f, startSize = 1.f, age = 0.f, lifetime = 1.f;
};

struct Model {
    ParticleSettings s;
    uint64_t rng = 0;
    glm::vec3 origin{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    std::vector<ModelParticle> particles;
    float time = 0.f, carry = 0.f;
    bool playing = true, emission = true;

    // Advances the state once per call and keeps the top 24 bits, which a float holds exactly.
    // Scaled by 2^-24 the result lies in [0, 1) and never reaches 1. The effect must draw the same
    // numbers in the same order, so one draw more or less shifts every value after it.
    float Uniform() {
        uint64_t z = (rng += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) * (1.f / 16777216.f);
    }
    // Takes a draw even when both ends are equal, so a fixed speed or lifetime uses up the
    // sequence just as a range does.
    float Between(float a, float b) { return a + (b - a) * Uniform(); }

    void Spawn(int count) {
        constexpr float kPi = 3.14159265358979f;
        // Particles above the cap are dropped, not put off to a later frame. With 28 alive and a
        // cap of 30, a request for 10 makes 2, and the other 8 use no random draws.
        count = std::min(count, std::max(0, s.maxParticles - static_cast<int>(particles.size())));
        for (int i = 0; i < count; ++i) {
            glm::vec3 dir;
            // The order of draws is part of what is compared: two for the direction, three for the
            // offset if there is a radius, then speed, lifetime, size and colour mix. That is 6 a
            // particle without a radius and 9 with one.
            float phi = 2.f * kPi * Uniform();
            if (s.shape == engine::ParticleShape::Sphere) {
                // An even z with an even angle spreads directions evenly over the sphere. The
                // emitter's rotation is left out, as turning an even spread changes nothing but
                // the exact values.
                float z = 2.f * Uniform() - 1.f;
                float r = std::sqrt(std::max(0.f, 1.f - z * z));
                dir = glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
            } else {
                // The cone angle is measured from the axis, so 180 covers the whole sphere.
                // Drawing the cosine evenly spreads directions evenly over the cap: at 35 degrees
                // it runs from about 0.82 to 1. At 0 the cosine is 1 whatever the draw, which
                // gives straight ahead while still using both draws.
                float cosMax = std::cos(std::clamp(s.coneAngle, 0.f, 180.f) * kPi / 180.f);
                float cosTheta = 1.f - Uniform() * (1.f - cosMax);
                float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
                dir = rotation *
                      glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
            }
            ModelParticle p;
            p.position = origin;
            if (s.radius > 0.f) {
                float z = 2.f * Uniform() - 1.f;
                float a = 2.f * kPi * Uniform();
                float r = std::sqrt(std::max(0.f, 1.f - z * z));
                // The cube root fills the ball evenly. Half the radius encloses an eighth of the
                // volume, and a draw of 0.125 gives just that half; without the root the points
                // would crowd the centre.
                p.position += glm::vec3(r * std::cos(a), r * std::sin(a), z) * s.radius *
                              std::cbrt(Uniform());
            }
            p.velocity = dir * Between(s.speedMin, s.speedMax);
            // The floor keeps the division by lifetime in Step from meeting zero.
            p.lifetime = std::max(1e-3f, Between(s.lifetimeMin, s.lifetimeMax));
            p.startSize = p.size = Between(s.sizeMin, s.sizeMax);
            // One draw serves all four channels, so the colour lies on the line between colorA and
            // colorB.
            float mix = Uniform();
            p.startColor = p.color = s.colorA + (s.colorB - s.colorA) * mix;
            particles.push_back(p);
        }
    }

    // Ages and moves the living particles, then advances the clock and emits, so newborns stay at
    // age 0 and in place until the next frame. The order of the arithmetic matters as well, since
    // results are compared without tolerance.
    void Step(float dt) {
        // Written as a negation so that a NaN frame time is turned away along with zero and
        // negative ones.
        if (!(dt > 0.f)) {
            return;
        }
        // Held at 0 so that a long frame stops a particle instead of reversing it: drag 0.6 over 6
        // s would otherwise give -2.6.
        const float keep = std::max(0.f, 1.f - s.drag * dt);
        for (size_t i = 0; i < particles.size();) {
            ModelParticle& p = particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap and i stays put, so the one moved in is still
                // updated this frame. This also fixes the order of the survivors, which the test
                // compares index by index.
                p = particles.back();
                particles.pop_back();
                continue;
            }
            p.velocity = (p.velocity + s.gravity * dt) * keep;
            p.position += p.velocity * dt;
            // Below 1 here, because particles that have reached their lifetime were removed above.
            float t = p.age / p.lifetime;
            p.size = p.startSize * (1.f + (s.endSize - 1.f) * t);
            p.color = p.startColor * (glm::vec4(1.f) + (s.endColor - glm::vec4(1.f)) * t);
            ++i;
        }
        // A stopped effect gets this far so that its particles fly on, but its clock and the
        // carried fraction stand still.
        if (!playing) {
            return;
        }
        // Without a floor a looping effect of zero duration would never leave the loop below.
        const float duration = std::max(s.duration, 1e-3f);
        int count = 0;
        float t0 = time;
        float t1 = t0 + dt;
        if (s.loop) {
            float remaining = t1;
            // Caps the work of a very long frame at 16 whole cycles plus the remainder. With a 0.3
            // s cycle, a 6 s frame exceeds 4.8 s and is cut, so bursts of the cycles beyond that
            // are skipped. The clock still lands at the right point of the cycle, and the rate
            // below still counts the whole frame.
            if (remaining - t0 > duration * 16) {
                t0 = 0.f;
                remaining = std::fmod(remaining, duration) + duration * 16;
            }
            for (;;) {
                // Each pass covers the half-open window from t0 to end, so neighbouring frames
                // never fire a burst twice. With a 0.7 s cycle, going from 0.65 to 0.75 checks
                // [0.65, 0.7) and then [0, 0.05), which catches a burst at 0. Landing exactly on
                // the cycle's end leaves an empty last window and the burst at 0 for the next
                // frame.
                float end = std::min(remaining, duration);
                for (const engine::ParticleBurst& b : s.bursts) {
                    if (b.time >= t0 && b.time < end) {
                        count += b.count;
                    }
                }
                if (remaining < duration) {
                    break;
                }
                remaining -= duration;
                t0 = 0.f;
            }
            time = remaining;
            carry += s.rate * dt;
        } else {
            if (t0 < duration) {
                // A one-shot has no next cycle to pick up a burst placed right at its end, so the
                // frame that reaches the end includes it. The blast case has such a burst at 0.5
                // s.
                bool reachesEnd = t1 >= duration;
                for (const engine::ParticleBurst& b : s.bursts) {
                    if (b.time >= t0 && (b.time < t1 || (reachesEnd && b.time <= duration))) {
                        count += b.count;
                    }
                }
                // Counts just the part of the frame inside the duration: from 0.45 to 0.6 with a
                // 0.5 s duration, 0.05 s are credited.
                carry += s.rate * (std::min(t1, duration) - t0);
            }
            time = std::min(t1, duration);
        }
        // Whole particles leave the carry even with emission off, and bursts passed meanwhile are
        // lost too. Switching emission on again therefore resumes with at most a fraction owed.
        int fromRate = static_cast<int>(carry);
        carry -= static_cast<float>(fromRate);
        if (emission) {
            count += fromRate;
            if (count > 0) {
                Spawn(count);
            }
        }
        // Tested after spawning, so a burst fired in the final frame keeps the effect playing
        // until those particles have died.
        if (!s.loop && time >= duration && particles.empty()) {
            playing = false;
        }
    }
};

// Frame times that do not add up evenly, a stall (time scale 0) and one long frame of many cycles.
float FrameTime(int frame) {
    if (frame % 97 == 50) {
        return 0.f;
    }
    if (frame == 130) {
        return 6.f;
    }
    return 1.f / 60.f + 0.0031f * static_cast<float>(frame % 7);
}

struct StepCase {
    // Becomes part of the test's name, so it has to be letters, digits or underscores, and unique
    // among the cases.
    const char* name;
    ParticleSettings settings;
    // Frames at which emission is switched (off, then on, …); long stretches off let the effect
    // be set aside and come back.
    std::vector<int> emissionSwitches;
    std::vector<int> playStops;  // frames at which Stop is called, then Play, …
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<StepCase> StepCases() {
    ParticleSettings fountain;  // everything that moves a particle, from a turned emitter
    fountain.rate = 37.f;
    fountain.bursts = {{0.f, 6}, {0.4f, 3}};
    fountain.duration = 0.7f;
    fountain.lifetimeMin = 0.3f;
    fountain.lifetimeMax = 1.4f;
    fountain.speedMin = 2.f;
    fountain.speedMax = 7.f;
    fountain.sizeMin = 0.2f;
    fountain.sizeMax = 0.9f;
    fountain.endSize = 2.5f;
    fountain.colorA = {1.f, 0.2f, 0.1f, 1.f};
    fountain.colorB = {0.3f, 0.9f, 0.4f, 0.8f};
    fountain.endColor = {0.5f, 0.5f, 1.f, 0.f};
    fountain.gravity = {0.5f, -9.81f, 0.2f};
    fountain.drag = 0.6f;
    fountain.coneAngle = 35.f;
    fountain.radius = 0.4f;
    fountain.maxParticles = 60;

    ParticleSettings blast;  // a one-shot sphere with its bursts and the cap
    blast.loop = false;
    blast.duration = 0.5f;
    blast.rate = 11.f;
    blast.bursts = {{0.f, 25}, {0.5f, 10}};
    blast.shape = engine::ParticleShape::Sphere;
    blast.lifetimeMin = 0.2f;
    blast.lifetimeMax = 0.9f;
    blast.speedMin = 1.f;
    blast.speedMax = 12.f;
    blast.gravity = {0.f, -22.f, 0.f};
    blast.endSize = 0.f;
    blast.maxParticles = 30;

    ParticleSettings flash;  // a muzzle flash: bursts each short cycle, armed and fired at will
    flash.duration = 0.3f;
    flash.rate = 3.f;
    flash.bursts = {{0.f, 4}, {0.15f, 2}};
    // So short a life means the effect is soon empty once emission goes off, which lets it be set
    // aside for most of each quiet stretch.
    flash.lifetimeMin = flash.lifetimeMax = 0.1f;
    flash.coneAngle = 0.f;

    return {
        {"fountain", fountain, {40, 44, 90, 200}, {}},
        {"blast", blast, {}, {20, 140}},
        {"flash", flash, {5, 60, 61, 170, 300}, {230, 236}},
    };
}

class ParticleStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ParticleStep, MatchesThePlainModelFrameByFrame) {
    const StepCase& c = GetParam();
    testsupport::WorldHarness h;
    auto& object = h.world.CreateObject("fx");
    object.GetTransform().SetPosition({3.f, 1.f, -2.f});
    object.GetTransform().SetEulerAngles({20.f, 70.f, 0.f});
    auto& fx = object.AddComponent<ParticleEffect>();
    fx.SetSettings(c.settings);
    // The model below starts from the same number as its raw generator state, so the effect has to
    // use the seed unaltered.
    fx.SetRandomSeed(1234);
    Model m;
    m.s = c.settings;
    m.rng = 1234;
    // Read back from the transform instead of being worked out from the angles, so both sides
    // start from identical bits. Once is enough, as the object never moves.
    m.origin = object.GetTransform().Position();
    m.rotation = object.GetTransform().Rotation();

    bool on = true;
    // Follows the schedule, not the effect: a one-shot may have finished by itself while this is
    // still true.
    bool playing = true;
    size_t setAside = 0;
    for (int frame = 0; frame < 400; ++frame) {
        if (std::count(c.emissionSwitches.begin(), c.emissionSwitches.end(), frame) > 0) {
            on = !on;
            fx.SetEmission(on);
            m.emission = on;
        }
        if (std::count(c.playStops.begin(), c.playStops.end(), frame) > 0) {
            playing = !playing;
            if (playing) {
                fx.Play();
                // Play restarts an effect that is stopped, or a one-shot whose clock has run out,
                // and leaves a running one alone. Living particles and the random sequence carry
                // on through a restart.
                if (!m.playing || (!m.s.loop && m.time >= m.s.duration)) {
                    m.playing = true;
                    m.time = 0.f;
                    m.carry = 0.f;
                }
            } else {
                fx.Stop();
                m.playing = false;
            }
        }
        const float dt = FrameTime(frame);
        h.world.Step(dt);
        // Uses the frame time the world reports, so anything the world does to the requested one
        // reaches the model too.
        m.Step(h.world.DeltaTime());
        setAside += h.world.GetSystem<engine::ParticleSimulation>().ListedCount() == 0 ? 1 : 0;

        // Compared first, so the loop below indexes both sides within bounds. The checks are exact
        // on purpose: a tolerance would hide a changed order of arithmetic or of draws.
        ASSERT_EQ(fx.ParticleCount(), m.particles.size()) << c.name << " frame " << frame;
        ASSERT_EQ(fx.Time(), m.time) << c.name << " frame " << frame;
        ASSERT_EQ(fx.IsPlaying(), m.playing) << c.name << " frame " << frame;
        for (size_t i = 0; i < m.particles.size(); ++i) {
            const engine::Particle p = fx.ParticleAt(i);
            const ModelParticle& q = m.particles[i];
            ASSERT_EQ(p.position, q.position) << c.name << " frame " << frame << " #" << i;
            ASSERT_EQ(p.velocity, q.velocity) << c.name << " frame " << frame << " #" << i;
            ASSERT_EQ(p.size, q.size) << c.name << " frame " << frame << " #" << i;
            ASSERT_EQ(p.color, q.color) << c.name << " frame " << frame << " #" << i;
            ASSERT_EQ(p.age, q.age) << c.name << " frame " << frame << " #" << i;
            ASSERT_EQ(p.lifetime, q.lifetime) << c.name << " frame " << frame << " #" << i;
        }
    }
    // Through a string_view, because comparing two char pointers would compare addresses.
    if (c.name == std::string_view("flash")) {
        EXPECT_GT(setAside, 100u) << "the armed flash spends its quiet stretches set aside";
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, ParticleStep, ::testing::ValuesIn(StepCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- set-aside effects ----

TEST_F(Particles, AnArmedEffectIsSetAsideAndComesBackToItsPlace) {
    ParticleSettings s = Sparks();
    ParticleEffect& first = MakeEffect(s);
    ParticleEffect& armed = MakeEffect(s);
    ParticleEffect& last = MakeEffect(s);
    armed.SetEmission(false);
    Step(5, kEighth);  // the armed one's particles die: only its clock runs
    auto& sim = World().GetSystem<engine::ParticleSimulation>();
    EXPECT_EQ(sim.ListedCount(), 2u) << "the armed effect is not stepped";
    EXPECT_TRUE(armed.IsPlaying());
    EXPECT_TRUE(armed.IsAlive());
    EXPECT_FALSE(armed.IsEmitting());
    EXPECT_FLOAT_EQ(armed.Time(), 5 * kEighth) << "its clock still reads as it runs";

    armed.SetEmission(true);
    // Checked before another step, so switching emission on has to list the effect again at once.
    EXPECT_EQ(sim.Effects(), (std::vector<ParticleEffect*>{&first, &armed, &last}))
        << "back between the other two, where it was enabled";
    Step(1, kEighth);
    EXPECT_FLOAT_EQ(armed.Time(), 6 * kEighth);
    EXPECT_EQ(armed.ParticleCount(), 1u) << "the rate's particle: the burst time was passed";
}

TEST_F(Particles, ASetAsideEffectsClockStopsWhileItIsInactive) {
    ParticleSettings s = Sparks();
    // Longer than the test runs. With the usual 1 s cycle, the eight inactive frames would be one
    // whole turn, and a clock that wrongly ran on would read 0.5 s all the same.
    s.duration = 10.f;
    ParticleEffect& fx = MakeEffect(s);
    fx.SetEmission(false);
    Step(4, kEighth);
    fx.GetObject().SetActive(false);
    Step(8, kEighth);
    EXPECT_FLOAT_EQ(fx.Time(), 4 * kEighth) << "not stepped while inactive";
    fx.GetObject().SetActive(true);
    Step(1, kEighth);
    EXPECT_FLOAT_EQ(fx.Time(), kEighth) << "play on awake started it over";

    // Settings changed while it is set aside count from then on, not for the frames before.
    ParticleSettings steady = Sparks();
    // No bursts, so the counts below come from the rate and its carried fraction alone.
    steady.bursts.clear();
    steady.rate = 4.f;
    ParticleEffect& slow = MakeEffect(steady);
    slow.SetEmission(false);
    Step(4, kEighth);  // half a particle owed each frame, the whole ones dropped: none owed now
    slow.MutableSettings().rate = 6.f;
    slow.SetEmission(true);
    Step(1, kEighth);
    EXPECT_EQ(slow.ParticleCount(), 0u) << "0.75 owed (1.5 had the quiet frames run at 6 a second)";
    // Two frames at 0.75 make 1.5 owed: one particle appears and 0.5 stays carried.
    Step(1, kEighth);
    EXPECT_EQ(slow.ParticleCount(), 1u);
}

// ---- a world that does not draw ----

struct Trace {
    std::vector<size_t> counts;
    std::vector<float> ages, lifetimes, times;
    std::vector<bool> playing;
    // Compares floats exactly. Ages and lifetimes of all the frames read run together in one list,
    // and counts shows where each frame's share ends.
    bool operator==(const Trace&) const = default;
};

// Reads the particles every `every` frames (the play state and clock every frame); counts the
// frames the effect spent set aside in *aside.
Trace RunCase(const StepCase& c, bool drawn, int every, int* aside) {
    testsupport::WorldHarness h;
    h.world.GetSystem<engine::ParticleSimulation>().SetDrawn(drawn);
    auto& fx = h.world.CreateObject("fx").AddComponent<ParticleEffect>();
    fx.SetSettings(c.settings);
    fx.SetRandomSeed(99);
    Trace t;
    bool on = true;
    bool playing = true;
    for (int frame = 0; frame < 400; ++frame) {
        if (std::count(c.emissionSwitches.begin(), c.emissionSwitches.end(), frame) > 0) {
            fx.SetEmission(on = !on);
        }
        if (std::count(c.playStops.begin(), c.playStops.end(), frame) > 0) {
            (playing = !playing) ? fx.Play() : fx.Stop();
        }
        if (frame % 50 == 25) {
            fx.Emit(7);  // a splat on top of the emission
        }
        h.world.Step(FrameTime(frame));
        *aside += h.world.GetSystem<engine::ParticleSimulation>().ListedCount() == 0 ? 1 : 0;
        // Read on every frame, even those that skip the particles, so reading the clock must not
        // bring a set-aside effect back; the caller's count of set-aside frames depends on it.
        t.times.push_back(fx.Time());
        if (frame % every != 0) {
            continue;
        }
        t.counts.push_back(fx.ParticleCount());
        for (size_t i = 0; i < fx.ParticleCount(); ++i) {
            t.ages.push_back(fx.ParticleAt(i).age);
            t.lifetimes.push_back(fx.ParticleAt(i).lifetime);
        }
        t.playing.push_back(fx.IsPlaying());
    }
    return t;
}

class UndrawnParticles : public ::testing::TestWithParam<StepCase> {};

TEST_P(UndrawnParticles, LiveAndDieAsDrawnOnes) {
    // Read every frame, and now and then: in between, a looping effect nobody draws is set aside
    // and catches up when read.
    for (int every : {1, 23}) {
        int asideDrawn = 0;
        int asideUndrawn = 0;
        const Trace drawn = RunCase(GetParam(), true, every, &asideDrawn);
        const Trace undrawn = RunCase(GetParam(), false, every, &asideUndrawn);
        EXPECT_TRUE(drawn == undrawn)
            << "counts, ages, lifetimes, clock and play state match, reading every " << every;
        // Two empty traces would match as well, so this makes sure there was something to compare.
        // Frame 0 is read for either interval, so counts is never empty.
        EXPECT_GT(*std::max_element(drawn.counts.begin(), drawn.counts.end()), 5u);
        // Reading every frame leaves no gap in which to be set aside, and the one-shot case is
        // held to the matching trace alone.
        if (GetParam().settings.loop && every > 1) {
            EXPECT_GT(asideUndrawn, asideDrawn + 100) << "set aside between reads";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, UndrawnParticles, ::testing::ValuesIn(StepCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Particles, ASetAsideClockKeepsTimeOverALongQuietStretch) {
    // The same cycle twice: one armed (set aside), one emitting nothing but stepped every frame.
    ParticleSettings s;
    s.duration = 0.7f;
    s.rate = 0.f;
    ParticleEffect& stepped = MakeEffect(s);
    ParticleEffect& armed = MakeEffect(s);
    armed.SetEmission(false);
    // Well over the lag after which a set-aside clock is brought up to date anyway, in runs of
    // three frame times, so the record of frame times is tidied and cut many times.
    for (int frame = 0; frame < 40000; ++frame) {
        // Frame times of 1, 2 and 3 sixtieths in turn, 37 frames each: about 1333 s in all, or
        // some 1900 cycles.
        Step(1, static_cast<float>(frame / 37 % 3 + 1) / 60.f);
        if (frame % 9000 == 8999) {
            // Exact equality means catching up has to repeat the additions and wraps frame by
            // frame; adding one summed time would round differently. Reading this seldom lets the
            // lag build up in between.
            ASSERT_EQ(armed.Time(), stepped.Time()) << "frame " << frame;
        }
    }
    EXPECT_EQ(World().GetSystem<engine::ParticleSimulation>().ListedCount(), 1u);
    armed.SetEmission(true);
    // No step comes in between, so the clock must be brought up to date by the time the switch
    // returns or the read is made.
    EXPECT_EQ(armed.Time(), stepped.Time());
}
