#pragma once
// The small builders every screen's UI is made of: a rect placed or stretched in its parent, an
// image, a text, a label, a captioned button, a canvas at the 1280 × 720 reference size.
//
// A screen differs from the next only in a few defaults (its text colour, the plate its buttons
// stand on, their caption size, whether a plain image takes taps): those are its `UiLook`, and the
// screen builds through a `UiMaker` holding it. Everything else is the same everywhere, so a fix
// to a builder reaches every screen.

#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphics.h"

namespace engine {
class UiButton;
class UiCanvas;
class UiImage;
class UiText;
class World;
}  // namespace engine

namespace content {

// Every screen is laid out for this size and scaled to the window's height.
inline constexpr glm::vec2 kReferenceScreen{1280.f, 720.f};

struct UiLook {
    // The plate under a button's caption.
    engine::SpriteRef buttonPlate;
    // The plain rectangle shades are made of.
    engine::SpriteRef plain;
    engine::Color text = engine::colors::kWhite;
    float buttonText = 28.f;
    // Whether an image made without saying takes taps (and so keeps them from what lies below).
    bool imagesTakeTaps = true;
};

class UiMaker {
public:
    explicit UiMaker(UiLook look) : _look(std::move(look)) {}

    const UiLook& Look() const { return _look; }

    // A child rect of `parent`, at its default size.
    static engine::Object& Element(engine::Object& parent, const char* name);
    // A child rect of `size` pinned by the same point of itself to the `anchor` point of its
    // parent (its top right corner to the top right corner, …), moved by `position`.
    static engine::Object& Placed(engine::Object& parent, const char* name, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size);
    // A child rect covering its parent, less the insets at each side.
    static engine::Object& Stretched(engine::Object& parent, const char* name,
                                     glm::vec2 insetMin = {0.f, 0.f},
                                     glm::vec2 insetMax = {0.f, 0.f});

    engine::UiImage& Image(engine::Object& o, const engine::SpriteRef& sprite,
                           const engine::Color& color) const;
    static engine::UiImage& Image(engine::Object& o, const engine::SpriteRef& sprite,
                                  const engine::Color& color, bool takesTaps);

    // A text on `o` itself, in the look's colour unless one is given.
    engine::UiText& Text(engine::Object& o, const std::string& text, float size,
                         engine::TextAlignment align = engine::TextAlignment::MiddleCenter,
                         bool bold = false) const;
    static engine::UiText& Text(engine::Object& o, const std::string& text, float size,
                                engine::TextAlignment align, bool bold, const engine::Color& color);

    // A text on a placed child.
    engine::UiText& Label(engine::Object& parent, const char* name, const std::string& text,
                          float size, glm::vec2 anchor, glm::vec2 position, glm::vec2 box,
                          engine::TextAlignment align = engine::TextAlignment::MiddleCenter,
                          bool bold = false) const;
    static engine::UiText& Label(engine::Object& parent, const char* name, const std::string& text,
                                 float size, glm::vec2 anchor, glm::vec2 position, glm::vec2 box,
                                 engine::TextAlignment align, bool bold,
                                 const engine::Color& color);

    // A button on the look's plate with a bold caption over all of it (none when empty), a
    // shadow outline below right; the caption at the look's size unless one is given.
    engine::UiButton& Button(engine::Object& parent, const char* name, const std::string& caption,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                             const engine::Color& color, float textSize = 0.f) const;

    // A full-screen shade that takes the taps meant for what lies beneath.
    engine::Object& Backdrop(engine::Object& parent, const char* name,
                             const engine::Color& color) const;

    // A canvas on `o` at the reference size, scaled by the window's height; drawn over the
    // canvases of sort order 0 when `sortOrder` is above it.
    static engine::UiCanvas& AddCanvas(engine::Object& o, int sortOrder = 0);
    // A new root object holding such a canvas.
    static engine::Object& Canvas(engine::World& world, const char* name, int sortOrder = 0);

private:
    UiLook _look;
};

}  // namespace content
