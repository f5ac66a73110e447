#pragma once
// The batch of flat things the renderer draws with one shader: UI images and their sprite shapes,
// text glyphs, slider bars, world sprites and the figures' ground shadows. Sprites are drawn
// shapes (engine/Sprite.h): each part becomes one quad whose fragment shader computes the shape's
// edge, so shapes stay sharp at any size and need no textures. CPU only; the renderer uploads the
// vertices and draws them in order.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"
#include "platform/GlText.h"

namespace platform {

enum class ShapeMode { Fill = 0, Shape = 1, Glyph = 2, SoftDisc = 3, Picture = 4 };

struct ShapeVertex {
    glm::vec3 position;
    // Shape: the point in the part's own frame, sprite pixels from its centre. Glyph: atlas uv.
    glm::vec2 local;
    glm::vec4 color;
    glm::vec4 shape;   // mode, SpriteShape, thickness, unused
    glm::vec4 extent;  // half size of the part (sprite pixels), u across the image, fill amount
};

class ShapeBatch {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // Where each portrait sprite's picture lies in the renderer's picture texture (uv), for the
    // UI images that show one; a sprite without an entry shows only its shapes.
    const std::unordered_map<const engine::Sprite*, engine::Rect>* pictures = nullptr;

    // One UI draw: an image (plain or its sprite's shapes), text, or a slider bar, with its
    // outline.
    void AddUi(const engine::UiDraw& draw, FontAtlas& font);
    void AddRect(const engine::Rect& rect, const glm::vec4& color);
    void AddText(const TextBlock& text, glm::vec2 offset, const glm::vec4* colorOverride);
    // A sprite standing in the world, placed by its matrix (unit quad on x/y, centred).
    void AddWorldSprite(const engine::SpriteDraw& draw);
    // A disc on the ground plane (x/z), dark in the middle and fading out.
    void AddGroundShadow(const glm::vec3& center, float radius, float strength);
    // A round particle facing the camera (right and up are the camera's axes in the world).
    void AddBillboard(const glm::vec3& center, float size, const glm::vec4& color,
                      const glm::vec3& right, const glm::vec3& up);

    std::vector<ShapeVertex> vertices;
    std::vector<uint32_t> indices;

private:
    // Corners in order lower-left, lower-right, upper-right, upper-left.
    void Quad(const glm::vec3 (&corners)[4], const glm::vec2 (&locals)[4], const glm::vec4& color,
              const glm::vec4& shape, glm::vec2 half, const float (&imageU)[4], float fill);
    void AddImage(const engine::UiDraw& draw, glm::vec2 offset, const glm::vec4* colorOverride);
};

}  // namespace platform
