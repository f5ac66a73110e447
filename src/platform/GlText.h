#pragma once
// Text for the UI: DejaVu Sans (regular and bold) baked glyph by glyph, on first use, into one
// single-channel atlas of signed distances, so one bake draws sharp at every size; and the layout
// of styled runs (engine::TextRun) into glyph quads inside a rect, wrapped at spaces, aligned as
// the label asks. CPU only: the renderer uploads the atlas when it changed.
//
// Without the font files it falls back to a small built-in bitmap font (hard edges, ASCII only)
// and says so once in the log.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Geometry.h"
#include "engine/render/RenderColor.h"
#include "engine/ui/UiGraphics.h"

namespace platform {

class FontAtlas {
public:
    // Glyphs are baked with an em of this many pixels.
    static constexpr float kBakeSize = 40.f;
    // Distance field reach in baked pixels on each side of an outline.
    static constexpr int kSpread = 5;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The DejaVu files under the system font folder, or the built-in font.
    void LoadDefault();
    // False (and the built-in font) when either file cannot be read as a font.
    bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold);
    bool UsingBuiltin() const { return _builtin; }

    struct Glyph {
        glm::vec2 offset{0.f};  // bitmap's lower-left from the pen on the baseline, baked pixels
        glm::vec2 size{0.f};    // bitmap size, baked pixels
        glm::vec2 uv0{0.f}, uv1{0.f};
        float advance = 0.f;
        int index = 0;  // in the font, for kerning
    };
    const Glyph& Get(char32_t codepoint, bool bold);
    float Kerning(const Glyph& a, const Glyph& b, bool bold) const;
    // Baked pixels above and below the baseline, and between lines.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // The atlas changed since the last call.
    bool TakeChanged();

private:
    struct Face;
    bool Place(int w, int h, glm::ivec2& at);
    void LoadBuiltin();

    std::unique_ptr<Face> _faces[2];
    bool _builtin = false;
    float _ascent = 0.f, _descent = 0.f, _lineGap = 0.f;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    int _width = 1024, _height = 1024;
    std::vector<uint8_t> _pixels;
    glm::ivec2 _shelf{1, 1};  // where the next glyph goes
    int _shelfHeight = 0;
    bool _changed = true;
};

// One glyph placed on the screen.
struct PlacedGlyph {
    engine::Rect rect;  // pixels, origin bottom-left
    glm::vec2 uv0, uv1;
    engine::Color color;
    float italic = 0.f;   // shear of the top edge, pixels
    float pixelSize = 0;  // em size on screen, for the edge softness
    bool bold = false;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.f};  // of the laid-out lines, pixels
    int lines = 0;
};

// Lays runs out inside box (pixels); run sizes are layout units, pixelsPerUnit turns them into
// pixels. Lines wrap at spaces when a word would cross the box's right edge, and at '\n'.
TextBlock LayoutText(FontAtlas& font, const std::vector<engine::TextRun>& runs,
                     const engine::Rect& box, engine::TextAlignment alignment, float pixelsPerUnit,
                     bool wrap = true);

// Decodes UTF-8; a bad byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform
