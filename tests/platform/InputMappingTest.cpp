/*
 * Feeds mouse, finger, key, wheel and focus events to the mapper and checks what the engine's
 * Input reports for them. Events only show in Input after Step, so the calls made between two
 * steps count as one frame and their movements add up. Mouse positions arrive in window points
 * from the top left and finger positions as fractions of the window; both come out as pixels from
 * the bottom left. The left button and the fingers compete for touch id 0, the primary touch.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/SdlInputMapper.h"

using engine::Key;
using engine::MouseButton;
using engine::TouchPhase;
using platform::SdlInputMapper;
using Finger = platform::SdlInputMapper::FingerAction;

namespace {

// A 640x360-point window drawn at twice the pixels, as on a HiDPI screen.
class InputMapping : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Points first, then pixels. The ratio of the two gives the scale of 2 that the expected
        // positions below rest on.
        mapper.SetWindowSize({640, 360}, {1280, 720});
    }
    engine::Input& In() { return World().GetInput(); }

    SdlInputMapper mapper;
};

TEST_F(InputMapping, WindowPointsBecomeBottomLeftPixels) {
    EXPECT_EQ(mapper.ScreenSize(), glm::ivec2(1280, 720));
    EXPECT_EQ(mapper.ToScreen({0, 0}), glm::vec2(0, 720));
    EXPECT_EQ(mapper.ToScreen({640, 360}), glm::vec2(1280, 0));
    // x is 100 * 2 = 200; y is flipped and scaled, (360 - 300) * 2 = 120.
    EXPECT_EQ(mapper.ToScreen({100, 300}), glm::vec2(200, 120));
}

TEST_F(InputMapping, LeftButtonDragIsThePrimaryTouchWithPerFrameDeltas) {
    mapper.MouseButton(In(), MouseButton::Left, true, {100, 300});
    Step();
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0)->id, 0);
    EXPECT_EQ(In().GetTouch(0)->position, glm::vec2(200, 120));
    EXPECT_TRUE(In().PrimaryPressedThisFrame());

    mapper.MouseMove(In(), {105, 300});
    mapper.MouseMove(In(), {110, 290});
    Step();
    EXPECT_EQ(In().GetTouch(0)->phase, TouchPhase::Moved);
    // The two moves add up to 10 points right and 10 up: from pixel (200, 120) to (220, 140).
    EXPECT_EQ(In().GetTouch(0)->delta, glm::vec2(20, 20));
    EXPECT_TRUE(In().MouseButtonHeld(MouseButton::Left));

    mapper.MouseButton(In(), MouseButton::Left, false, {110, 290});
    Step();
    EXPECT_TRUE(In().PrimaryReleasedThisFrame());
    EXPECT_FALSE(In().MouseButtonHeld(MouseButton::Left));
    // A released touch is still reported for the frame of its release and is gone one step later.
    Step();
    EXPECT_EQ(In().TouchCount(), 0);
}

TEST_F(InputMapping, HoverAndOtherButtonsMoveThePointerWithoutTouching) {
    mapper.MouseMove(In(), {10, 10});
    // Ends the frame of the first move, so that the delta checked below holds just the move from
    // 10 to 20 points, which is 20 pixels.
    Step();
    mapper.MouseButton(In(), MouseButton::Middle, true, {10, 10});
    mapper.MouseMove(In(), {20, 10});
    Step();
    EXPECT_EQ(In().TouchCount(), 0);
    EXPECT_FALSE(In().PrimaryHeld());
    EXPECT_TRUE(In().MouseButtonHeld(MouseButton::Middle));
    EXPECT_EQ(In().PointerDelta(), glm::vec2(20, 0));
}

TEST_F(InputMapping, FingersTakeTheLowestFreeIdsSoTheFirstIsPrimary) {
    mapper.Finger(In(), 501, Finger::Down, {0.25f, 0.5f});
    mapper.Finger(In(), 502, Finger::Down, {0.75f, 0.5f});
    Step();
    ASSERT_EQ(In().TouchCount(), 2);
    EXPECT_EQ(mapper.TouchIdOf(501), 0);
    EXPECT_EQ(mapper.TouchIdOf(502), 1);
    EXPECT_TRUE(In().PrimaryPressedThisFrame());
    // 0.75 * 1280 = 960 and 0.5 * 720 = 360.
    EXPECT_EQ(In().GetTouch(1)->position, glm::vec2(960, 360));

    // Pinch: both move in one frame; each delta is its own finger's.
    mapper.Finger(In(), 501, Finger::Move, {0.2f, 0.5f});
    mapper.Finger(In(), 502, Finger::Move, {0.8f, 0.5f});
    Step();
    // 0.05 of the 1280-pixel width is 64 pixels.
    EXPECT_FLOAT_EQ(In().GetTouch(0)->delta.x, -64.f);
    EXPECT_FLOAT_EQ(In().GetTouch(1)->delta.x, 64.f);

    // The first finger lifts; a new one takes id 0 again.
    mapper.Finger(In(), 501, Finger::Up, {0.2f, 0.5f});
    Step();
    mapper.Finger(In(), 503, Finger::Down, {0.5f, 0.5f});
    Step();
    EXPECT_EQ(mapper.TouchIdOf(503), 0);
    // The finger that stayed down keeps id 1 even while id 0 is free; ids are not renumbered in
    // the middle of a touch.
    EXPECT_EQ(mapper.TouchIdOf(502), 1);
    EXPECT_EQ(mapper.TouchIdOf(501), -1);
}

TEST_F(InputMapping, MouseAndFingerNeverShareThePrimaryId) {
    mapper.Finger(In(), 7, Finger::Down, {0.5f, 0.5f});
    // The finger already holds id 0, so this press adds no touch.
    mapper.MouseButton(In(), MouseButton::Left, true, {10, 10});
    Step();
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0)->position, glm::vec2(640, 360));  // the finger's, not the mouse's

    mapper.Finger(In(), 7, Finger::Up, {0.5f, 0.5f});
    mapper.MouseButton(In(), MouseButton::Left, false, {10, 10});
    Step();
    // The other order: now the mouse takes id 0 first and the finger gets the next one.
    mapper.MouseButton(In(), MouseButton::Left, true, {10, 10});
    mapper.Finger(In(), 8, Finger::Down, {0.5f, 0.5f});
    Step();
    EXPECT_EQ(mapper.TouchIdOf(8), 1);
}

TEST_F(InputMapping, LosingFocusReleasesEverythingHeld) {
    mapper.MouseButton(In(), MouseButton::Left, true, {10, 10});
    mapper.Key(In(), Key::W, true);
    mapper.Finger(In(), 9, Finger::Down, {0.5f, 0.5f});
    Step();
    ASSERT_TRUE(In().KeyHeld(Key::W));

    mapper.FocusLost(In());
    Step();
    EXPECT_EQ(In().TouchCount(), 0);
    EXPECT_FALSE(In().KeyHeld(Key::W));
    EXPECT_FALSE(In().PrimaryHeld());

    // The release that arrives after focus returns does not end a touch that is gone, and the
    // next press starts a fresh one.
    mapper.MouseButton(In(), MouseButton::Left, false, {10, 10});
    Step();
    EXPECT_FALSE(In().PrimaryReleasedThisFrame());
    mapper.MouseButton(In(), MouseButton::Left, true, {20, 20});
    Step();
    EXPECT_TRUE(In().PrimaryPressedThisFrame());
    // Finger 9 never sent an Up; losing focus alone must drop its id, or it would stay taken.
    EXPECT_EQ(mapper.TouchIdOf(9), -1);
}

TEST_F(InputMapping, KeysAndWheel) {
    mapper.Key(In(), Key::Escape, true);
    // Keys the engine has no name for must leave no state behind.
    mapper.Key(In(), Key::Unknown, true);
    mapper.Wheel(In(), 1.5f);
    mapper.Wheel(In(), -0.5f);
    Step();
    EXPECT_TRUE(In().KeyPressedThisFrame(Key::Escape));
    EXPECT_FALSE(In().KeyHeld(Key::Unknown));
    // Wheel turns within a frame add up, 1.5 - 0.5 = 1, and the sum starts from zero again in the
    // next frame.
    EXPECT_FLOAT_EQ(In().Scroll(), 1.f);
    mapper.Key(In(), Key::Escape, false);
    Step();
    EXPECT_TRUE(In().KeyReleasedThisFrame(Key::Escape));
    EXPECT_FLOAT_EQ(In().Scroll(), 0.f);
}

}  // namespace
