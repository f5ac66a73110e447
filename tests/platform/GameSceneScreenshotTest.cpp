// End-to-end: the real program plays the formation battle's Game scene under a virtual display
// and the PNGs it writes are checked against the layout the same scene resolves headless: the
// formation screen's UI where the layout puts it, figures on the grid where the player tapped, and
// both armies on the field once the battle has begun. Skips when no GL can be had at all.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "ProgramRunner.h"
#include "engine/core/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "platform/Screenshot.h"

namespace fs = std::filesystem;
using platform::Image;

namespace {

using testsupport::CountIn;
using testsupport::MeanX;
using testsupport::Pixel;
using testsupport::ProgramRun;
using testsupport::Quote;
using testsupport::RunOnADisplay;

constexpr glm::ivec2 kWindow{1280, 720};

engine::Rect Around(glm::vec2 at, float half) {
    return {at.x - half, at.y - half, 2 * half, 2 * half};
}

// The player's army wears blue by default, the opponent's red.
bool PlayerBlue(Pixel p) {
    return p.b > 110 && p.b > p.r + 50 && p.b > p.g + 25;
}
bool OpponentRed(Pixel p) {
    return p.r > 110 && p.r > p.g + 60 && p.r > p.b + 60;
}
bool White(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
bool Gold(Pixel p) {
    return p.r > 200 && p.g > 150 && p.b < 90;
}
bool ButtonGreen(Pixel p) {
    return p.g > p.r + 60 && p.g > p.b + 60 && p.g > 120;
}
bool PanelDark(Pixel p) {
    return p.r < 90 && p.g < 100 && p.b < 130;
}

std::string At(glm::vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// The Game scene at level 1, laid out headless at the window's size: where its UI sits and where
// the camera shows the grid markers, for the program's frames to be checked against.
class GameSceneShots : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        h.backend.SetScreenSize(kWindow);
        Load(1);
        if (HasFatalFailure()) {
            return;
        }
        dir = fs::temp_directory_path() /
              ("battlestrip-gameshots-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(dir);
        }
    }

    // Plays the Game scene for `frames` frames with the script and returns the last frame.
    std::optional<Image> Shoot(const std::string& name, int frames, const std::string& script) {
        std::ofstream(dir / (name + ".txt")) << script;
        const fs::path png = dir / (name + ".png");
        last =
            RunOnADisplay("play --scene Game --window 1280x720 --frames " + std::to_string(frames) +
                              " --script " + Quote((dir / (name + ".txt")).string()) +
                              " --screenshot " + Quote(png.string()),
                          dir);
        if (last.exitCode != 0 && last.output.find("cannot render") != std::string::npos) {
            return std::nullopt;
        }
        EXPECT_EQ(last.exitCode, 0) << last.output;
        auto image = platform::ReadPng(png);
        EXPECT_TRUE(image.has_value()) << "no screenshot written:\n" << last.output;
        return image;
    }

    // Taps the melee tab and its first unit (the cheapest), then these markers, from frame 10.
    std::string PlacingScript(const std::vector<glm::vec2>& markers) {
        std::string s = "10 tap " + At(RectOf(Ui().tabButtons[0]->GetObject()).Center()) + "\n";
        s += "14 tap " + At(RectOf(Ui().unitButtons.at(0)->GetObject()).Center()) + "\n";
        int frame = 18;
        for (glm::vec2 m : markers) {
            s += std::to_string(frame) + " tap " + At(m) + "\n";
            frame += 4;
        }
        return s;
    }
    std::vector<glm::vec2> FrontMarkers() {
        std::vector<glm::vec2> out;
        for (int row = 0; row >= -3; --row) {
            out.push_back(MarkerPoint(6, row));
        }
        return out;
    }

    engine::Rect RectOf(const char* name) {
        engine::Object* o = World().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? GameSceneTest::RectOf(*o) : engine::Rect{};
    }
    using GameSceneTest::RectOf;

    fs::path dir;
    ProgramRun last;
};

#define SHOOT_OR_SKIP(var, name, frames, script)                                 \
    auto var = Shoot(name, frames, script);                                      \
    if (!var && !HasFailure()) {                                                 \
        GTEST_SKIP() << "no OpenGL available for screenshots:\n" << last.output; \
    }                                                                            \
    ASSERT_TRUE(var.has_value())

TEST_F(GameSceneShots, TheFormationScreenShowsItsUiWhereTheLayoutPutsIt) {
    SHOOT_OR_SKIP(image, "formation", 30, "# nothing pressed\n");
    ASSERT_EQ(image->width, kWindow.x);
    ASSERT_EQ(image->height, kWindow.y);

    // Gold: the coin and the gold digits in the dark box at the top left.
    const engine::Rect goldBox = RectOf("Gold Box");
    EXPECT_LT(goldBox.x, 100.f);
    EXPECT_GT(goldBox.y, 600.f);
    EXPECT_GT(CountIn(*image, goldBox, Gold), 800);
    EXPECT_GT(CountIn(*image, goldBox, PanelDark), goldBox.width * goldBox.height * 0.3f);
    // The level's white heading in its box at the top middle.
    const engine::Rect levelBox = RectOf("Level Box");
    EXPECT_GT(CountIn(*image, levelBox, White), 600);
    EXPECT_GT(CountIn(*image, levelBox, PanelDark), levelBox.width * levelBox.height * 0.3f);
    // The five tabs down the panel's left edge, each with its white caption (the locked ones
    // greyed, so only the first is asked for white).
    const auto& tabs = Ui().tabButtons;
    EXPECT_GT(CountIn(*image, RectOf(tabs[0]->GetObject()), White), 150);
    for (size_t t = 1; t < tabs.size(); ++t) {
        const engine::Rect r = RectOf(tabs[t]->GetObject());
        EXPECT_LT(r.y, RectOf(tabs[t - 1]->GetObject()).y) << t;
        EXPECT_GT(CountIn(*image, r, PanelDark) + CountIn(*image, r, White), r.width * r.height / 3)
            << t;
    }
    // The green battle button with its white caption at the bottom right.
    const engine::Rect battle = RectOf(Ui().battleButton->GetObject());
    EXPECT_GT(battle.x, 900.f);
    EXPECT_LT(battle.y, 150.f);
    EXPECT_GT(CountIn(*image, battle, ButtonGreen), battle.width * battle.height * 0.45f);
    EXPECT_GT(CountIn(*image, battle, White), 400);

    // The field left of the panel: no figure of either side before anything is placed.
    const engine::Rect field{0, 120, 780, 420};
    EXPECT_LT(CountIn(*image, field, PlayerBlue), 20);
    EXPECT_LT(CountIn(*image, field, OpponentRed), 20);
}

TEST_F(GameSceneShots, TappingMarkersPutsFiguresOnThem) {
    const std::vector<glm::vec2> markers = FrontMarkers();
    SHOOT_OR_SKIP(image, "placed", 60, PlacingScript(markers));

    // A player's figure stands on each tapped marker (drawn upward from its feet), and the
    // markers left free show none.
    for (glm::vec2 m : markers) {
        const engine::Rect above{m.x - 14, m.y - 4, 28, 40};
        EXPECT_GT(CountIn(*image, above, PlayerBlue), 25) << m.x << ", " << m.y;
    }
    for (glm::vec2 m : {MarkerPoint(-6, -4), MarkerPoint(0, 4)}) {
        EXPECT_LT(CountIn(*image, Around(m, 10), PlayerBlue), 5) << m.x << ", " << m.y;
    }
}

TEST_F(GameSceneShots, AfterBattleBothArmiesAreOnTheField) {
    std::string script = PlacingScript(FrontMarkers());
    const glm::vec2 battle = RectOf(Ui().battleButton->GetObject()).Center();
    script += "50 tap " + At(battle) + "\n";
    SHOOT_OR_SKIP(image, "battle", 300, script);

    // The formation UI is gone: no white caption left where the battle button was.
    const engine::Rect button = RectOf(Ui().battleButton->GetObject());
    EXPECT_LT(CountIn(*image, button, White), 20);
    // Both armies on the field between the tactic buttons and the right edge, the player's
    // coming from the left: its figures' pixels lie left of the opponent's on average.
    const engine::Rect field{130, 100, 1150, 480};
    const int blue = CountIn(*image, field, PlayerBlue);
    const int red = CountIn(*image, field, OpponentRed);
    EXPECT_GT(blue, 150);
    EXPECT_GT(red, 150);
    EXPECT_LT(MeanX(*image, field, PlayerBlue), MeanX(*image, field, OpponentRed));
}

// The grid's front edge over the grass: a 450 × 70 crop whose marker edges, with anti-aliasing
// (multisampling, or the edge-smoothing pass), blend into the ground instead of stepping between
// two colours. Off, it has fewer colours.
TEST_F(GameSceneShots, AntiAliasingBlendsTheGridsEdgesIntoTheGrass) {
    glm::vec2 front{1e9f, 1e9f};
    for (const auto& b : TheGrid().Buttons) {
        if (engine::Object* o = b.Get()) {
            const glm::vec2 p = ScreenPointOf(*o);
            front = {std::min(front.x, p.x), std::min(front.y, p.y)};
        }
    }
    const engine::Rect crop{front.x - 10.f, front.y - 35.f, 450.f, 70.f};
    auto colours = [&](const Image& image) {
        std::set<int> seen;
        CountIn(image, crop, [&](Pixel p) {
            seen.insert((p.r << 16) | (p.g << 8) | p.b);
            return false;
        });
        return seen.size();
    };
    // The same screen with the anti-aliasing stored (and the settings stored, so that the first
    // start does not write its defaults over it).
    auto shootWith = [&](int antiAliasing) {
        fs::remove_all(dir / "data");
        auto stored = engine::Preferences::Open(dir / "data");
        stored->SetInt("AGREED_START_POLICY", 1);
        stored->SetFloat("camMoveSpeed", 30.f);
        stored->SetFloat("ambientLight", 0.55f);
        stored->SetFloat("volume", 1.f);
        stored->SetInt("shadowDistance", 40);
        stored->SetInt("shadowCascades", 1);
        stored->SetInt("AntiAliasing", antiAliasing);
        stored.reset();
        return Shoot("aa-" + std::to_string(antiAliasing), 30, "# nothing pressed\n");
    };
    const auto off = shootWith(0);
    if (!off && !HasFailure()) {
        GTEST_SKIP() << "no OpenGL available for screenshots:\n" << last.output;
    }
    ASSERT_TRUE(off.has_value());
    const size_t withoutAa = colours(*off);
    for (int antiAliasing : {4, engine::kEdgeSmoothing}) {
        SCOPED_TRACE("anti-aliasing " + std::to_string(antiAliasing));
        const auto on = shootWith(antiAliasing);
        ASSERT_TRUE(on.has_value());
        if (last.output.find("no multisampled target") != std::string::npos &&
            last.output.find("no target for smoothing edges") != std::string::npos) {
            GTEST_SKIP() << "this GL offers no anti-aliasing:\n" << last.output;
        }
        const size_t withAa = colours(*on);
        EXPECT_GT(withAa, 9u);
        EXPECT_GT(withAa, withoutAa) << "on " << withAa << ", off " << withoutAa;
    }
}

}  // namespace
