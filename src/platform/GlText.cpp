/*
 * Turns styled text into positioned quads over a cached atlas of glyph bitmaps. Loading picks the
 * font faces or the built-in font and must come before any glyph lookup or layout. Layout decodes
 * each run, fetches a glyph per character, which bakes and packs the missing ones, then breaks
 * lines, aligns them and emits quads. Atlas pixels, packing position and glyph cache change
 * together, and a flag tells the uploader when the pixels are new. Glyph measures stay in baked
 * pixels until layout scales them to the screen.
 */
#include "platform/GlText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"

namespace platform {

namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Growth doubles the height, so an atlas 1024 rows tall can become 2048, then 4096, and then
// refuses.
constexpr int kMaxAtlasHeight = 4096;
// The built-in font's cells are 12 of its units tall; this many pixels each.
constexpr int kBuiltinScale = 4;

}  // namespace

// The font info keeps pointers into data, so both live in one heap object that stays put while its
// owner pointer moves.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.f;
};

// The width and height are declared before the pixels in the class, so they already hold their
// defaults when this buffer is sized from them.
FontAtlas::FontAtlas() : _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0) {}
// Defined here because destroying the face pointers needs the complete Face type.
FontAtlas::~FontAtlas() = default;

void FontAtlas::LoadDefault() {
    const std::filesystem::path dir = kFontDir;
    if (!Load(dir / "DejaVuSans.ttf", dir / "DejaVuSans-Bold.ttf")) {
        engine::LogWarning(std::string("Fonts: DejaVu Sans not found in ") + kFontDir +
                           "; using the built-in font");
    }
}

// Starts from an empty atlas, so glyph references handed out earlier die here. The atlas keeps any
// height it has grown to. One unreadable face is enough to drop both, so regular and bold never
// mix with the built-in font.
bool FontAtlas::Load(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    _glyphs.clear();
    std::fill(_pixels.begin(), _pixels.end(), 0);
    _shelf = {1, 1};
    _shelfHeight = 0;
    _changed = true;
    const std::filesystem::path* paths[2] = {&regular, &bold};
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<Face>();
        std::ifstream in(*paths[i], std::ios::binary);
        face->data.assign(std::istreambuf_iterator<char>(in), {});
        if (face->data.empty() ||
            !stbtt_InitFont(&face->info, face->data.data(),
                            stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            LoadBuiltin();
            return false;
        }
        face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeSize);
        _faces[i] = std::move(face);
    }
    int ascent = 0, descent = 0, gap = 0;
    // Line metrics come from the regular face alone, so bold runs share its baseline and line
    // height.
    stbtt_GetFontVMetrics(&_faces[0]->info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * _faces[0]->scale;
    _descent = static_cast<float>(descent) * _faces[0]->scale;
    _lineGap = static_cast<float>(gap) * _faces[0]->scale;
    _builtin = false;
    return true;
}

void FontAtlas::LoadBuiltin() {
    _faces[0].reset();
    _faces[1].reset();
    _builtin = true;
    const float s = static_cast<float>(kBuiltinScale);
    // With 4 pixels per unit this gives 32 above and 16 below the baseline, together the 48 pixel
    // height of a built-in cell.
    _ascent = 8.f * s;
    _descent = -4.f * s;
    _lineGap = 0.f;
}

bool FontAtlas::TakeChanged() {
    // Reading the flag also clears it, so a caller that gets true has to upload the pixels then.
    return std::exchange(_changed, false);
}

// Packs bitmaps left to right in rows, with one pixel of margin between neighbours so that
// filtering does not blend them. On success it gives the top-left pixel in at; on failure at is
// untouched.
bool FontAtlas::Place(int w, int h, glm::ivec2& at) {
    if (w + 2 > _width) {
        return false;
    }
    if (_shelf.x + w + 1 > _width) {
        // The row is full: the next starts below its tallest bitmap. In a 1024 wide atlas, a
        // bitmap 30 wide at x 1000 would need 1031, so it moves down.
        _shelf = {1, _shelf.y + _shelfHeight + 1};
        _shelfHeight = 0;
    }
    while (_shelf.y + h + 1 > _height) {
        if (_height * 2 > kMaxAtlasHeight) {
            return false;
        }
        _height *= 2;
        // The width never changes, so adding rows at the end leaves the stored pixels where they
        // were.
        _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
        // Every uv was a fraction of the old height.
        for (auto& [key, g] : _glyphs) {
            g.uv0.y *= 0.5f;
            g.uv1.y *= 0.5f;
        }
    }
    at = _shelf;
    _shelf.x += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

// Bakes a glyph on its first request and answers from the cache afterwards. The map's nodes do not
// move when it grows, so the reference holds until the next load. A glyph that finds no room is
// cached too, with size zero: it still advances the pen but draws nothing.
const FontAtlas::Glyph& FontAtlas::Get(char32_t codepoint, bool bold) {
    if (_builtin) {
        // The built-in font has one weight, so both styles share a cache entry.
        bold = false;
    }
    // The lowest bit holds the weight: 'A' is 65, so its keys are 130 for regular and 131 for
    // bold.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 1) | (bold ? 1u : 0u);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        return it->second;
    }
    Glyph glyph;
    std::vector<uint8_t> bitmap;
    int w = 0;
    int h = 0;
    if (_builtin) {
        char text[2] = {static_cast<char>(codepoint >= 32 && codepoint < 127 ? codepoint : '?'), 0};
        const int s = kBuiltinScale;
        glyph.advance = static_cast<float>(stb_easy_font_width(text) * s);
        w = (stb_easy_font_width(text) + 1) * s;
        h = 12 * s;
        bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        // Must match the 16 bytes per vertex that stb_easy_font writes: three floats and four
        // colour bytes.
        struct Vertex {
            float x, y, z;
            unsigned char c[4];
        };
        Vertex quads[4 * 64];
        const int count = stb_easy_font_print(0.f, 0.f, text, nullptr, quads, sizeof quads);
        for (int q = 0; q < count; ++q) {
            // Each quad is an axis-aligned box, so corners 0 and 2 are enough to fill it. Values
            // are 255 inside and 0 outside, which gives the hard edges.
            const Vertex* v = &quads[q * 4];
            const int x0 = static_cast<int>(v[0].x * static_cast<float>(s));
            const int y0 = static_cast<int>(v[0].y * static_cast<float>(s));
            const int x1 = static_cast<int>(v[2].x * static_cast<float>(s));
            const int y1 = static_cast<int>(v[2].y * static_cast<float>(s));
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
                for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                    bitmap[static_cast<size_t>(y * w + x)] = 255;
                }
            }
        }
        glyph.offset = {0.f, -4.f * static_cast<float>(s)};
    } else {
        Face& face = *_faces[bold ? 1 : 0];
        int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
        if (index == 0 && codepoint != U'?') {
            // Glyph index 0 means the font lacks the character, so the replacement character is
            // shown instead.
            index = stbtt_FindGlyphIndex(&face.info, 0xFFFD);
        }
        glyph.index = index;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * face.scale;
        int xoff = 0;
        int yoff = 0;
        // The outline sits at 128 and the value falls by 128 / 5 = 25.6 per baked pixel going
        // outward, reaching 0 at the spread. The same spread pads the bitmap, so the field is not
        // cut off.
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&face.info, face.scale, index, kSpread, 128,
                              128.f / static_cast<float>(kSpread), &w, &h, &xoff, &yoff);
        if (sdf) {
            bitmap.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
            stbtt_FreeSDF(sdf, nullptr);
            // stb gives the top-left, y down; the layout works from the lower-left, y up.
            glyph.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
        } else {
            // Nothing to draw, as for a space; the advance set above still counts.
            w = h = 0;
        }
    }
    glm::ivec2 at{0};
    if (w > 0 && h > 0 && Place(w, h, at)) {
        // Rows go in top first, so uv y grows downward through the bitmap.
        for (int y = 0; y < h; ++y) {
            std::memcpy(&_pixels[static_cast<size_t>((at.y + y) * _width + at.x)],
                        &bitmap[static_cast<size_t>(y * w)], static_cast<size_t>(w));
        }
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        // Read after placing, which may have grown the atlas. The new glyph is not in the cache
        // yet, so that growth has not halved its uvs.
        const glm::vec2 atlas{static_cast<float>(_width), static_cast<float>(_height)};
        glyph.uv0 = glm::vec2(at) / atlas;
        glyph.uv1 = glm::vec2(at + glm::ivec2(w, h)) / atlas;
        _changed = true;
    }
    return _glyphs.emplace(key, glyph).first->second;
}

// Both glyphs must come from the face that bold selects, since their indices mean nothing in the
// other one.
float FontAtlas::Kerning(const Glyph& a, const Glyph& b, bool bold) const {
    if (_builtin) {
        return 0.f;
    }
    const Face& face = *_faces[bold ? 1 : 0];
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, a.index, b.index)) * face.scale;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A stray continuation byte, or a sequence running past the end, costs one replacement
        // character and one byte, so decoding resumes at the very next byte.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte, then each following byte adds six. E2 82 AC
        // gives 2, then 0x82, then 0x20AC, the euro sign.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Item {
    char32_t cp;
    // Points into the font's cache, so uvs rescaled by a later growth of the atlas are seen when
    // the quads are made.
    const FontAtlas::Glyph* glyph;
    size_t run;
    float scale;  // screen pixels per baked pixel
};

}  // namespace

TextBlock LayoutText(FontAtlas& font, const std::vector<engine::TextRun>& runs,
                     const engine::Rect& box, engine::TextAlignment alignment, float pixelsPerUnit,
                     bool wrap) {
    using engine::TextAlignment;
    std::vector<Item> items;
    for (size_t r = 0; r < runs.size(); ++r) {
        // A size of 20 units at 2 pixels per unit is 40 pixels, the bake size, so the scale is 1.
        const float scale = runs[r].size * pixelsPerUnit / FontAtlas::kBakeSize;
        for (char32_t cp : DecodeUtf8(runs[r].text)) {
            if (cp == U'\r') {
                continue;
            }
            // A line break borrows the space glyph so that every item has a valid pointer.
            items.push_back({cp, &font.Get(cp == U'\n' ? U' ' : cp, runs[r].bold), r, scale});
        }
    }

    // Break into lines: [begin, end) of items, with each line's width and tallest run.
    struct Line {
        size_t begin, end;
        float width = 0.f;
        float scale = 0.f;
    };
    std::vector<Line> lines;
    // Kerning applies between neighbours of the same run, never across a style change or into a
    // line break.
    const auto advanceOf = [&](size_t i) {
        float a = items[i].glyph->advance;
        if (i + 1 < items.size() && items[i + 1].run == items[i].run && items[i + 1].cp != U'\n') {
            a += font.Kerning(*items[i].glyph, *items[i + 1].glyph, runs[items[i].run].bold);
        }
        return a * items[i].scale;
    };
    size_t start = 0;
    // Running while start equals the item count gives empty text one line, and text ending in a
    // line break a last empty one.
    while (start <= items.size()) {
        Line line{start, start};
        float x = 0.f;
        size_t lastSpace = SIZE_MAX;
        size_t i = start;
        bool forced = false;
        for (; i < items.size(); ++i) {
            if (items[i].cp == U'\n') {
                forced = true;
                break;
            }
            const float a = advanceOf(i);
            // Spaces may hang over the edge, and half a pixel of slack absorbs rounding: with a
            // width of 100, a glyph ending at 102 wraps. Requiring i > start puts at least one
            // item on a line, so a very narrow box cannot loop forever.
            if (wrap && items[i].cp != U' ' && x + a > box.width + 0.5f && i > start) {
                break;
            }
            if (items[i].cp == U' ') {
                lastSpace = i;
            }
            x += a;
        }
        size_t end = i;
        size_t next = i;
        if (forced) {
            next = i + 1;
        } else if (i < items.size()) {
            // Wrapped: go back to the last space when there is one on this line.
            if (lastSpace != SIZE_MAX) {
                // The space itself belongs to neither line. If "one two" overflows at 'w', this
                // line ends at 3 and the next starts at 4.
                end = lastSpace;
                next = lastSpace + 1;
            }
        } else {
            // One past the count, which ends the outer loop.
            next = items.size() + 1;
        }
        line.end = end;
        // Trailing spaces do not count toward the width used for alignment.
        size_t visibleEnd = end;
        while (visibleEnd > line.begin && items[visibleEnd - 1].cp == U' ') {
            --visibleEnd;
        }
        for (size_t k = line.begin; k < visibleEnd; ++k) {
            line.width += advanceOf(k);
        }
        for (size_t k = line.begin; k < end; ++k) {
            line.scale = std::max(line.scale, items[k].scale);
        }
        if (line.scale == 0.f) {
            // An empty line is as tall as the text around it.
            const float size =
                runs.empty()
                    ? 14.f
                    : runs[std::min(items.empty()
                                        ? runs.size() - 1
                                        : items[std::min(line.begin, items.size() - 1)].run,
                                    runs.size() - 1)]
                          .size;
            line.scale = size * pixelsPerUnit / FontAtlas::kBakeSize;
        }
        lines.push_back(line);
        start = next;
    }

    TextBlock block;
    block.lines = static_cast<int>(lines.size());
    float total = 0.f;
    for (const Line& l : lines) {
        total += font.LineHeight() * l.scale;
        block.size.x = std::max(block.size.x, l.width);
    }
    block.size.y = total;

    const bool top = alignment == TextAlignment::UpperLeft ||
                     alignment == TextAlignment::UpperCenter ||
                     alignment == TextAlignment::UpperRight;
    const bool bottom = alignment == TextAlignment::LowerLeft ||
                        alignment == TextAlignment::LowerCenter ||
                        alignment == TextAlignment::LowerRight;
    const bool left = alignment == TextAlignment::UpperLeft ||
                      alignment == TextAlignment::MiddleLeft ||
                      alignment == TextAlignment::LowerLeft;
    const bool right = alignment == TextAlignment::UpperRight ||
                       alignment == TextAlignment::MiddleRight ||
                       alignment == TextAlignment::LowerRight;
    // The top of the first line, with y growing upward. For a box from 0 to 100 and 40 of text,
    // this is 100 for upper, 40 for lower and 70 for middle.
    float y = top      ? box.y + box.height
              : bottom ? box.y + total
                       : box.y + box.height * 0.5f + total * 0.5f;
    for (const Line& l : lines) {
        const float baseline = y - font.Ascent() * l.scale;
        float x = left    ? box.x
                  : right ? box.x + box.width - l.width
                          : box.x + (box.width - l.width) * 0.5f;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            const FontAtlas::Glyph& g = *it.glyph;
            // The built-in space has a blank bitmap with a real size, so it is skipped by
            // character; the pen still advances below.
            if (g.size.x > 0.f && it.cp != U' ') {
                const engine::TextRun& run = runs[it.run];
                PlacedGlyph p;
                p.rect = {x + g.offset.x * it.scale, baseline + g.offset.y * it.scale,
                          g.size.x * it.scale, g.size.y * it.scale};
                p.uv0 = g.uv0;
                p.uv1 = g.uv1;
                p.color = run.color;
                p.italic = run.italic ? p.rect.height * 0.2f : 0.f;
                p.pixelSize = run.size * pixelsPerUnit;
                p.bold = run.bold;
                block.glyphs.push_back(p);
            }
            x += advanceOf(k);
        }
        y -= font.LineHeight() * l.scale;
    }
    return block;
}

}  // namespace platform
