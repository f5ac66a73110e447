#pragma once
// A UI element's rectangle, laid out against its parent element's rectangle (or the screen).
//
// Layout, per axis: the anchors pick a span of the parent rect (0..1 of its size; equal anchors
// pick a point). The element's size is that span plus sizeDelta; its pivot (0..1 of its own size)
// sits at the anchor span's pivot point moved by anchoredPosition. Offsets are the other way of
// saying the same thing: the lower-left and upper-right corners relative to the anchor corners.
// Distances are layout units; a root canvas (UiCanvas.h) turns them into pixels with its scale
// factor, and the object's local x/y scale scales the element and everything under it about its
// pivot. Screen rects are in pixels, origin bottom-left, the screen size read from the World.
//
// Elements are found through the object hierarchy: the parent element is the nearest ancestor
// object that has a UiRect; objects without one pass their parent's rect down unchanged. Draw order
// is hierarchy order, later siblings on top (UiSystem.h).

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

class Object;

// A resolved rect and how many screen pixels one layout unit is there.
struct UiLayout {
    Rect rect;
    glm::vec2 unit{1.f, 1.f};
};

class UiRect : public Component {
public:
    void OnCreate() override;
    void OnDestroy() override;

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 a) { _anchorMin = a; }
    void SetAnchorMax(glm::vec2 a) { _anchorMax = a; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(glm::vec2 p) { _pivot = p; }
    void SetAnchoredPosition(glm::vec2 p) { _anchoredPosition = p; }
    void SetSizeDelta(glm::vec2 s) { _sizeDelta = s; }

    glm::vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    glm::vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (1.f - _pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

    // A fixed-size element: both anchors at `anchor`, the pivot there too, moved by `position`.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Fills the parent, inset by the given layout units on each side.
    void Stretch(glm::vec2 insetMin = {0.f, 0.f}, glm::vec2 insetMax = {0.f, 0.f});

    // The layout resolved through the parent elements for the current screen size.
    UiLayout Resolve() const;
    Rect ScreenRect() const { return Resolve().rect; }
    // One step of the layout: this element inside its parent's resolved layout.
    UiLayout ResolveIn(const UiLayout& parent) const;

    // The nearest ancestor element, or nullptr for a root.
    UiRect* ParentRect() const;

private:
    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.f, 0.f};
    glm::vec2 _sizeDelta{100.f, 100.f};
};

// The object's UiRect, added when it has none (UI graphics and controls call this when created).
UiRect& EnsureUiRect(Object& object);

}  // namespace engine
