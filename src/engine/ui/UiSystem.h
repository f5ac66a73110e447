#pragma once
// The UI's share of the frame: it lays out every UI tree, answers what is under a screen point,
// keeps the current selection, and routes the primary pointer.
//
// Routing, in the systems phase of each frame: a press on a UI element goes to the nearest enabled
// control at or above the top-most element under it that catches taps (an enabled raycast-target
// graphic, or a control); a control that is not interactable swallows it. A tap is a press and a
// release no farther apart, at any moment in between, than the tap slop. A tap released over the
// control it began on clicks it; a slider follows the pointer while held. A tap with no UI under it
// at either end goes to the scene: a ray from the main camera through the pointer (the physics
// raycast by default) picks an object, and every enabled component on it gets OnTap().
//
// Draw and hit order: trees by canvas sort order (UiCanvas.h), each tree in hierarchy order, later
// siblings on top; an open dropdown list is above everything. Inactive objects and subtrees whose
// canvas groups do not block raycasts catch nothing.

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiRect.h"

namespace engine {

// One UI element as laid out this moment.
struct UiElement {
    Object* object = nullptr;
    UiLayout layout;
    float alpha = 1.f;           // canvas-group alpha from above
    bool interactable = true;    // canvas groups allow interaction
    bool blocksRaycasts = true;  // canvas groups let it catch taps
    bool catchesTaps = false;    // has an enabled raycast-target graphic or control
    int sortOrder = 0;           // of its tree
};

class UiSystem : public System {
public:
    explicit UiSystem(World& world);
    int Order() const override { return -100; }
    void OnFrame(float dt) override;

    // ---- layout and hit tests ----
    // Every UI element on active objects, in draw order (bottom first).
    std::vector<UiElement> Elements() const;
    void CollectElements(std::vector<UiElement>& out) const;
    // The top-most element under a screen point that catches taps, or nullptr.
    Object* HitTest(glm::vec2 point) const;
    bool IsOverUi(glm::vec2 point) const { return HitTest(point) != nullptr; }
    // The pointer, or any touch, is over an element that catches taps.
    bool IsPointerOverUi() const;

    // ---- selection ----
    Object* SelectedObject() const { return _selected.Get(); }
    void SetSelected(Object* object) { _selected = object; }

    // ---- routing ----
    enum class TapTarget { None, Ui, Scene };
    struct TapResult {
        TapTarget target = TapTarget::None;
        Object* object = nullptr;  // the clicked control's or the tapped scene object
    };
    // A complete tap at one point, through the same path as the player's.
    TapResult RouteTap(glm::vec2 point);
    // The steps of one press, for drags (OnFrame calls these from the world's input).
    void PointerDown(glm::vec2 point);
    void PointerMove(glm::vec2 point);
    TapResult PointerUp(glm::vec2 point);

    // Where a tap counts as a tap, in pixels.
    float TapSlop() const { return _tapSlop; }
    void SetTapSlop(float pixels) { _tapSlop = pixels; }
    // The control held down right now, if any.
    UiSelectable* PressedControl() const { return _press.control.Get(); }
    // The last ray hit that reached the scene (the tapped point).
    const std::optional<RaycastHit>& LastSceneTap() const { return _lastSceneTap; }

    // What a scene tap's ray hits; by default the physics raycast (engine/Physics.h), which skips
    // layer 2 and finds triggers. Tests may fake it.
    using SceneRaycaster = std::function<std::optional<RaycastHit>(const Ray&, float maxDistance)>;
    void SetSceneRaycaster(SceneRaycaster raycaster) { _raycaster = std::move(raycaster); }

    // The dropdown whose list is open (one at a time).
    UiDropdown* ExpandedDropdown() const { return _expanded.Get(); }
    void SetExpandedDropdown(UiDropdown* dropdown) { _expanded = dropdown; }

    // ---- for UiRect ----
    void Register(UiRect& rect);
    void Unregister(UiRect& rect);

private:
    struct Press {
        bool active = false;
        glm::vec2 start{0.f};
        float farthest = 0.f;
        bool overUi = false;
        Ref<UiSelectable> control;
        Ref<UiDropdown> dropdown;  // pressed on an option row of this open list
        int option = -1;
    };

    TapResult TapScene(glm::vec2 point);

    World& _world;
    std::vector<UiRect*> _rects;
    Ref<Object> _selected;
    Ref<UiDropdown> _expanded;
    Press _press;
    float _tapSlop = 20.f;
    std::optional<RaycastHit> _lastSceneTap;
    SceneRaycaster _raycaster;
};

// The nearest enabled control at or above an object.
UiSelectable* ControlFor(Object* object);

}  // namespace engine
