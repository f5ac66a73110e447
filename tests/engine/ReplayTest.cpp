/*
 * Runs a small world of wandering, splitting and dying components from a seed and checks that the
 * same seed ends in the same state. RunWalkers seeds the generator, steps the world for four
 * seconds and flattens what is left into floats for comparison. Seeding has to come before the
 * walkers are created, because they draw from the same generator.
 */
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Random.h"

namespace {

// Wanders at random, splits now and then and dies of old age: every engine path a battle uses.
struct Walker : engine::Component {
    static void DescribeMethods(engine::MethodTable<Walker> m) { m.Add("Split", &Walker::Split); }
    int generation = 0;
    void OnStart() override {
        InvokeRepeating("Split", engine::Random::Range(0.2f, 0.6f), 0.5f);
        StartRoutine(Age());
    }
    void OnUpdate() override {
        glm::vec3 step = engine::Random::InsideUnitSphere() * GetWorld().DeltaTime();
        GetTransform().Translate(step);
    }
    void Split() {
        // At generation 4 the first test fails and no number is drawn, so reordering these
        // conditions would shift all later draws.
        if (generation < 4 && engine::Random::Value() > 0.5f) {
            auto& o = GetWorld().CreateObject("walker");
            o.GetTransform().SetPosition(GetTransform().Position());
            o.AddComponent<Walker>().generation = generation + 1;
        }
    }
    engine::Routine Age() {
        co_await engine::Seconds(engine::Random::Range(1.f, 3.f));
        GetWorld().Destroy(GetObject());
    }
};

std::vector<float> RunWalkers(uint64_t seed) {
    engine::Random::Seed(seed);
    testsupport::WorldHarness h;
    for (int i = 0; i < 5; ++i) {
        h.world.CreateObject("walker").AddComponent<Walker>();
    }
    h.StepSeconds(4.0);
    // The count goes first, so a run without survivors has size 1.
    std::vector<float> out{static_cast<float>(h.world.ObjectCount())};
    for (const auto& o : h.world.Objects()) {
        glm::vec3 p = o->GetTransform().Position();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST(Replay, ASeededRunReplaysIdentically) {
    auto a = RunWalkers(42);
    auto b = RunWalkers(42);
    auto c = RunWalkers(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GT(a.size(), 1u) << "something must be alive to compare";
}

}  // namespace
