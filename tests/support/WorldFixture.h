#pragma once
// A world on the headless backend, stepped with a fixed frame time and fed scripted input.

#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "FreshPreferences.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "platform/HeadlessBackend.h"

namespace testsupport {

class WorldHarness {
public:
    static constexpr float kFrame = 1.f / 60.f;

    WorldHarness() {
        backend.Attach(world);
        world.MakeCurrent();
    }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
        }
    }
    // Steps whole frames until at least this much unscaled time has passed.
    void StepSeconds(double seconds, float dt = kFrame) {
        int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
        Step(frames, dt);
    }

    // Input that arrives before the next Step.
    void Press(glm::vec2 at, int id = 0) { world.GetInput().FeedTouchDown(id, at); }
    void Drag(glm::vec2 to, int id = 0) { world.GetInput().FeedTouchMove(id, to); }
    void Release(glm::vec2 at, int id = 0) { world.GetInput().FeedTouchUp(id, at); }
    void PressKey(engine::Key k) { world.GetInput().FeedKeyDown(k); }
    void ReleaseKey(engine::Key k) { world.GetInput().FeedKeyUp(k); }
    // A full tap: down in one frame, up in the next.
    void Tap(glm::vec2 at) {
        Press(at);
        Step();
        Release(at);
        Step();
    }

    engine::World world;
    platform::HeadlessBackend backend;
};

// gtest fixture: a fresh seeded world and a fresh preferences store per test. The store is made
// before the world and dropped after it, so what the world's objects save on the way out stays
// in this test's store.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(12345); }

    void Step(int frames = 1, float dt = WorldHarness::kFrame) { h.Step(frames, dt); }
    void StepSeconds(double s) { h.StepSeconds(s); }
    engine::World& World() { return h.world; }
    engine::Preferences& Prefs() { return prefs.Store(); }

    // Live objects of the world with this name.
    int CountNamed(std::string_view name) const {
        int n = 0;
        for (const auto& o : h.world.Objects()) {
            n += (o->Name() == name && !o->IsDestroying()) ? 1 : 0;
        }
        return n;
    }

    FreshPreferences prefs;
    WorldHarness h;
};

}  // namespace testsupport
