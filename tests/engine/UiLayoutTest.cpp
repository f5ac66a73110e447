/*
 * Checks the screen rectangles that come from anchors, offsets, pivots, parent scale and canvas
 * scaling. Tables of cases set a screen size, build an element under a fresh canvas, step once and
 * compare the result with numbers worked out by hand. Rectangles hold the lower-left corner, then
 * width and height, with y growing upward.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"

using engine::Object;
using engine::Rect;
using engine::UiRect;
using uitest::UiWorldTest;

namespace {

class UiLayout : public UiWorldTest {};

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(UiLayout, AnchorsAndOffsetsFollowTheScreenSize) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        // Lays out one element under the canvas; returns it.
        std::function<UiRect&(Object& canvas)> build;
        Rect expected;
    };
    auto child = [this](Object& parent) -> UiRect& {
        return engine::EnsureUiRect(World().CreateObject("E", &parent.GetTransform()));
    };
    auto stretchInset = [child](Object& c) -> UiRect& {
        UiRect& r = child(c);
        // Insets from the lower left, then from the upper right. At 1280 x 720 the width is 1280 -
        // 10 - 30 = 1240 and the height 720 - 20 - 40 = 660.
        r.Stretch({10.f, 20.f}, {30.f, 40.f});
        return r;
    };
    auto topRight = [child](Object& c) -> UiRect& {
        UiRect& r = child(c);
        // The element's own top right corner sits 10 units in from the screen's, so x = 1280 - 10
        // - 100 = 1170 and y = 720 - 10 - 50 = 660.
        r.Place({1.f, 1.f}, {-10.f, -10.f}, {100.f, 50.f});
        return r;
    };
    auto centred = [child](Object& c) -> UiRect& {
        UiRect& r = child(c);
        // No anchors are set, so the default centre applies: x = 640 + 20 - 50 = 610 and y = 360 -
        // 25 = 335.
        r.SetSizeDelta({100.f, 50.f});
        r.SetAnchoredPosition({20.f, 0.f});
        return r;
    };
    auto inLeftHalf = [child](Object& c) -> UiRect& {
        UiRect& half = child(c);
        half.SetAnchors({0.f, 0.f}, {0.5f, 1.f});
        half.SetOffsets({0.f, 0.f}, {0.f, 0.f});
        UiRect& r = child(half.GetObject());
        // The half is 640 wide at 720p, so these anchors span 160 to 480. Both y anchors are
        // equal, so the height of 20 comes from the offsets alone.
        r.SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
        r.SetOffsets({0.f, -10.f}, {0.f, 10.f});
        return r;
    };
    auto scaledParent = [child](Object& c) -> UiRect& {
        UiRect& parent = child(c);
        parent.Place({0.f, 0.f}, {100.f, 100.f}, {200.f, 200.f});
        parent.SetPivot({0.f, 0.f});
        // Scaling about the lower-left pivot keeps the parent's corner at (100, 100) and halves
        // its size to 100. The child shrinks to 20 and, pinned to the top right at 200, starts at
        // 180.
        parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1.f});
        UiRect& r = child(parent.GetObject());
        r.Place({1.f, 1.f}, {0.f, 0.f}, {40.f, 40.f});
        return r;
    };
    const std::vector<Case> cases{
        {"stretch with insets, 720p", {1280, 720}, stretchInset, {10, 20, 1240, 660}},
        {"stretch with insets, 4:3", {800, 600}, stretchInset, {10, 20, 760, 540}},
        {"pinned to the top right, 720p", {1280, 720}, topRight, {1170, 660, 100, 50}},
        {"pinned to the top right, portrait", {720, 1280}, topRight, {610, 1220, 100, 50}},
        {"centred and moved, 720p", {1280, 720}, centred, {610, 335, 100, 50}},
        {"centred and moved, 4:3", {800, 600}, centred, {370, 275, 100, 50}},
        {"inside a parent's span", {1280, 720}, inLeftHalf, {160, 350, 320, 20}},
        {"inside a parent's span, resized", {1000, 500}, inLeftHalf, {125, 240, 250, 20}},
        {"under a scaled parent", {1280, 720}, scaledParent, {180, 180, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.backend.SetScreenSize(c.screen);
        Object& holder = Canvas();
        UiRect& r = c.build(holder);
        Step();
        ExpectRect(r.ScreenRect(), c.expected);
        // The UI system's layout pass agrees with the element's own.
        bool found = false;
        for (const engine::UiElement& e : Ui().Elements()) {
            if (e.object == &r.GetObject()) {
                ExpectRect(e.layout.rect, c.expected);
                found = true;
            }
        }
        // Without this, an element absent from the list would pass unnoticed, since the loop would
        // compare nothing.
        EXPECT_TRUE(found);
        World().Destroy(holder);
        Step();
    }
}

TEST_F(UiLayout, AReferenceResolutionScalesTheLayout) {
    struct Case {
        glm::ivec2 screen;
        float match;
        float unit;
    };
    // Match 0 follows the width ratio, 2560 / 1280 = 2, and match 1 the height ratio, 720 / 720 =
    // 1. Halfway gives the geometric mean, the square root of 2, and not the average 1.5.
    for (const Case& c : std::vector<Case>{{{1280, 720}, 0.5f, 1.f},
                                           {{2560, 1440}, 0.5f, 2.f},
                                           {{2560, 720}, 0.f, 2.f},
                                           {{2560, 720}, 1.f, 1.f},
                                           {{2560, 720}, 0.5f, 1.41421f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        h.backend.SetScreenSize(c.screen);
        Object& scaled = Canvas();
        auto& cv = *scaled.GetComponent<engine::UiCanvas>();
        cv.SetReferenceResolution({1280.f, 720.f});
        cv.SetMatchWidthOrHeight(c.match);
        UiRect& r = engine::EnsureUiRect(World().CreateObject("E", &scaled.GetTransform()));
        r.Place({0.f, 0.f}, {10.f, 10.f}, {100.f, 50.f});
        Step();
        ExpectRect(r.ScreenRect(), {10.f * c.unit, 10.f * c.unit, 100.f * c.unit, 50.f * c.unit});
        // The canvas itself still covers the screen in pixels; the factor applies to what it
        // holds.
        ExpectRect(scaled.GetComponent<UiRect>()->ScreenRect(),
                   {0.f, 0.f, static_cast<float>(c.screen.x), static_cast<float>(c.screen.y)});
        World().Destroy(scaled);
        Step();
    }
}

TEST_F(UiLayout, OffsetsAndPositionDescribeTheSameRect) {
    UiRect& r = engine::EnsureUiRect(World().CreateObject("E", &canvas->GetTransform()));
    // An off-centre pivot, so that offsets wrongly tied to the centre would show up.
    r.SetPivot({0.25f, 0.75f});
    r.SetOffsets({10.f, 20.f}, {110.f, 70.f});
    EXPECT_EQ(r.SizeDelta(), glm::vec2(100.f, 50.f));
    EXPECT_EQ(r.OffsetMin(), glm::vec2(10.f, 20.f));
    EXPECT_EQ(r.OffsetMax(), glm::vec2(110.f, 70.f));
    Rect s = r.ScreenRect();
    // The offsets count from the default centre anchor, (640, 360). No Step comes before this, so
    // ScreenRect must work from the current values.
    ExpectRect(s, {640.f + 10.f, 360.f + 20.f, 100.f, 50.f});
}

}  // namespace
