/*
 * Checks the geometry that text layout returns and the decoding of UTF-8, with no window opened
 * and nothing drawn. Styled runs and a box go into LayoutText, and the tests read back glyph
 * rectangles, line count, size and colours. The rectangles have y pointing up, so a box's top edge
 * is y + height and later lines have smaller y. The layout tests share one font atlas, loaded once
 * for the suite, except the fallback test, which needs an atlas of its own to fail loading on.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/GlText.h"

using engine::Rect;
using engine::TextAlignment;
using engine::TextRun;
using platform::FontAtlas;
using platform::LayoutText;
using platform::TextBlock;

namespace {

TextRun Styled(std::string text, float size = 20.f, engine::Color color = engine::colors::kWhite) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    r.color = color;
    return r;
}

// The smallest rectangle round all glyph boxes. The extremes start inverted, so the first glyph
// replaces all four; a block without glyphs would give x0 = 1e9 and a negative width, so check the
// glyph count before calling.
Rect Bounds(const TextBlock& block) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& g : block.glyphs) {
        x0 = std::min(x0, g.rect.x);
        y0 = std::min(y0, g.rect.y);
        x1 = std::max(x1, g.rect.x + g.rect.width);
        y1 = std::max(y1, g.rect.y + g.rect.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class TextLayout : public ::testing::Test {
protected:
    // Runs once before the first test, when no fixture object exists yet, which is why the atlas
    // is a static pointer freed in TearDownTestSuite.
    static void SetUpTestSuite() {
        font = new FontAtlas();
        font->LoadDefault();
    }
    static void TearDownTestSuite() { delete font; }
    static FontAtlas* font;
};
FontAtlas* TextLayout::font = nullptr;

TEST_F(TextLayout, AlignmentPlacesTheTextInTheRect) {
    // Spans x 100 to 500 and y 100 to 300, so its centre is (300, 200).
    const Rect box{100, 100, 400, 200};
    // Distance-field glyph boxes carry a margin of a few pixels round each letter.
    const float margin = 8.f;
    const struct {
        TextAlignment alignment;
        int column;  // -1 left, 0 centre, 1 right
        int row;     // -1 bottom, 0 middle, 1 top
    } cases[] = {
        {TextAlignment::UpperLeft, -1, 1},   {TextAlignment::UpperCenter, 0, 1},
        {TextAlignment::UpperRight, 1, 1},   {TextAlignment::MiddleLeft, -1, 0},
        {TextAlignment::MiddleCenter, 0, 0}, {TextAlignment::MiddleRight, 1, 0},
        {TextAlignment::LowerLeft, -1, -1},  {TextAlignment::LowerCenter, 0, -1},
        {TextAlignment::LowerRight, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const TextBlock block = LayoutText(*font, {Styled("Battle")}, box, c.alignment, 1.f);
        ASSERT_EQ(block.glyphs.size(), 6u);
        const Rect b = Bounds(block);
        const glm::vec2 centre = b.Center();
        if (c.column < 0) {
            EXPECT_NEAR(b.x, box.x, margin);
        } else if (c.column > 0) {
            EXPECT_NEAR(b.x + b.width, box.x + box.width, margin);
        } else {
            // Tighter than the edge checks because the margins left and right of the word largely
            // cancel out. Vertically they need not: "Battle" has tall letters but none that reach
            // below the baseline.
            EXPECT_NEAR(centre.x, box.Center().x, 2.f);
        }
        if (c.row > 0) {
            EXPECT_NEAR(b.y + b.height, box.y + box.height, margin);
        } else if (c.row < 0) {
            EXPECT_NEAR(b.y, box.y, margin);
        } else {
            EXPECT_NEAR(centre.y, box.Center().y, margin);
        }
    }
}

TEST_F(TextLayout, LongTextWrapsAtSpacesInsideTheBox) {
    const Rect box{0, 0, 150, 400};
    const TextBlock wrapped =
        LayoutText(*font, {Styled("Place your units on the grid then press battle")}, box,
                   TextAlignment::UpperLeft, 1.f);
    EXPECT_GE(wrapped.lines, 3);
    for (const auto& g : wrapped.glyphs) {
        EXPECT_GE(g.rect.x, box.x - 6.f);
        EXPECT_LE(g.rect.x + g.rect.width, box.x + box.width + 6.f);
    }
    // The last argument turns wrapping off: the same text stays on one line and runs past the box,
    // to more than 300 pixels.
    const TextBlock single =
        LayoutText(*font, {Styled("Place your units on the grid then press battle")}, box,
                   TextAlignment::UpperLeft, 1.f, false);
    EXPECT_EQ(single.lines, 1);
    EXPECT_GT(single.size.x, box.width * 2.f);

    const TextBlock broken =
        LayoutText(*font, {Styled("Level\n7")}, {0, 0, 1000, 400}, TextAlignment::UpperLeft, 1.f);
    EXPECT_EQ(broken.lines, 2);
    // Compares the "7" with the "L": at size 20 the second line must sit more than 15 pixels
    // lower.
    EXPECT_LT(broken.glyphs.back().rect.y, broken.glyphs.front().rect.y - 15.f);
}

TEST_F(TextLayout, SizeScalesAndRunsKeepTheirColours) {
    const Rect box{0, 0, 2000, 400};
    const TextBlock small =
        LayoutText(*font, {Styled("Gold 300", 14.f)}, box, TextAlignment::MiddleLeft, 1.f);
    const TextBlock big =
        LayoutText(*font, {Styled("Gold 300", 14.f)}, box, TextAlignment::MiddleLeft, 2.f);
    // Both blocks ask for size 14, so only the scale argument can account for the doubled width.
    EXPECT_NEAR(big.size.x / small.size.x, 2.f, 0.05f);

    const TextBlock rich = LayoutText(
        *font,
        {Styled("Blue ", 20.f, engine::colors::kBlue), Styled("Red", 20.f, engine::colors::kRed)},
        box, TextAlignment::MiddleLeft, 1.f);
    ASSERT_EQ(rich.glyphs.size(), 7u);  // the space has no glyph
    // "Blue" fills glyphs 0 to 3 and "Red" 4 to 6, so 3 and 4 are the neighbours where the colour
    // changes.
    EXPECT_EQ(rich.glyphs[3].color, engine::colors::kBlue);
    EXPECT_EQ(rich.glyphs[4].color, engine::colors::kRed);
    EXPECT_GT(rich.glyphs[4].rect.x, rich.glyphs[3].rect.x);
}

TEST_F(TextLayout, MissingFontFilesFallBackToTheBuiltInFont) {
    FontAtlas fallback;
    // Load reports the failure, yet leaves the atlas able to lay out text.
    EXPECT_FALSE(fallback.Load("/nonexistent/a.ttf", "/nonexistent/b.ttf"));
    EXPECT_TRUE(fallback.UsingBuiltin());
    const TextBlock block =
        LayoutText(fallback, {Styled("OK 42")}, {0, 0, 300, 100}, TextAlignment::MiddleCenter, 1.f);
    EXPECT_EQ(block.glyphs.size(), 4u);
    EXPECT_GT(block.size.x, 20.f);
}

TEST(Utf8, DecodesEveryLengthAndReplacesBadBytes) {
    EXPECT_EQ(platform::DecodeUtf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
              std::u32string(U"a\u00e9\u20ac\U0001F600"));
    // 0xff can't occur in UTF-8; it becomes one U+FFFD and decoding goes on with the next byte.
    EXPECT_EQ(platform::DecodeUtf8("x\xff"
                                   "y"),
              std::u32string(U"x\uFFFDy"));
    // A three-byte sequence cut off after two: each stray byte gets its own U+FFFD.
    EXPECT_EQ(platform::DecodeUtf8("\xe2\x82"), std::u32string(U"\uFFFD\uFFFD"));
}

}  // namespace
