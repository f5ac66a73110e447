/*
 * Checks what happens when a system is created while the pass over the systems is running. Creator
 * asks for EarlySystem from inside its own OnFrame, and file-wide counters record how often each
 * system ran over two steps.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

using testsupport::WorldTest;

namespace {

int g_lateFrames = 0;
int g_earlyFrames = 0;
int g_creatorFrames = 0;

struct LateSystem : engine::System {
    explicit LateSystem(engine::World&) {}
    int Order() const override { return 10; }
    void OnFrame(float) override { ++g_lateFrames; }
};

// Sorts before LateSystem, so creating it mid-pass reorders the system list.
struct EarlySystem : engine::System {
    explicit EarlySystem(engine::World&) {}
    int Order() const override { return -10; }
    void OnFrame(float) override { ++g_earlyFrames; }
};

struct Creator : engine::System {
    explicit Creator(engine::World& w) : world(w) {}
    engine::World& world;
    void OnFrame(float) override {
        ++g_creatorFrames;
        world.GetSystem<EarlySystem>();
    }
};

TEST_F(WorldTest, ASystemCreatedDuringAPassJoinsTheNextOneWithoutUpsettingOthers) {
    // The counters outlive the test, so a repeated run in one process needs them zeroed.
    g_lateFrames = g_earlyFrames = g_creatorFrames = 0;
    World().GetSystem<Creator>();
    World().GetSystem<LateSystem>();
    Step();
    EXPECT_EQ(g_creatorFrames, 1) << "neither skipped nor run twice";
    EXPECT_EQ(g_lateFrames, 1);
    // Order -10 would put it first, but it was created during this pass.
    EXPECT_EQ(g_earlyFrames, 0);
    Step();
    EXPECT_EQ(g_lateFrames, 2);
    EXPECT_EQ(g_earlyFrames, 1);
}

}  // namespace
