/*
 * Draws one fixed list of shapes in two ways: as pixels, by measuring each pixel's distance to
 * each shape, and as SVG text. Both walk the list in order, so later shapes cover earlier ones,
 * and both take the first shape as the tile that clips others. The list is built on first use and
 * shared afterwards. A change to a shape kind or its fill must be made in both the distance and
 * the SVG code, or the two pictures will differ.
 */
#include "content/AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace content {

namespace {

constexpr float kCanvas = 256.f;

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

// A new kind needs a case in both Distance and SvgElement; without one they return 0 and an empty
// string.
enum class Kind { Rect, Circle, Stroke };

// Rect: a and b are the corners, radius rounds them. Circle: a is the centre. Stroke: a line from a
// to b with round ends, radius is half its width.
struct Shape {
    Kind kind = Kind::Rect;
    glm::vec2 a{0.f};
    glm::vec2 b{0.f};
    float radius = 0.f;
    Colour top;            // the fill, or the top of a vertical gradient
    Colour bottom;         // the gradient's bottom; the same as top for a flat fill
    bool clipped = false;  // cut to the tile (the first shape)
};

constexpr Colour kRim{0x23, 0x40, 0x6b};
constexpr Colour kSkyTop{0x4a, 0x8f, 0xdc};
constexpr Colour kSkyBottom{0xbf, 0xe0, 0xfa};
constexpr Colour kSun{0xff, 0xd9, 0x66};
constexpr Colour kGrass{0x4f, 0x9a, 0x3a};
constexpr Colour kPath{0xd8, 0xc0, 0x8e};
constexpr Colour kOutline{0x1d, 0x22, 0x33};
constexpr Colour kPlayerBlue{0x2f, 0x5b, 0xd8};
constexpr Colour kOpponentRed{0xd8, 0x3a, 0x2f};
constexpr Colour kBlade{0xee, 0xf0, 0xf6};
constexpr Colour kWood{0x8a, 0x5a, 0x2b};
// How far the dark outline reaches around each part of a figure, so it reads on sky and grass.
constexpr float kOutlineWidth = 5.f;

Shape Rect(glm::vec2 min, glm::vec2 max, float radius, Colour top, Colour bottom, bool clipped) {
    return {Kind::Rect, min, max, radius, top, bottom, clipped};
}
// The centre fills both a and b, which gives the shape no height for FillAt and so a flat fill.
Shape Circle(glm::vec2 centre, float radius, Colour colour) {
    return {Kind::Circle, centre, centre, radius, colour, colour, false};
}
Shape Stroke(glm::vec2 from, glm::vec2 to, float halfWidth, Colour colour) {
    return {Kind::Stroke, from, to, halfWidth, colour, colour, false};
}

// Every outline of the figure first, then its parts, so joints show no seams.
void AddFigure(std::vector<Shape>& shapes, const std::vector<Shape>& parts) {
    // Each part is copied, so the originals keep their size and colour for the second pass. A limb
    // of half width 7 gets an outline of half width 12.
    for (Shape part : parts) {
        part.radius += kOutlineWidth;
        part.top = part.bottom = kOutline;
        shapes.push_back(part);
    }
    shapes.insert(shapes.end(), parts.begin(), parts.end());
}

// The order is the painting order, and the tile has to stay first because both drawing routines
// take it from the front. Coordinates grow rightwards and downwards.
const std::vector<Shape>& IconShapes() {
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> s;
        s.push_back(Rect({8, 8}, {248, 248}, 48, kRim, kRim, false));
        s.push_back(Rect({12, 12}, {244, 244}, 44, kSkyTop, kSkyBottom, false));
        s.push_back(Circle({198, 62}, 22, kSun));
        // The ground bands span the full 256 units, wider than the tile, so they are clipped to
        // follow its rounded corners.
        s.push_back(Rect({0, 176}, {256, 256}, 0, kGrass, kGrass, true));
        s.push_back(Rect({0, 206}, {256, 230}, 0, kPath, kPath, true));
        // The player's figure, lunging right with a raised sword.
        AddFigure(s, {
                         Circle({82, 80}, 18, kPlayerBlue),
                         Stroke({86, 100}, {80, 146}, 7, kPlayerBlue),
                         Stroke({80, 146}, {62, 198}, 7, kPlayerBlue),
                         Stroke({80, 146}, {104, 196}, 7, kPlayerBlue),
                         Stroke({84, 110}, {60, 134}, 6, kPlayerBlue),
                         Stroke({84, 110}, {114, 100}, 6, kPlayerBlue),
                         Stroke({114, 100}, {146, 58}, 4, kBlade),
                     });
        // The opponent, club raised against it.
        AddFigure(s, {
                         Circle({178, 88}, 18, kOpponentRed),
                         Stroke({176, 108}, {180, 152}, 7, kOpponentRed),
                         Stroke({180, 152}, {160, 198}, 7, kOpponentRed),
                         Stroke({180, 152}, {198, 198}, 7, kOpponentRed),
                         Stroke({176, 118}, {198, 140}, 6, kOpponentRed),
                         Stroke({176, 118}, {146, 110}, 6, kOpponentRed),
                         Stroke({146, 110}, {130, 76}, 6, kWood),
                     });
        return s;
    }();
    return shapes;
}

// Signed distance from p to the shape's edge in canvas units, negative inside.
float Distance(const Shape& s, glm::vec2 p) {
    switch (s.kind) {
        case Kind::Circle:
            return glm::length(p - s.a) - s.radius;
        case Kind::Stroke: {
            const glm::vec2 pa = p - s.a;
            const glm::vec2 ba = s.b - s.a;
            // The nearest point on the line, as a fraction from a to b. Clamping it to 0..1 makes
            // points beyond an end measure to that end, which rounds it. The two ends must differ,
            // since the divisor is their squared distance.
            const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
            return glm::length(pa - ba * t) - s.radius;
        }
        case Kind::Rect: {
            const glm::vec2 centre = (s.a + s.b) * 0.5f;
            const glm::vec2 half = (s.b - s.a) * 0.5f;
            // The box is shrunk by the radius and the radius taken off again at the end, which
            // rounds the corners. For the tile, half is 120 and the radius 48: the point (8, 8)
            // gives q = (48, 48), a length of 67.9, and so lies 19.9 units outside.
            const glm::vec2 q = glm::abs(p - centre) - half + s.radius;
            // The first term counts outside the shrunken box and the second inside it; one of the
            // two is always zero.
            return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - s.radius;
        }
    }
    return 0.f;
}

// The fill at height y, as an SVG gradient over the shape's box would give it.
glm::vec3 FillAt(const Shape& s, float y) {
    // Shapes without height use the top colour, which also avoids dividing by zero. In the sky,
    // from y 12 to 244, y = 128 gives t = 0.5, halfway between the two colours.
    const float t = s.b.y > s.a.y ? std::clamp((y - s.a.y) / (s.b.y - s.a.y), 0.f, 1.f) : 0.f;
    const glm::vec3 top(s.top.r, s.top.g, s.top.b);
    const glm::vec3 bottom(s.bottom.r, s.bottom.g, s.bottom.b);
    return (top + (bottom - top) * t) / 255.f;
}

std::string Hex(Colour c) {
    // Exactly enough for the hash sign, six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string Num(float v) {
    char text[32];
    // %g drops trailing zeros, so 256.0 is written as 256.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

bool Gradient(const Shape& s) {
    return s.top.r != s.bottom.r || s.top.g != s.bottom.g || s.top.b != s.bottom.b;
}

std::string SvgElement(const Shape& s, const std::string& fill) {
    switch (s.kind) {
        case Kind::Circle:
            return "<circle cx=\"" + Num(s.a.x) + "\" cy=\"" + Num(s.a.y) + "\" r=\"" +
                   Num(s.radius) + "\" fill=\"" + fill + "\"/>";
        // SVG wants the full width while radius is half of it: 7 becomes 14.
        case Kind::Stroke:
            return "<line x1=\"" + Num(s.a.x) + "\" y1=\"" + Num(s.a.y) + "\" x2=\"" + Num(s.b.x) +
                   "\" y2=\"" + Num(s.b.y) + "\" stroke=\"" + fill + "\" stroke-width=\"" +
                   Num(2 * s.radius) + "\" stroke-linecap=\"round\"/>";
        case Kind::Rect: {
            std::string e = "<rect x=\"" + Num(s.a.x) + "\" y=\"" + Num(s.a.y) + "\" width=\"" +
                            Num(s.b.x - s.a.x) + "\" height=\"" + Num(s.b.y - s.a.y) + "\"";
            if (s.radius > 0) {
                e += " rx=\"" + Num(s.radius) + "\"";
            }
            return e + " fill=\"" + fill + "\"/>";
        }
    }
    return {};
}

}  // namespace

// Paints every shape over each pixel in turn, then converts the result to bytes with straight
// alpha.
IconPixels DrawAppIcon(int size) {
    // A size of zero or less would break the division below, so it becomes 1.
    size = std::max(size, 1);
    const std::vector<Shape>& shapes = IconShapes();
    const float unitsPerPixel = kCanvas / static_cast<float>(size);
    // Premultiplied while drawing, so "over" is one multiply-add per channel.
    std::vector<glm::vec4> canvas(static_cast<size_t>(size) * size, glm::vec4(0.f));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the pixel's centre. At size 64 a pixel covers 4 units, so the first one
            // samples at 2.
            const glm::vec2 p = (glm::vec2(x, y) + 0.5f) * unitsPerPixel;
            // Coverage from the distance to the edge: a one-pixel ramp across it.
            const auto cover = [&](const Shape& s) {
                // A centre right on the edge gives 0.5; half a pixel inside gives 1 and half a
                // pixel outside gives 0.
                return std::clamp(0.5f - Distance(s, p) / unitsPerPixel, 0.f, 1.f);
            };
            const float tile = cover(shapes.front());
            glm::vec4& out = canvas[static_cast<size_t>(y) * size + x];
            for (const Shape& s : shapes) {
                // Multiplying the two coverages softens a clipped shape along the tile's edge too.
                const float alpha = cover(s) * (s.clipped ? tile : 1.f);
                if (alpha <= 0.f) {
                    continue;
                }
                const glm::vec3 colour = FillAt(s, p.y);
                out = glm::vec4(colour * alpha, alpha) + out * (1.f - alpha);
            }
        }
    }
    IconPixels icon;
    icon.size = size;
    icon.rgba.reserve(canvas.size() * 4);
    for (const glm::vec4& c : canvas) {
        // Undoes the premultiplication; untouched pixels have zero alpha and must not be divided
        // by it.
        const glm::vec3 straight = c.a > 0.f ? glm::vec3(c) / c.a : glm::vec3(0.f);
        for (float v : {straight.r, straight.g, straight.b, c.a}) {
            // The clamp keeps small rounding errors from wrapping around in a byte. A value of 0.5
            // becomes 128.
            icon.rgba.push_back(
                static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)));
        }
    }
    return icon;
}

std::string AppIconSvg() {
    const std::vector<Shape>& shapes = IconShapes();
    const Shape& tile = shapes.front();
    // A clip path uses only the outline of its shape, so this fill colour has no effect on the
    // picture.
    std::string defs = "<clipPath id=\"tile\">" + SvgElement(tile, "#000") + "</clipPath>";
    std::string body;
    // Numbers the gradients so that each id is unique in the document: fill0, fill1 and so on.
    int gradients = 0;
    for (const Shape& s : shapes) {
        std::string fill = Hex(s.top);
        if (Gradient(s)) {
            const std::string id = "fill" + std::to_string(gradients++);
            // The 0 to 1 range runs over the element's own box, which matches the ramp in FillAt.
            defs += "<linearGradient id=\"" + id +
                    "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
                    Hex(s.top) + "\"/><stop offset=\"1\" stop-color=\"" + Hex(s.bottom) +
                    "\"/></linearGradient>";
            fill = "url(#" + id + ")";
        }
        const std::string element = SvgElement(s, fill);
        body +=
            "  " + (s.clipped ? "<g clip-path=\"url(#tile)\">" + element + "</g>" : element) + "\n";
    }
    const std::string side = Num(kCanvas);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
           "\">\n  <defs>" + defs + "</defs>\n" + body + "</svg>\n";
}

}  // namespace content
