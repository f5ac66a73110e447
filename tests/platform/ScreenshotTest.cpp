// End-to-end: the real program renders the Demo scene under a virtual display (Xvfb with Mesa's
// software GL, or EGL offscreen where there is no Xvfb) and writes PNGs, which are checked against
// the rects the UI model resolves for the same window size. Skips when no GL can be had at all.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "WorldFixture.h"
#include "content/DemoScene.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"
#include "platform/Screenshot.h"

namespace fs = std::filesystem;
using platform::Image;

namespace {

using testsupport::CountIn;
using testsupport::Pixel;
using testsupport::ProgramRun;
using testsupport::Quote;
using testsupport::RunOnADisplay;
using testsupport::RunProgram;

// Takes the margin off all four sides, so both sizes shrink by twice its value. It keeps pixels
// blended with the background at an edge out of a colour count.
engine::Rect Inset(engine::Rect r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

// The Demo scene's UI laid out headless at a screen size, to know where things must be.
class DemoLayout {
public:
    // The screen size is set before the scene loads, and one step runs before any rect is read.
    explicit DemoLayout(glm::ivec2 size) {
        content::RegisterDemoScene();
        h.backend.SetScreenSize(size);
        h.world.LoadSceneNow(content::kDemoScene);
        h.Step();
    }
    // A missing object is recorded as a failure and gives an empty rect, so the test can go on. An
    // object that is found must have a UiRect, as the component is used without a check.
    engine::Rect RectOf(const char* name) {
        engine::Object* o = h.world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::UiRect>()->ScreenRect() : engine::Rect{};
    }

private:
    testsupport::WorldHarness h;
};

// Gives each test its own directory, named after the process and the test, so tests running side
// by side don't overwrite each other's pictures and scripts. The directory stays after a failure,
// with the PNG in it.
class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("battlestrip-shots-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(dir);
        }
    }

    // Plays the Demo scene and returns its last frame; skips the test when there is no GL.
    std::optional<Image> Shoot(const std::string& name, const std::string& extra) {
        const fs::path png = dir / (name + ".png");
        last = RunOnADisplay("play --scene Demo --screenshot " + Quote(png.string()) + " " + extra,
                             dir);
        // Only a failed run that says "cannot render" counts as having no GL. It returns nothing
        // without recording a failure, which is how SHOOT_OR_SKIP tells a skip from a real error;
        // other bad exits and missing pictures are recorded as failures below.
        if (last.exitCode != 0 && last.output.find("cannot render") != std::string::npos) {
            return std::nullopt;
        }
        EXPECT_EQ(last.exitCode, 0) << last.output;
        auto image = platform::ReadPng(png);
        EXPECT_TRUE(image.has_value()) << "no screenshot written:\n" << last.output;
        return image;
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the program is started.
    void WriteScript(const std::string& text) { std::ofstream(dir / "script.txt") << text; }
    std::string ScriptArg() const { return "--script " + Quote((dir / "script.txt").string()); }

    fs::path dir;
    // Kept after the run so that skip and failure messages can show what the program printed.
    ProgramRun last;
};

// These colour tests compare channels with each other as well as with fixed limits, so shaded
// pixels still count. For example (90, 130, 200) is blue: 200 is above 140, above 90 + 60 and
// above 130 + 20.
bool Blue(Pixel p) {
    return p.b > 140 && p.b > p.r + 60 && p.b > p.g + 20;
}
bool Red(Pixel p) {
    return p.r > 140 && p.g < 110 && p.r > p.g + 90 && p.r > p.b + 90;
}
// There is no lower limit on brightness, so a dark (20, 90, 20) counts as green too, since 90 is
// above 20 + 60.
bool Green(Pixel p) {
    return p.g > p.r + 60 && p.g > p.b + 60;
}
bool White(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
// Green has to lie between 141 and 199, which keeps out pure red below the band and near-white
// above it.
bool Orange(Pixel p) {
    return p.r > 200 && p.g > 140 && p.g < 200 && p.b < 60;
}
bool PanelDark(Pixel p) {
    return p.r < 90 && p.g < 100 && p.b < 130;
}

// This has to be a macro: GTEST_SKIP and ASSERT_TRUE return from the function they stand in, which
// must be the test itself, and the image it declares must stay in scope afterwards. It expands to
// several statements, so it can't be the unbraced body of an if or a loop.
#define SHOOT_OR_SKIP(var, name, extra)                                          \
    auto var = Shoot(name, extra);                                               \
    if (!var && !HasFailure()) {                                                 \
        GTEST_SKIP() << "no OpenGL available for screenshots:\n" << last.output; \
    }                                                                            \
    ASSERT_TRUE(var.has_value())

TEST_F(Screenshots, TheDemoShowsItsUiWhereTheLayoutPutsItAndBothSides) {
    SHOOT_OR_SKIP(image, "demo", "--frames 90 --window 1280x720");
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 720);

    // Not blank: the sky at the top differs from the ground at the bottom, and there are many
    // colours in between.
    const engine::Rect whole{0, 0, 1280, 720};
    // At most 1% of the picture may be pure black, fewer than 9216 of its 921600 pixels.
    EXPECT_LT(CountIn(*image, whole, [](Pixel p) { return p.r == 0 && p.g == 0 && p.b == 0; }),
              1280 * 720 / 100);
    // Rows count from the bottom, as in the UI layout, so y 710 lies near the top of the picture
    // and y 20 near its bottom.
    const glm::u8vec4 sky = image->PixelAt({640, 710});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_TRUE(Green(
        {image->PixelAt({640, 20}).r, image->PixelAt({640, 20}).g, image->PixelAt({640, 20}).b}));

    // The layout must use the window's size, since its rects are used directly as pixel positions.
    DemoLayout layout({1280, 720});
    const engine::Rect panel = layout.RectOf("Panel");
    const engine::Rect title = layout.RectOf("Title");
    const engine::Rect button = layout.RectOf("Button");
    const engine::Rect label = layout.RectOf("Label");
    // The panel's dark fill, in its corners where neither title nor button is.
    const engine::Rect corner{panel.x + 8, panel.y + 8, 40, 40};
    // The square holds 1600 pixels, so fewer than 100 of them may be something else.
    EXPECT_GT(CountIn(*image, corner, PanelDark), 1500);
    // Its rounded corner leaves the very edge pixel to the scene behind.
    EXPECT_FALSE(PanelDark({image->PixelAt({int(panel.x), int(panel.y)}).r,
                            image->PixelAt({int(panel.x), int(panel.y)}).g,
                            image->PixelAt({int(panel.x), int(panel.y)}).b}));
    // The title: white letters with a blue word and a red word.
    EXPECT_GT(CountIn(*image, title, White), 300);
    EXPECT_GT(CountIn(*image, title, Blue), 150);
    EXPECT_GT(CountIn(*image, title,
                      [](Pixel p) { return p.r > 200 && p.r > p.g + 80 && p.r > p.b + 80; }),
              150);
    // The green button with its white label inside, and nothing green just outside.
    EXPECT_GT(CountIn(*image, Inset(button, 3), Green), button.width * button.height * 0.6f);
    EXPECT_GT(CountIn(*image, label, White), 150);
    // With y pointing up, this strip begins 6 pixels above the button's top edge.
    EXPECT_LT(CountIn(*image, {button.x, button.y + button.height + 6, button.width, 10}, Green),
              10);

    // The slider filled to 0.7, the toggle's tick, the dropdown's caption.
    const engine::Rect slider = layout.RectOf("Slider");
    // The fill's edge should be at 70% of the width. This rect ends 4 pixels before that point and
    // the next one starts 4 pixels after it, so the blended edge falls into neither count; both
    // also stay 2 pixels clear of the slider's ends.
    const engine::Rect filled{slider.x + 2, slider.y + 4, slider.width * 0.7f - 6,
                              slider.height - 8};
    const engine::Rect empty{slider.x + slider.width * 0.7f + 4, slider.y + 4,
                             slider.width * 0.3f - 6, slider.height - 8};
    EXPECT_GT(CountIn(*image, filled, Orange), filled.width * filled.height * 0.9f);
    EXPECT_EQ(CountIn(*image, empty, Orange), 0);
    EXPECT_GT(CountIn(*image, layout.RectOf("Checkmark"), Green), 40);
    EXPECT_GT(CountIn(*image, layout.RectOf("Caption"),
                      [](Pixel p) { return p.r < 80 && p.g < 80 && p.b < 80; }),
              40);

    // Figures of both sides on the field below the panel: blue on the left, red on the right.
    const engine::Rect left{0, 0, 640, panel.y - 10};
    const engine::Rect right{640, 0, 640, panel.y - 10};
    EXPECT_GT(CountIn(*image, left, Blue), 800);
    EXPECT_GT(CountIn(*image, right, Red), 800);
    // Some red may show on the left, but it has to be less than a quarter of what the right side
    // has.
    EXPECT_LT(CountIn(*image, left, Red), CountIn(*image, right, Red) / 4);
}

TEST_F(Screenshots, AScriptedClickChangesOnlyTheButtonLabel) {
    DemoLayout layout({1280, 720});
    const engine::Rect button = layout.RectOf("Button");
    SHOOT_OR_SKIP(plain, "plain", "--frames 40");
    // The press comes on frame 20 and the release on 21, which leaves the label plenty of frames
    // to change before the last one, frame 40.
    WriteScript("# a tap on the button\n20 tap " + std::to_string(button.Center().x) + " " +
                std::to_string(button.Center().y) + "\n");
    SHOOT_OR_SKIP(clicked, "clicked", "--frames 40 " + ScriptArg());
    ASSERT_EQ(plain->rgba.size(), clicked->rgba.size());

    // Same run, same fixed frame time: every pixel matches but the label's.
    int changed = 0;
    int outside = 0;
    for (int y = 0; y < plain->height; ++y) {
        for (int x = 0; x < plain->width; ++x) {
            if (plain->PixelAt({x, y}) != clicked->PixelAt({x, y})) {
                ++changed;
                // A pixel's position is tested against the whole button, so a change anywhere on
                // it is accepted and a change elsewhere is counted.
                outside += button.Contains({float(x), float(y)}) ? 0 : 1;
            }
        }
    }
    // Without this the test would also pass if the tap had missed and both pictures were the same.
    EXPECT_GT(changed, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(Screenshots, DraggingTheSliderMovesItsFill) {
    DemoLayout layout({1280, 720});
    const engine::Rect slider = layout.RectOf("Slider");
    const float y = slider.Center().y;
    // Starts at 70%, where the fill ends at first, and drags to 20%. The press is on frame 5, six
    // moves follow on 6 to 11 and the release is on 12, well before the shot at frame 20.
    WriteScript("5 swipe " + std::to_string(slider.x + slider.width * 0.7f) + " " +
                std::to_string(y) + " " + std::to_string(slider.x + slider.width * 0.2f) + " " +
                std::to_string(y) + " 6\n");
    SHOOT_OR_SKIP(image, "slider", "--frames 20 " + ScriptArg());
    // Gives the share of orange pixels in a stretch of the slider, whose ends are fractions of its
    // width.
    const auto fraction = [&](float from, float to) {
        const engine::Rect r{slider.x + slider.width * from, slider.y + 4,
                             slider.width * (to - from), slider.height - 8};
        return static_cast<float>(CountIn(*image, r, Orange)) / (r.width * r.height);
    };
    // Both stretches stop 2% of the width short of the new edge at 0.2, so a handful of blended
    // pixels there can't decide the result.
    EXPECT_GT(fraction(0.02f, 0.18f), 0.9f);
    EXPECT_LT(fraction(0.22f, 0.98f), 0.02f);
}

TEST_F(Screenshots, TheUiScalesWithTheWindow) {
    // Two of the sizes are 16:9 and the middle one is 4:3, so the layout is also tried at another
    // shape of window.
    const struct { int width, height; } sizes[] = {{640, 360}, {1024, 768}, {1600, 900}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SHOOT_OR_SKIP(image, name, "--frames 5 --window " + name);
        ASSERT_EQ(image->width, size.width);
        ASSERT_EQ(image->height, size.height);
        DemoLayout layout({size.width, size.height});
        const engine::Rect button = layout.RectOf("Button");
        const engine::Rect panel = layout.RectOf("Panel");
        EXPECT_GT(CountIn(*image, Inset(button, 3), Green), button.width * button.height * 0.6f);
        // The corner sample is 12 by 12, 144 pixels, so more than 120 leaves a little room for the
        // rounded corner.
        EXPECT_GT(CountIn(*image, {panel.x + 6, panel.y + 6, 12, 12}, PanelDark), 120);
    }
}

TEST_F(Screenshots, EscapeQuitsAndTheShotShowsWhereItStopped) {
    WriteScript("10 key Escape\n");
    SHOOT_OR_SKIP(image, "escape", "--frames 500 " + ScriptArg());
    // The frame on which Escape is pressed still counts as played, so the run ends at 10 of the
    // 500 it was allowed.
    EXPECT_NE(last.output.find("Played 10 frames"), std::string::npos) << last.output;
    EXPECT_EQ(image->width, 1280);
}

TEST(PlayWithoutDisplay, SaysSoInOneLineAndRunsSimInstead) {
    const fs::path dir =
        fs::temp_directory_path() / ("battlestrip-nodisplay-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Taking these variables out of the environment leaves the program no display to find, even
    // when the test is started from a desktop.
    const ProgramRun run =
        RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "play", dir);
    EXPECT_NE(
        run.output.find("battlestrip: no display available; running sim at level 1 instead\n"),
        std::string::npos)
        << run.output;
    fs::remove_all(dir);
}

TEST(PlayErrors, AnUnknownSceneOrABadScriptStopsWithAMessage) {
    const fs::path dir =
        fs::temp_directory_path() / ("battlestrip-errors-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ProgramRun run = RunProgram("", "play --scene Nowhere --frames 1", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("battlestrip: there is no scene 'Nowhere'"), std::string::npos)
        << run.output;
    std::ofstream(dir / "bad.txt") << "1 jump\n";
    run = RunProgram("", "play --frames 1 --script " + Quote((dir / "bad.txt").string()), dir);
    EXPECT_EQ(run.exitCode, 1);
    // Only the end of the path is matched, because the directory before it changes with each run.
    EXPECT_NE(run.output.find("bad.txt:1: unknown action 'jump'"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

}  // namespace
