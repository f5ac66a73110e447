/*
 * Checks what game code reads from the input state after touches, keys and scroll are fed in
 * between frames. Events wait for the next Step, which turns them into that frame's answers.
 * Pressed, released, delta and scroll hold for that one frame, while held lasts until the release.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

using engine::Key;
using engine::TouchPhase;
using testsupport::WorldTest;

namespace {

class InputState : public WorldTest {
protected:
    const engine::Input& In() { return World().GetInput(); }
};

TEST_F(InputState, APressMovesAndEndsWithPerFrameDeltas) {
    h.Press({100, 100});
    Step();
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0)->phase, TouchPhase::Began);
    EXPECT_TRUE(In().PrimaryPressedThisFrame());
    EXPECT_TRUE(In().PrimaryHeld());

    h.Drag({110, 95});
    Step();
    EXPECT_EQ(In().GetTouch(0)->phase, TouchPhase::Moved);
    // From (100, 100) to (110, 95) is a delta of (10, -5), measured since the last frame.
    EXPECT_EQ(In().GetTouch(0)->delta, glm::vec2(10, -5));
    EXPECT_FALSE(In().PrimaryPressedThisFrame());

    Step();
    EXPECT_EQ(In().GetTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(In().GetTouch(0)->delta, glm::vec2(0, 0));

    h.Release({112, 95});
    Step();
    // An ended touch stays listed for one frame, so that its release can be seen, and is gone
    // after the next.
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(In().PrimaryReleasedThisFrame());
    EXPECT_FALSE(In().PrimaryHeld());

    Step();
    EXPECT_EQ(In().TouchCount(), 0);
    EXPECT_FALSE(In().PrimaryReleasedThisFrame());
}

TEST_F(InputState, TwoFingersAreTrackedApart) {
    h.Press({10, 10}, 0);
    h.Press({200, 10}, 1);
    Step();
    // The second argument is the finger: 0 goes from 10 to 0 and 1 from 200 to 220, with neither
    // delta mixed into the other.
    h.Drag({0, 10}, 0);
    h.Drag({220, 10}, 1);
    Step();
    ASSERT_EQ(In().TouchCount(), 2);
    EXPECT_EQ(In().GetTouch(0)->delta.x, -10);
    EXPECT_EQ(In().GetTouch(1)->delta.x, 20);
}

TEST_F(InputState, KeysHeldAndPressedThisFrame) {
    h.PressKey(Key::Escape);
    Step();
    EXPECT_TRUE(In().KeyPressedThisFrame(Key::Escape));
    EXPECT_TRUE(In().KeyHeld(Key::Escape));
    Step();
    EXPECT_FALSE(In().KeyPressedThisFrame(Key::Escape));
    EXPECT_TRUE(In().KeyHeld(Key::Escape));
    h.ReleaseKey(Key::Escape);
    Step();
    EXPECT_TRUE(In().KeyReleasedThisFrame(Key::Escape));
    EXPECT_FALSE(In().KeyHeld(Key::Escape));
}

TEST_F(InputState, ScrollCountsForOneFrame) {
    // Two feeds before one frame add up, 1.5 + 0.5 = 2.
    World().GetInput().FeedScroll(1.5f);
    World().GetInput().FeedScroll(0.5f);
    Step();
    EXPECT_FLOAT_EQ(In().Scroll(), 2.f);
    Step();
    EXPECT_FLOAT_EQ(In().Scroll(), 0.f);
}

TEST_F(InputState, ATapWithinOneFrameStillRegisters) {
    h.Press({5, 5});
    h.Release({5, 5});
    // Both events fall into the same frame, so both flags must be set together.
    Step();
    EXPECT_TRUE(In().PrimaryPressedThisFrame());
    EXPECT_TRUE(In().PrimaryReleasedThisFrame());
    Step();
    EXPECT_EQ(In().TouchCount(), 0);
}

}  // namespace
