#pragma once
// Sprites are drawn shapes, not pictures: a name, a size in pixels and a few layered shapes that a
// renderer fills in. Content builds them once and shares them (SpriteRef); UI images and sprite
// renderers hold a SpriteRef, and comparing two refs tells whether they show the same sprite.
// A portrait sprite also holds a figure (SpriteFigure.h), drawn over its shapes in UI images.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Geometry.h"
#include "engine/render/RenderColor.h"

namespace engine {

enum class SpriteShape {
    Rectangle,
    RoundedRectangle,  // corner radius = thickness × the shorter side
    Circle,            // an ellipse filling the area
    Ring,              // thickness = ring width as a fraction of the radius
    Triangle,          // pointing up before rotation
    Diamond,
    Star,   // five points
    Check,  // a tick mark; thickness = stroke width as a fraction of the area
    Cross,  // an X; thickness as for Check
};

struct SpritePart {
    SpriteShape shape = SpriteShape::Rectangle;
    Rect area{0.f, 0.f, 1.f, 1.f};  // in 0..1 of the sprite, origin bottom-left
    Color color = colors::kWhite;   // multiplied by the image's or renderer's colour
    float rotation = 0.f;           // degrees, counter-clockwise about the area's centre
    float thickness = 0.2f;
};

struct SpriteFigure;

struct Sprite {
    std::string name;
    glm::vec2 size{64.f, 64.f};   // pixels
    float pixelsPerUnit = 100.f;  // world size of a sprite renderer = size / pixelsPerUnit
    std::vector<SpritePart> parts;
    std::shared_ptr<const SpriteFigure> figure;  // a portrait's figure, over the parts

    glm::vec2 WorldSize() const { return size / pixelsPerUnit; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef MakeSprite(std::string name, glm::vec2 size, std::vector<SpritePart> parts) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->size = size;
    s->parts = std::move(parts);
    return s;
}

}  // namespace engine
