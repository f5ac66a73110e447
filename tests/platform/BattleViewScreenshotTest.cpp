// End-to-end, on the real program's frames: a front-row figure in the battle stands at least
// 60 px tall at 1280 × 720 with a health bar's dark plate at least 6 px tall above it that stands
// out from the ground, at 4:3 the formation view shows the grid's corner markers clear of the
// unit panel, and at level 10 a third army shows in a colour of its own beside the two sides'.
// Skips when no GL can be had at all.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "GameSceneFixture.h"
#include "ProgramRunner.h"
#include "campaign/UnitsSelectUI.h"
#include "engine/core/Preferences.h"
#include "platform/Screenshot.h"

namespace fs = std::filesystem;
using platform::Image;
using testsupport::Pixel;

namespace {

bool PlayerBlue(Pixel p) {
    return p.b > 110 && p.b > p.r + 50 && p.b > p.g + 25;
}
// The bar's plate: a very dark shade of the side's colour.
bool BarPlate(Pixel p) {
    return p.r < 50 && p.g < 70 && p.b < 120 && p.b >= p.r;
}
// The marker squares: pale over the grass and the pavement.
bool MarkerPale(Pixel p) {
    return p.r > 150 && p.g > 175 && p.b > 120;
}

double Luminance(Pixel p) {
    auto lin = [](int c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p.r) + 0.7152 * lin(p.g) + 0.0722 * lin(p.b);
}

std::string At(glm::vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

class BattleViewShots : public testsupport::GameSceneTest {
protected:
    void Open(glm::ivec2 window, int level = 1) {
        size = window;
        h.backend.SetScreenSize(window);
        Load(level);
        dir = fs::temp_directory_path() /
              ("battlestrip-battleview-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A failing run keeps its frames for a look.
        if (!dir.empty() && !HasFailure()) {
            fs::remove_all(dir);
        }
        GameSceneTest::TearDown();
    }
    std::optional<Image> Shoot(int frames, const std::string& script,
                               const std::string& more = "") {
        std::ofstream(dir / "script.txt") << script;
        const fs::path png = dir / "shot.png";
        last = testsupport::RunOnADisplay(
            "play --scene Game --window " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                " --frames " + std::to_string(frames) + " --script " +
                testsupport::Quote((dir / "script.txt").string()) + " --screenshot " +
                testsupport::Quote(png.string()) + more,
            dir);
        if (last.exitCode != 0 && last.output.find("cannot render") != std::string::npos) {
            return std::nullopt;
        }
        EXPECT_EQ(last.exitCode, 0) << last.output;
        auto image = platform::ReadPng(png);
        EXPECT_TRUE(image.has_value()) << last.output;
        return image;
    }

    // The settings stored as after a first start (so that the program does not write its defaults
    // over the choice), without multisampling, at this level.
    void StoreSettings(int level) {
        auto stored = engine::Preferences::Open(dir / "data");
        stored->SetInt("AGREED_START_POLICY", 1);
        stored->SetFloat("camMoveSpeed", 30.f);
        stored->SetFloat("ambientLight", 0.55f);
        stored->SetFloat("volume", 1.f);
        stored->SetInt("shadowDistance", 40);
        stored->SetInt("shadowCascades", 1);
        stored->SetInt("AntiAliasing", 0);
        stored->SetInt("LEVEL", level);
    }
    // The run's log file, where the battle names the armies its draw sent.
    std::string RunLog() const {
        std::ifstream in(dir / "data" / "logs" / "battlestrip.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    glm::ivec2 size{1280, 720};
    fs::path dir;
    testsupport::ProgramRun last;
};

#define SHOOT_OR_SKIP(var, frames, ...)                                          \
    auto var = Shoot(frames, __VA_ARGS__);                                       \
    if (!var && !HasFailure()) {                                                 \
        GTEST_SKIP() << "no OpenGL available for screenshots:\n" << last.output; \
    }                                                                            \
    ASSERT_TRUE(var.has_value())

TEST_F(BattleViewShots, AFrontRowFigureStandsSixtyPixelsTallUnderAReadableHealthBar) {
    Open({1280, 720});
    // One swordsman on the front middle marker, then BATTLE; the frame is taken once the camera
    // has moved in and the unit runs (its bar shows from then on).
    std::string script = "10 tap " + At(MarkerPoint(6, 0)) + "\n";
    script += "20 tap " + At(CenterOf(Ui().battleButton->GetObject())) + "\n";
    // Sizes are counted in whole pixels of the plate's colour: drawn without multisampling, whose
    // blended edges would fall outside the colour tests.
    StoreSettings(1);
    SHOOT_OR_SKIP(image, 100, script);

    // The figure: the longest stretch of rows holding its blue, gaps of a few rows (thin limbs)
    // bridged; the bar floats clear above the head, so it is a stretch of its own. Screen rows
    // count upwards, so the head is the stretch's last row.
    int tallest = 0;
    int figureTop = 0;
    int runStart = -1;
    int lastRow = -100;
    std::vector<int> rowX(static_cast<size_t>(image->height), -1);
    for (int y = 120; y < image->height; ++y) {
        for (int x = 140; x < 1080; ++x) {
            const glm::u8vec4 c = image->PixelAt({x, y});
            if (PlayerBlue({c.r, c.g, c.b})) {
                rowX[static_cast<size_t>(y)] = x;
                break;
            }
        }
        if (rowX[static_cast<size_t>(y)] < 0) {
            continue;
        }
        if (y - lastRow > 5) {
            runStart = y;
        }
        lastRow = y;
        if (y - runStart + 1 > tallest) {
            tallest = y - runStart + 1;
            figureTop = y;
        }
    }
    const int figureX = tallest > 0 ? rowX[static_cast<size_t>(figureTop)] : 0;
    EXPECT_GE(tallest, 60) << "the figure is " << tallest << " px tall";

    // The bar: the dark plate's rows just above the head, and the fill inside it.
    int plateTop = -1, plateBottom = -1;
    for (int y = std::max(0, figureTop - 20); y < std::min(image->height, figureTop + 40); ++y) {
        for (int x = figureX - 25; x <= figureX + 25; ++x) {
            const glm::u8vec4 c = image->PixelAt({std::clamp(x, 0, image->width - 1), y});
            if (BarPlate({c.r, c.g, c.b})) {
                plateTop = plateTop < 0 ? y : plateTop;
                plateBottom = y;
                break;
            }
        }
    }
    ASSERT_GE(plateTop, 0) << "no health bar plate above the figure at x " << figureX;
    const int plateHeight = plateBottom - plateTop + 1;
    EXPECT_GE(plateHeight, 6) << "plate rows " << plateTop << ".." << plateBottom;
    // Contrast of the plate against the ground beside the bar.
    const glm::u8vec4 plate = image->PixelAt({figureX, (plateTop + plateBottom) / 2});
    double ground = 0;
    int n = 0;
    for (int dx : {-60, -50, 50, 60}) {
        const glm::u8vec4 g =
            image->PixelAt({std::clamp(figureX + dx, 0, image->width - 1), plateTop});
        ground += Luminance({g.r, g.g, g.b});
        ++n;
    }
    ground /= n;
    double darkest = 1.0;
    for (int y = plateTop; y <= plateBottom; ++y) {
        for (int x = figureX - 25; x <= figureX + 25; ++x) {
            const glm::u8vec4 c = image->PixelAt({std::clamp(x, 0, image->width - 1), y});
            if (BarPlate({c.r, c.g, c.b})) {
                darkest = std::min(darkest, Luminance({c.r, c.g, c.b}));
            }
        }
    }
    (void)plate;
    const double contrast = (ground + 0.05) / (darkest + 0.05);
    EXPECT_GE(contrast, 3.0) << "plate " << darkest << " ground " << ground;
}

TEST_F(BattleViewShots, AtFourByThreeTheGridsCornersShowClearOfTheUnitPanel) {
    Open({1024, 768});
    SHOOT_OR_SKIP(image, 60, "# nothing pressed\n");
    const engine::Rect panel = RectOf(Ui().unitsSelect->GetObject());
    // The near corners are checked in the frame (the far row is a thin, fogged line there); every
    // marker's place is checked against the panel.
    for (const auto& ref : TheGrid().Buttons) {
        EXPECT_LT(ScreenPointOf(*ref.Get()).x, panel.x);
    }
    for (auto [column, row] : {std::pair{-7, -7}, {6, -7}}) {
        const glm::vec2 p = MarkerPoint(column, row);
        SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
        EXPECT_LT(p.x + 12.f, panel.x);
        EXPECT_GT(p.x, 8.f);
        // Screen pixels, as the marker's point (CountIn reads from the bottom-left).
        const engine::Rect around{p.x - 10.f, p.y - 8.f, 20.f, 16.f};
        EXPECT_GT(testsupport::CountIn(*image, around, MarkerPale), 5)
            << "the marker is not seen at " << p.x << ", " << p.y;
    }
}

// Level 10, where a third army may join the battle on the draw at BATTLE: the run's seed is
// chosen (the first of a few for which the run's log says a third army came), and the view is
// panned over the middle of the field and zoomed out, where the third army stands. The frame must
// hold the three sides' figures in three colours far apart: the player's blue, the opponent's own
// and the third army's dark grey.
TEST_F(BattleViewShots, AtLevelTenTheThreeArmiesWearThreeDistinctColours) {
    Open({1280, 720}, 10);
    std::string script;
    // Six swordsmen on the front column.
    for (int row = -3; row <= 2; ++row) {
        script += std::to_string(10 + 2 * (row + 3)) + " tap " + At(MarkerPoint(6, row)) + "\n";
    }
    script += "26 tap " + At(CenterOf(Ui().battleButton->GetObject())) + "\n";
    // The camera has moved in by frame 75: half a second's pan towards the third army, then six
    // notches of zoom out, so the three sides stand in one view.
    script += "80 keydown Right\n110 keyup Right\n";
    for (int f = 106; f < 112; ++f) {
        script += std::to_string(f) + " scroll -1\n";
    }
    // The first seeds whose draw brings a third army and brings none, found by short runs that
    // stop just after BATTLE (the draw is made there); then the same battle with each, in full.
    int seed = 0, seedWithout = 0;
    for (int tried = 1; tried <= 12 && (!seed || !seedWithout); ++tried) {
        fs::remove_all(dir / "data");
        StoreSettings(10);
        SHOOT_OR_SKIP(probe, 28, script, " --seed " + std::to_string(tried));
        const std::string log = RunLog();
        ASSERT_NE(log.find("Battle at level 10:"), std::string::npos)
            << "the battle did not start:\n"
            << last.output << log;
        int& keep = log.find("third army 0") == std::string::npos ? seed : seedWithout;
        keep = keep ? keep : tried;
    }
    ASSERT_TRUE(seed && seedWithout) << "twelve draws gave the same third army each time";
    const auto full = [&](int s) {
        fs::remove_all(dir / "data");
        StoreSettings(10);
        return Shoot(170, script, " --seed " + std::to_string(s));
    };
    const std::optional<Image> withThird = full(seed);
    ASSERT_TRUE(withThird);
    ASSERT_EQ(RunLog().find("third army 0"), std::string::npos) << "the full run drew otherwise";
    const std::optional<Image> without = full(seedWithout);
    ASSERT_TRUE(without);
    ASSERT_NE(RunLog().find("third army 0"), std::string::npos) << "the full run drew otherwise";
    SCOPED_TRACE("seed " + std::to_string(seed));

    // The field below the mode buttons and right of the tactic buttons: each side's pixels by
    // its colour family, and the family's mean colour.
    struct Side {
        const char* name;
        std::function<bool(Pixel)> is;
        int least;  // pixels: a few figures' worth (the third army comes two to four strong)
        int count = 0;
        glm::dvec3 sum{0.0};
        glm::dvec3 Mean() const { return count ? sum / static_cast<double>(count) : sum; }
    };
    std::array<Side, 3> sides = {
        Side{"player", PlayerBlue, 300},
        Side{"opponent",
             [](Pixel p) { return p.r > 150 && p.g > 110 && p.b < 90 && p.r - p.b > 90; }, 300},
        Side{"third army",
             [](Pixel p) {
                 const int hi = std::max({p.r, p.g, p.b});
                 return hi < 90 && hi - std::min({p.r, p.g, p.b}) < 16;
             },
             120},
    };
    const auto count = [&sides](const Image& image) {
        for (Side& side : sides) {
            side.count = 0;
            side.sum = glm::dvec3(0.0);
        }
        for (int y = 190; y < 480; ++y) {
            for (int x = 140; x < image.width; ++x) {
                const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
                const Pixel p{image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
                for (Side& side : sides) {
                    if (side.is(p)) {
                        ++side.count;
                        side.sum += glm::dvec3(p.r, p.g, p.b);
                        break;
                    }
                }
            }
        }
    };
    // Without a third army its grey is all but absent (a few shadow pixels), so the count below
    // is the third army's figures and not the ground.
    count(*without);
    EXPECT_LT(sides[2].count, sides[2].least / 3) << "grey pixels with no third army";
    count(*withThird);
    for (const Side& side : sides) {
        const glm::dvec3 m = side.Mean();
        EXPECT_GE(side.count, side.least)
            << side.name << ": " << side.count << " px, mean " << m.r << "," << m.g << "," << m.b;
    }
    for (size_t a = 0; a < sides.size(); ++a) {
        for (size_t b = a + 1; b < sides.size(); ++b) {
            EXPECT_GT(glm::distance(sides[a].Mean(), sides[b].Mean()), 80.0)
                << sides[a].name << " and " << sides[b].name;
        }
    }
}

}  // namespace
