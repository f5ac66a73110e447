/*
 * Builds UI objects in layers: Element makes a child with a rect, Placed and Stretched lay that
 * rect out, and the other helpers hang images, text and buttons on the result. The overloads that
 * receive every value explicitly do the work without reading the maker's look. The shorter const
 * ones fill in a colour or tap setting from _look and forward to them, so a change to how a
 * component is set up belongs in the explicit version.
 */
#include "content/UiMakers.h"

#include "engine/core/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiRect.h"

namespace content {

using engine::Object;
using glm::vec2;

// The child is created in the parent's own world. EnsureUiRect runs before the object is handed
// out, which is why Placed and Stretched can use the result of GetComponent without a null check.
Object& UiMaker::Element(Object& parent, const char* name) {
    Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    engine::EnsureUiRect(o);
    return o;
}

Object& UiMaker::Placed(Object& parent, const char* name, vec2 anchor, vec2 position, vec2 size) {
    Object& o = Element(parent, name);
    o.GetComponent<engine::UiRect>()->Place(anchor, position, size);
    return o;
}

Object& UiMaker::Stretched(Object& parent, const char* name, vec2 insetMin, vec2 insetMax) {
    Object& o = Element(parent, name);
    o.GetComponent<engine::UiRect>()->Stretch(insetMin, insetMax);
    return o;
}

engine::UiImage& UiMaker::Image(Object& o, const engine::SpriteRef& sprite,
                                const engine::Color& color) const {
    return Image(o, sprite, color, _look.imagesTakeTaps);
}

// Each call adds another UiImage, so calling it again on the same object does not restyle the
// first one; keep the returned reference for that.
engine::UiImage& UiMaker::Image(Object& o, const engine::SpriteRef& sprite,
                                const engine::Color& color, bool takesTaps) {
    auto& image = o.AddComponent<engine::UiImage>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(takesTaps);
    return image;
}

engine::UiText& UiMaker::Text(Object& o, const std::string& text, float size,
                              engine::TextAlignment align, bool bold) const {
    return Text(o, text, size, align, bold, _look.text);
}

engine::UiText& UiMaker::Text(Object& o, const std::string& text, float size,
                              engine::TextAlignment align, bool bold, const engine::Color& color) {
    auto& label = o.AddComponent<engine::UiText>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(align);
    label.SetBold(bold);
    label.SetColor(color);
    return label;
}

engine::UiText& UiMaker::Label(Object& parent, const char* name, const std::string& text,
                               float size, vec2 anchor, vec2 position, vec2 box,
                               engine::TextAlignment align, bool bold) const {
    return Label(parent, name, text, size, anchor, position, box, align, bold, _look.text);
}

// The text gets a new child object of its own, so the parent may already carry an image or text.
engine::UiText& UiMaker::Label(Object& parent, const char* name, const std::string& text,
                               float size, vec2 anchor, vec2 position, vec2 box,
                               engine::TextAlignment align, bool bold, const engine::Color& color) {
    return Text(Placed(parent, name, anchor, position, box), text, size, align, bold, color);
}

engine::UiButton& UiMaker::Button(Object& parent, const char* name, const std::string& caption,
                                  vec2 anchor, vec2 position, vec2 size, const engine::Color& color,
                                  float textSize) const {
    Object& o = Placed(parent, name, anchor, position, size);
    // The plate takes taps whatever _look.imagesTakeTaps says, since a button has to be hit to
    // work.
    Image(o, _look.buttonPlate, color, true);
    o.AddComponent<engine::UiOutline>().SetDistance({2.f, -2.f});
    auto& button = o.AddComponent<engine::UiButton>();
    // An empty caption creates no "Label" child at all. A textSize of 0 or less selects the look's
    // size, so 0 gives _look.buttonText while 18 stays 18.
    if (!caption.empty()) {
        Text(Stretched(o, "Label"), caption, textSize > 0.f ? textSize : _look.buttonText,
             engine::TextAlignment::MiddleCenter, true);
    }
    return button;
}

// Takes taps regardless of the look's setting, and returns the object instead of the image so that
// content can be parented to it.
Object& UiMaker::Backdrop(Object& parent, const char* name, const engine::Color& color) const {
    Object& o = Stretched(parent, name);
    Image(o, _look.plain, color, true);
    return o;
}

engine::UiCanvas& UiMaker::AddCanvas(Object& o, int sortOrder) {
    auto& canvas = o.AddComponent<engine::UiCanvas>();
    canvas.SetReferenceResolution(kReferenceScreen);
    canvas.SetMatchWidthOrHeight(1.f);
    canvas.SetSortOrder(sortOrder);
    // Any order but 0 switches overriding on: 5 and -1 both pass true, 0 passes false.
    canvas.SetOverrideSorting(sortOrder != 0);
    engine::EnsureUiRect(o);
    return canvas;
}

// The new object has no parent, unlike those from Element; AddCanvas is the way to put a canvas on
// an object that already exists.
Object& UiMaker::Canvas(engine::World& world, const char* name, int sortOrder) {
    Object& o = world.CreateObject(name);
    AddCanvas(o, sortOrder);
    return o;
}

}  // namespace content
