/*
 * Resolves anchors, pivot and sizes into pixel rectangles by climbing to the root element and
 * applying one layout step per element on the way back down. Results are not cached, so each call
 * sees current values and costs more the deeper the element sits. Rects also enlist with the UI
 * system while they exist.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiRect::OnCreate() {
    GetWorld().GetSystem<UiSystem>().Register(*this);
}

void UiRect::OnDestroy() {
    if (auto* ui = GetWorld().FindSystem<UiSystem>()) {
        ui->Unregister(*this);
    }
}

// Depends on the current pivot, so set that first. Offsets (10,10) and (110,60) with a centred
// pivot give size (100,50) and position (60,35).
void UiRect::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    _sizeDelta = offsetMax - offsetMin;
    _anchoredPosition = offsetMin + _sizeDelta * _pivot;
}

void UiRect::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    _anchorMin = _anchorMax = _pivot = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
}

void UiRect::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    _anchorMin = {0.f, 0.f};
    _anchorMax = {1.f, 1.f};
    // The upper offset is measured from the parent's upper-right corner, so an inset there is
    // negative.
    SetOffsets(insetMin, -insetMax);
}

UiRect* UiRect::ParentRect() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* r = t->GetObject().GetComponent<UiRect>()) {
            return r;
        }
    }
    return nullptr;
}

UiLayout UiRect::Resolve() const {
    if (UiRect* parent = ParentRect()) {
        return ResolveIn(parent->Resolve());
    }
    glm::ivec2 screen = GetWorld().ScreenSize();
    UiLayout root;
    root.rect = Rect{0.f, 0.f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    if (auto* canvas = GetObject().GetComponent<UiCanvas>()) {
        // A root canvas is the screen.
        root.unit = glm::vec2(canvas->ScaleFor(screen));
        return root;
    }
    return ResolveIn(root);
}

// On one axis, a parent from 0 to 200 with unit 2, centred anchors and pivot, position 10 and size
// 50 gives size 100, pivot at 120 and left edge 70.
UiLayout UiRect::ResolveIn(const UiLayout& parent) const {
    const Rect& p = parent.rect;
    glm::vec2 pMin{p.x, p.y};
    glm::vec2 pSize{p.width, p.height};
    glm::vec2 aMin = pMin + _anchorMin * pSize;
    glm::vec2 aMax = pMin + _anchorMax * pSize;
    glm::vec2 size = (aMax - aMin) + _sizeDelta * parent.unit;
    glm::vec2 pivotAt = aMin + (aMax - aMin) * _pivot + _anchoredPosition * parent.unit;
    glm::vec2 scale{GetTransform().LocalScale().x, GetTransform().LocalScale().y};
    // Scaling after the pivot point is found keeps that point still; the unit is scaled too, so
    // children follow.
    size *= scale;
    glm::vec2 lowerLeft = pivotAt - size * _pivot;
    UiLayout out;
    out.rect = Rect{lowerLeft.x, lowerLeft.y, size.x, size.y};
    out.unit = parent.unit * scale;
    return out;
}

UiRect& EnsureUiRect(Object& object) {
    if (auto* r = object.GetComponent<UiRect>()) {
        return *r;
    }
    return object.AddComponent<UiRect>();
}

}  // namespace engine
