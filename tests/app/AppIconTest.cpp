// The game's icon: every size is the same antialiased picture on a transparent background, with the
// player's blue figure left of the opponent's red one, and the scalable SVG draws what the PNGs
// show (checked against an independent SVG renderer where one is installed).

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/AppIcon.h"
#include "platform/Screenshot.h"

namespace {

namespace fs = std::filesystem;

// Draws icons in memory and judges them in two ways: by counting and locating clearly blue and red
// pixels, and by averaging the difference between two pictures. At reads every icon pixel into
// this struct, whose signed ints let channels be subtracted and multiplied by alpha without
// wrapping. The averaging serves twice, against a reduced large icon and against the SVG as drawn
// by an external program.
struct Rgba {
    int r, g, b, a;
};

Rgba At(const content::IconPixels& icon, int x, int y) {
    // Pixels lie row by row, four values each: (3, 2) in a 16-pixel icon starts at (2 * 16 + 3) *
    // 4 = 140. Both coordinates must lie inside the icon.
    const size_t i = (static_cast<size_t>(y) * icon.size + x) * 4;
    return {icon.rgba[i], icon.rgba[i + 1], icon.rgba[i + 2], icon.rgba[i + 3]};
}

bool Blue(Rgba p) {
    // The alpha limit leaves out faint edge pixels. Green is not tested, so lighter blues count
    // too; no pixel can pass both this and Red.
    return p.a > 200 && p.b > 150 && p.b > p.r + 80;
}
bool Red(Rgba p) {
    return p.a > 200 && p.r > 150 && p.r > p.b + 80 && p.r > p.g + 80;
}

TEST(AppIconTest, EverySizeShowsBothFiguresOnAnOpaqueTileWithClearCorners) {
    for (int size : {16, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const content::IconPixels icon = content::DrawAppIcon(size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
        EXPECT_EQ(At(icon, 0, 0).a, 0);
        EXPECT_EQ(At(icon, size - 1, size - 1).a, 0);
        EXPECT_EQ(At(icon, size / 2, size / 2).a, 255);
        // Antialiased: some edge pixels are partly covered.
        int partial = 0, blue = 0, red = 0;
        double blueX = 0, redX = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Rgba p = At(icon, x, y);
                partial += p.a > 0 && p.a < 255;
                if (Blue(p)) {
                    ++blue;
                    blueX += x;
                }
                if (Red(p)) {
                    ++red;
                    redX += x;
                }
            }
        }
        // The limits grow with the icon: at 16 pixels more than 8 partial and more than 1 of each
        // colour, at 256 more than 128 and 327.
        EXPECT_GT(partial, size / 2);
        // These two assertions end the test on failure, because the averages below divide by the
        // counts.
        ASSERT_GT(blue, size * size / 200);
        ASSERT_GT(red, size * size / 200);
        EXPECT_LT(blueX / blue, size * 0.5);
        EXPECT_GT(redX / red, size * 0.5);
    }
}

// Mean difference per channel, on a 0-255 scale, with colour weighted by coverage.
double MeanDifference(const content::IconPixels& a, const platform::Image& b) {
    // The loops follow the size of `a`, so `b` must be at least as wide and as high.
    double sum = 0;
    for (int y = 0; y < a.size; ++y) {
        for (int x = 0; x < a.size; ++x) {
            const Rgba p = At(a, x, y);
            const size_t i = (static_cast<size_t>(y) * b.width + x) * 4;
            const int q[4] = {b.rgba[i], b.rgba[i + 1], b.rgba[i + 2], b.rgba[i + 3]};
            // Weighting by alpha makes the colour of a clear pixel irrelevant. Red 200 against
            // 190, both at alpha 128, adds 1280 / 255, about 5.
            sum += std::abs(p.r * p.a - q[0] * q[3]) / 255.0 +
                   std::abs(p.g * p.a - q[1] * q[3]) / 255.0 +
                   std::abs(p.b * p.a - q[2] * q[3]) / 255.0 + std::abs(p.a - q[3]);
        }
    }
    return sum / (4.0 * a.size * a.size);
}

TEST(AppIconTest, SmallSizesAreTheLargeDrawingScaledDown) {
    const content::IconPixels large = content::DrawAppIcon(256);
    const content::IconPixels small = content::DrawAppIcon(64);
    // The 256 px icon averaged over 4 × 4 blocks, premultiplied.
    platform::Image reduced{64, 64, std::vector<uint8_t>(64 * 64 * 4)};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double c[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    const Rgba p = At(large, x * 4 + dx, y * 4 + dy);
                    c[0] += p.r * p.a;
                    c[1] += p.g * p.a;
                    c[2] += p.b * p.a;
                    c[3] += p.a;
                }
            }
            const size_t i = (static_cast<size_t>(y) * 64 + x) * 4;
            // Dividing by the summed alpha undoes the weighting. Eight opaque pixels of red 200
            // and eight clear ones give 408000 / 2040 = 200, with alpha 2040 / 16 = 127.5 rounded
            // to 128. A wholly clear block has no colour to recover and gets 0.
            for (int k = 0; k < 3; ++k) {
                reduced.rgba[i + k] = c[3] > 0 ? static_cast<uint8_t>(std::lround(c[k] / c[3])) : 0;
            }
            reduced.rgba[i + 3] = static_cast<uint8_t>(std::lround(c[3] / 16));
        }
    }
    EXPECT_LT(MeanDifference(small, reduced), 1.5);
}

TEST(AppIconTest, TheSvgDrawsWhatThePngsShow) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "rsvg-convert is not installed";
    }
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("battlestrip_icon_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the SVG is fully written before
    // the renderer opens it.
    std::ofstream(dir / "icon.svg") << content::AppIconSvg();
    const std::string command = "rsvg-convert -w 128 -h 128 -o '" + (dir / "icon.png").string() +
                                "' '" + (dir / "icon.svg").string() + "'";
    const int status = std::system(command.c_str());
    // The value from system is a wait status, so the exit code is read only after a normal exit is
    // confirmed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const auto rendered = platform::ReadPng(dir / "icon.png");
    // Removed before the picture is checked, so a failed assertion below leaves no files behind.
    fs::remove_all(dir);
    ASSERT_TRUE(rendered.has_value());
    // MeanDifference relies on these dimensions for its indexing, so a mismatch must stop the test
    // here.
    ASSERT_EQ(rendered->width, 128);
    ASSERT_EQ(rendered->height, 128);
    EXPECT_LT(MeanDifference(content::DrawAppIcon(128), *rendered), 1.0);
}

}  // namespace
