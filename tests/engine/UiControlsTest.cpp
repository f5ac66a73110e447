/*
 * Drives a slider, a toggle and a dropdown with simulated pointer input and with direct setters,
 * then checks their values, their visuals and their change callbacks. After a press, drag or
 * release the slider tests call Step, so that the UI handles the input before the value is read.
 * Listeners append to lists, which shows the order of notifications as well as the ones that must
 * not come.
 */
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"

using engine::Object;
using engine::UiDropdown;
using engine::UiSlider;
using engine::UiToggle;
using uitest::TapCounter;
using uitest::UiWorldTest;

namespace {

class UiControls : public UiWorldTest {
protected:
    // A slider from x = 100 to x = 300, range 0..10.
    UiSlider& Slider() {
        Object& o = Element(*canvas, {100.f, 100.f}, {200.f, 20.f}, "Slider");
        o.AddComponent<engine::UiImage>();
        auto& s = o.AddComponent<UiSlider>();
        s.SetRange(0.f, 10.f);
        s.onValueChanged.AddListener([this](float v) { values.push_back(v); });
        return s;
    }
    std::vector<float> values;
};

TEST_F(UiControls, DraggingASliderMovesItsValueWithinTheRange) {
    UiSlider& s = Slider();
    Step();
    // The press alone sets the value, before any drag: (150 - 100) / 200 * 10 = 2.5.
    h.Press({150.f, 110.f});
    Step();
    EXPECT_FLOAT_EQ(s.Value(), 2.5f);
    h.Drag({250.f, 300.f});  // off the slider vertically: it keeps following
    Step();
    EXPECT_FLOAT_EQ(s.Value(), 7.5f);
    // Past the right end the value stops at the maximum instead of extrapolating to 40.
    h.Drag({900.f, 110.f});
    Step();
    EXPECT_FLOAT_EQ(s.Value(), 10.f);
    h.Drag({950.f, 110.f});  // no change, no callback
    Step();
    h.Drag({0.f, 110.f});
    Step();
    h.Release({0.f, 110.f});
    Step();
    EXPECT_FLOAT_EQ(s.Value(), 0.f);
    // Five positions were visited after the press and release are counted as one each, but only
    // real changes are listed: 10 appears once.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.f, 0.f}));

    // A drag that starts beside the slider moves nothing.
    h.Press({500.f, 110.f});
    Step();
    // x = 200 would give 5 if the slider picked up a drag that began elsewhere.
    h.Drag({200.f, 110.f});
    Step();
    h.Release({200.f, 110.f});
    Step();
    EXPECT_FLOAT_EQ(s.Value(), 0.f);

    // Nor does one on a slider that is not interactable.
    s.SetInteractable(false);
    h.Press({200.f, 110.f});
    Step();
    h.Release({200.f, 110.f});
    Step();
    EXPECT_FLOAT_EQ(s.Value(), 0.f);
}

TEST_F(UiControls, SliderValuesAreClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // With whole numbers on, 4.5 rounds up to 5 and 4.49 down to 4. The range 2..2 leaves a single
    // possible value, so 9 becomes 2.
    for (const Case& c : std::vector<Case>{{0.f, 10.f, false, 4.25f, 4.25f},
                                           {0.f, 10.f, false, -1.f, 0.f},
                                           {0.f, 10.f, false, 11.f, 10.f},
                                           {0.f, 10.f, true, 4.5f, 5.f},
                                           {0.f, 10.f, true, 4.49f, 4.f},
                                           {-5.f, 5.f, false, -7.f, -5.f},
                                           {2.f, 2.f, false, 9.f, 2.f}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
        // No canvas is involved and no frame is stepped: the setters alone must clamp and round.
        Object& o = World().CreateObject("S");
        auto& s = o.AddComponent<UiSlider>();
        s.SetRange(c.min, c.max);
        s.SetWholeNumbers(c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.expected);
        World().Destroy(o);
    }
}

TEST_F(UiControls, ShrinkingASlidersRangeMovesItsValueAndTellsListeners) {
    UiSlider& s = Slider();
    s.SetValue(8.f);
    // Drops what was reported so far, so that the list holds only what the range change causes.
    values.clear();
    s.SetMaxValue(5.f);
    EXPECT_FLOAT_EQ(s.Value(), 5.f);
    EXPECT_EQ(values, std::vector<float>{5.f});
    s.SetValueWithoutNotify(1.f);
    EXPECT_EQ(values, std::vector<float>{5.f});
    // The value 1 is measured against the shrunk range 0..5; against the old 0..10 it would be
    // 0.1.
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.2f);
}

TEST_F(UiControls, TheFillAndHandleFollowTheValue) {
    UiSlider& s = Slider();
    Object& area = Element(s.GetObject(), {0.f, 0.f}, {0.f, 0.f}, "Fill Area");
    // Replaces the zero size given above, so the area covers the slider's full 200 x 20.
    area.GetComponent<engine::UiRect>()->Stretch();
    Object& fill = World().CreateObject("Fill", &area.GetTransform());
    auto& fillRect = engine::EnsureUiRect(fill);
    fillRect.Stretch();
    s.SetFillRect(&fillRect);
    s.SetValue(2.5f);
    Step();
    // 2.5 is a quarter of the range, so the fill keeps its left edge at 100 and its width drops
    // from 200 to 50. The height is untouched.
    engine::Rect r = fillRect.ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 100.f);
    EXPECT_FLOAT_EQ(r.width, 50.f);
    EXPECT_FLOAT_EQ(r.height, 20.f);
}

TEST_F(UiControls, ATogglesTapFlipsItAndReportsTheNewValue) {
    Object& o = Element(*canvas, {0.f, 0.f}, {50.f, 50.f}, "Toggle");
    o.AddComponent<engine::UiImage>();
    auto& toggle = o.AddComponent<UiToggle>();
    Object& mark = Element(o, {10.f, 10.f}, {30.f, 30.f}, "Checkmark");
    auto& check = mark.AddComponent<engine::UiImage>();
    toggle.SetCheckmark(&check);
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The mark already shows the off state here, before any frame has run.
    EXPECT_FALSE(check.Enabled());
    Step();

    h.Tap({25.f, 25.f});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    h.Tap({25.f, 25.f});
    EXPECT_FALSE(toggle.IsOn());
    // Turns the toggle on silently, so the next call finds nothing to change. The list keeps only
    // the two taps, while the checkmark still follows the state.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);  // no change, no call
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check.Enabled());
}

TEST_F(UiControls, ADropdownOpensPicksAnOptionAndCloses) {
    // A tap that the UI lets through would land on this box, so a count of 0 shows that the open
    // list swallowed the tap beside it.
    TapCounter& scene = SceneTarget({0.f, 0.f, 50.f}, {400.f, 400.f, 1.f});  // fills the view
    Object& o = Element(*canvas, {500.f, 400.f}, {200.f, 40.f}, "Dropdown");
    o.AddComponent<engine::UiImage>();
    auto& dropdown = o.AddComponent<UiDropdown>();
    Object& captionObject = Element(o, {0.f, 0.f}, {200.f, 40.f}, "Label");
    auto& caption = captionObject.AddComponent<engine::UiText>();
    dropdown.SetCaptionText(&caption);
    dropdown.SetOptions({"Low", "Medium", "High"});
    std::vector<int> picked;
    dropdown.onValueChanged.AddListener([&](int v) { picked.push_back(v); });
    // The first option is selected and shown from the start, without a frame or a tap.
    EXPECT_EQ(caption.Text(), "Low");
    Step();

    h.Tap({600.f, 420.f});
    ASSERT_TRUE(dropdown.IsExpanded());
    engine::Rect third = dropdown.OptionRect(2);
    // The list hangs below the control, whose lower edge is at y = 400, with rows as high as the
    // control. The third row therefore starts at 400 - 120 = 280.
    EXPECT_FLOAT_EQ(third.y, 400.f - 3 * 40.f);
    EXPECT_TRUE(Ui().IsOverUi(third.Center()));

    h.Tap(third.Center());
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(caption.Text(), "High");
    EXPECT_EQ(picked, std::vector<int>{2});

    // A tap beside the open list closes it and goes nowhere else.
    h.Tap({600.f, 420.f});
    ASSERT_TRUE(dropdown.IsExpanded());
    h.Tap({100.f, 600.f});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(scene.taps, 0);
    EXPECT_EQ(picked, std::vector<int>{2});

    // Out-of-range values are clamped; the same value does not notify.
    dropdown.SetValue(9);
    // 9 was clamped to 2, the last index of three options and already the value, so neither call
    // reports anything.
    dropdown.SetValue(2);
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(picked, std::vector<int>{2});
}

}  // namespace
