/*
 * Turns UI draws, laid-out text, world sprites, ground shadows and billboards into quads appended
 * to one shared vertex list and index list, in the layout the shape shader reads. AddUi picks the
 * path for a UI draw and hands it to AddImage, AddText or AddRect; the other Add methods place
 * their quads in the world. All geometry ends in Quad, which alone writes the lists. Nothing here
 * sorts or clears them, so the order of calls is the order of the indices, and later quads follow
 * the ones they are meant to cover.
 */
#include "platform/GlShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace platform {

namespace {

// The four copies of an outlined graphic, one toward each diagonal.
constexpr glm::vec2 kOutlineDirections[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// Turns counterclockwise where y points up: (1, 0) by 90 degrees becomes (0, 1).
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// Corners must run around the outline, since both triangles share the diagonal from corner 0 to
// corner 2; another order would fold the quad. What `locals` means depends on the mode in `shape`:
// offsets from the centre, atlas coordinates or disc coordinates. The shader drops pixels whose
// interpolated imageU exceeds `fill`, so a fill of 1 with imageU within 0..1 cuts nothing.
void ShapeBatch::Quad(const glm::vec3 (&corners)[4], const glm::vec2 (&locals)[4],
                      const glm::vec4& color, const glm::vec4& shape, glm::vec2 half,
                      const float (&imageU)[4], float fill) {
    // Taken before the vertices are pushed, so the indices point at this quad: the second quad in
    // an empty batch has base 4 and indices 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
        vertices.push_back({corners[i], locals[i], color, shape, {half, imageU[i], fill}});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        indices.push_back(base + i);
    }
}

void ShapeBatch::AddRect(const engine::Rect& r, const glm::vec4& color) {
    const glm::vec3 corners[4] = {{r.x, r.y, 0.f},
                                  {r.x + r.width, r.y, 0.f},
                                  {r.x + r.width, r.y + r.height, 0.f},
                                  {r.x, r.y + r.height, 0.f}};
    const glm::vec2 locals[4] = {};
    const float u[4] = {0.f, 1.f, 1.f, 0.f};
    Quad(corners, locals, color, {static_cast<float>(ShapeMode::Fill), 0, 0, 0}, {0, 0}, u, 1.f);
}

void ShapeBatch::AddImage(const engine::UiDraw& d, glm::vec2 offset,
                          const glm::vec4* colorOverride) {
    engine::Rect rect = d.rect;
    rect.x += offset.x;
    rect.y += offset.y;
    // An override replaces the draw's whole colour, alpha included; the part colours still
    // multiply it below.
    const glm::vec4 tint = colorOverride ? *colorOverride : d.color;
    const float fill = std::clamp(d.fill, 0.f, 1.f);
    // Measures across the full rect, not the aspect-fitted box, so a partial fill is cut at the
    // same place whatever the sprite's shape. A rect without width gives 0 instead of dividing by
    // zero.
    const auto imageU = [&](float x) { return rect.width > 0.f ? (x - rect.x) / rect.width : 0.f; };

    // Without parts there is no shape to evaluate, so the whole rect becomes one plain quad, still
    // subject to the fill.
    if (!d.sprite || d.sprite->parts.empty()) {
        const glm::vec3 corners[4] = {{rect.x, rect.y, 0.f},
                                      {rect.x + rect.width, rect.y, 0.f},
                                      {rect.x + rect.width, rect.y + rect.height, 0.f},
                                      {rect.x, rect.y + rect.height, 0.f}};
        const glm::vec2 locals[4] = {};
        const float u[4] = {0.f, 1.f, 1.f, 0.f};
        Quad(corners, locals, tint, {static_cast<float>(ShapeMode::Fill), 0, 0, 0}, {0, 0}, u,
             fill);
        return;
    }

    const engine::Sprite& sprite = *d.sprite;
    // Keeps the divisions by size below finite for a sprite with a zero dimension.
    const glm::vec2 size = glm::max(sprite.size, glm::vec2(1e-3f));
    engine::Rect box = rect;
    // Fits the sprite inside the rect and centres it. A 50 x 50 sprite in a 200 x 100 rect gets
    // scale min(4, 2) = 2, so a 100 x 100 box starting 50 in from the left; its imageU then runs
    // from 0.25 to 0.75.
    if (d.preserveAspect && rect.width > 0.f && rect.height > 0.f) {
        const float scale = std::min(rect.width / size.x, rect.height / size.y);
        box.width = size.x * scale;
        box.height = size.y * scale;
        box.x = rect.x + (rect.width - box.width) * 0.5f;
        box.y = rect.y + (rect.height - box.height) * 0.5f;
    }
    for (const engine::SpritePart& part : sprite.parts) {
        // Part areas are fractions of the sprite; multiplying by size gives sprite pixels, the
        // unit the shader measures distances in.
        const glm::vec2 half = glm::vec2(part.area.width, part.area.height) * size * 0.5f;
        const glm::vec2 centre =
            glm::vec2(part.area.x, part.area.y) * size + half;  // sprite pixels
        const glm::vec2 locals[4] = {
            {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        glm::vec3 corners[4];
        float u[4];
        for (int i = 0; i < 4; ++i) {
            // Rotated about the part's centre in sprite pixels, before the stretch to the box. The
            // locals stay unrotated, so the shader evaluates an upright shape while the corners
            // carry the turn.
            const glm::vec2 s = centre + Rotate(locals[i], part.rotation);
            const glm::vec2 p =
                glm::vec2(box.x, box.y) + s / size * glm::vec2(box.width, box.height);
            corners[i] = {p, 0.f};
            u[i] = imageU(p.x);
        }
        Quad(corners, locals, tint * part.color,
             {static_cast<float>(ShapeMode::Shape), static_cast<float>(part.shape), part.thickness,
              0.f},
             half, u, fill);
    }
    // The figure's picture is looked up by the sprite's address, so the map's keys must be the
    // same objects the draws point to. It is appended after the parts to lie over them, and is
    // left out when the map has no entry.
    if (pictures && sprite.figure) {
        if (auto it = pictures->find(&sprite); it != pictures->end()) {
            const engine::Rect& uv = it->second;
            const glm::vec3 corners[4] = {{box.x, box.y, 0.f},
                                          {box.x + box.width, box.y, 0.f},
                                          {box.x + box.width, box.y + box.height, 0.f},
                                          {box.x, box.y + box.height, 0.f}};
            const glm::vec2 locals[4] = {{uv.x, uv.y},
                                         {uv.x + uv.width, uv.y},
                                         {uv.x + uv.width, uv.y + uv.height},
                                         {uv.x, uv.y + uv.height}};
            float u[4];
            for (int k = 0; k < 4; ++k) {
                u[k] = imageU(corners[k].x);
            }
            Quad(corners, locals, tint, {static_cast<float>(ShapeMode::Picture), 0, 0, 0}, {0, 0},
                 u, fill);
        }
    }
}

void ShapeBatch::AddText(const TextBlock& text, glm::vec2 offset, const glm::vec4* colorOverride) {
    for (const PlacedGlyph& g : text.glyphs) {
        const engine::Rect& r = g.rect;
        const float x = r.x + offset.x;
        const float y = r.y + offset.y;
        // Only the two upper corners move by `italic`, which slants the glyph while its lower edge
        // stays put.
        const glm::vec3 corners[4] = {{x, y, 0.f},
                                      {x + r.width, y, 0.f},
                                      {x + r.width + g.italic, y + r.height, 0.f},
                                      {x + g.italic, y + r.height, 0.f}};
        // Atlas rows are stored top first: the glyph's top edge is uv0.y.
        const glm::vec2 locals[4] = {
            {g.uv0.x, g.uv1.y}, {g.uv1.x, g.uv1.y}, {g.uv1.x, g.uv0.y}, {g.uv0.x, g.uv0.y}};
        const float u[4] = {0.f, 0.f, 0.f, 0.f};
        // The third shape value marks bold: the shader then lowers the glyph's edge threshold from
        // 0.5 to 0.47, which thickens the strokes.
        Quad(corners, locals, colorOverride ? *colorOverride : g.color,
             {static_cast<float>(ShapeMode::Glyph), 0.f, g.bold ? 1.f : 0.f, 0.f}, {0, 0}, u, 1.f);
    }
}

void ShapeBatch::AddUi(const engine::UiDraw& d, FontAtlas& font) {
    switch (d.kind) {
        case engine::UiDrawKind::Image:
            if (d.outlined) {
                // The offset copies go in first so that the graphic itself covers their middle and
                // only the rim shows.
                for (glm::vec2 dir : kOutlineDirections) {
                    AddImage(d, dir * d.outlineDistance, &d.outlineColor);
                }
            }
            AddImage(d, {0, 0}, nullptr);
            return;
        case engine::UiDrawKind::Text: {
            // The runs carry their own colours (tint and alpha applied); sizes are pixels.
            const TextBlock block = LayoutText(font, d.runs, d.rect, d.alignment, 1.f);
            if (d.outlined) {
                for (glm::vec2 dir : kOutlineDirections) {
                    AddText(block, dir * d.outlineDistance, &d.outlineColor);
                }
            }
            AddText(block, {0, 0}, nullptr);
            return;
        }
        case engine::UiDrawKind::SliderFill: {
            engine::Rect track = d.rect;
            // Two fifths of the height, at least 4 but never more than the track has: a height of
            // 20 gives 8, 6 gives 4 and 3 gives 3.
            const float thickness = std::min(track.height, std::max(4.f, track.height * 0.4f));
            track.y += (track.height - thickness) * 0.5f;
            track.height = thickness;
            AddRect(track, {0.f, 0.f, 0.f, 0.35f * d.color.a});
            engine::Rect filled = track;
            // The bar is shortened as geometry here, so AddRect can draw it with a full fill.
            filled.width *= std::clamp(d.fill, 0.f, 1.f);
            AddRect(filled, d.color);
            return;
        }
    }
}

void ShapeBatch::AddWorldSprite(const engine::SpriteDraw& d) {
    if (!d.sprite) {
        return;
    }
    const engine::Sprite& sprite = *d.sprite;
    const glm::vec2 size = glm::max(sprite.size, glm::vec2(1e-3f));
    for (const engine::SpritePart& part : sprite.parts) {
        const glm::vec2 half = glm::vec2(part.area.width, part.area.height) * size * 0.5f;
        const glm::vec2 centre = glm::vec2(part.area.x, part.area.y) * size + half;
        const glm::vec2 locals[4] = {
            {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        glm::vec3 corners[4];
        for (int i = 0; i < 4; ++i) {
            // Maps the sprite to a unit square centred on the origin, leaving size and placement
            // to the world matrix. On a 64-pixel side, pixel 0 becomes -0.5 and pixel 64 becomes
            // 0.5.
            const glm::vec2 s = (centre + Rotate(locals[i], part.rotation)) / size - 0.5f;
            corners[i] = glm::vec3(d.world * glm::vec4(s, 0.f, 1.f));
        }
        const float u[4] = {0.f, 0.f, 0.f, 0.f};
        Quad(corners, locals, d.color * part.color,
             {static_cast<float>(ShapeMode::Shape), static_cast<float>(part.shape), part.thickness,
              0.f},
             half, u, 1.f);
    }
}

void ShapeBatch::AddGroundShadow(const glm::vec3& c, float radius, float strength) {
    const float y = c.y + 0.02f;  // just above the ground it stands on
    const glm::vec3 corners[4] = {{c.x - radius, y, c.z - radius},
                                  {c.x + radius, y, c.z - radius},
                                  {c.x + radius, y, c.z + radius},
                                  {c.x - radius, y, c.z + radius}};
    // Disc coordinates: the shader fades by their length, from full strength at 0.35 to nothing at
    // 1. With radius 2 the shadow is even out to 0.7, and the quad's corners, at length 1.41, are
    // discarded.
    const glm::vec2 locals[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float u[4] = {0.f, 0.f, 0.f, 0.f};
    Quad(corners, locals, {0.f, 0.f, 0.f, strength},
         {static_cast<float>(ShapeMode::SoftDisc), 0, 0.35f, 0}, {1, 1}, u, 1.f);
}

void ShapeBatch::AddBillboard(const glm::vec3& c, float size, const glm::vec4& color,
                              const glm::vec3& right, const glm::vec3& up) {
    // Half the size to each side, so `size` is the full edge length when `right` and `up` are unit
    // vectors.
    const glm::vec3 r = right * (size * 0.5f);
    const glm::vec3 u = up * (size * 0.5f);
    const glm::vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
    const glm::vec2 locals[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float imageU[4] = {0.f, 0.f, 0.f, 0.f};
    // A solid core with a soft rim reads as a drop, a spark or a puff depending on its colour.
    Quad(corners, locals, color, {static_cast<float>(ShapeMode::SoftDisc), 0, 0.55f, 0}, {1, 1},
         imageU, 1.f);
}

}  // namespace platform
