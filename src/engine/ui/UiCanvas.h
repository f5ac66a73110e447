#pragma once
// Canvases and canvas groups.
//
// UiCanvas marks the root of a UI tree. A root canvas covers the whole screen whatever its anchors
// and sets the pixels per layout unit: with a reference resolution, the canvas scales so that a
// layout made for that resolution fits the screen (matching width, height, or a blend in between
// on a log scale); without one, by a plain scale factor. Trees are drawn and hit-tested by sort
// order, higher on top; equal orders keep the order in which their roots were created. A canvas
// nested inside another tree with overrideSorting gets its own place in that order; otherwise it
// is part of its parent tree.
//
// UiCanvasGroup fades and gates a subtree: alphas multiply down the hierarchy, interactable and
// blocksRaycasts are and-ed, and ignoreParentGroups starts afresh at that group. A subtree that
// does not block raycasts is invisible to taps and to the pointer-over-UI test.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

namespace engine {

class UiCanvas : public Component {
public:
    void OnCreate() override;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }

    // (0, 0) turns reference scaling off.
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = m; }
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float s) { _scaleFactor = s; }
    // Pixels per layout unit on a screen of this size.
    float ScaleFor(glm::ivec2 screen) const;

    // The camera a renderer draws this canvas with; none draws it over the screen.
    Camera* GetCamera() const { return _camera.Get(); }
    void SetCamera(Camera* camera) { _camera = camera; }

private:
    int _sortOrder = 0;
    bool _overrideSorting = false;
    glm::vec2 _referenceResolution{0.f, 0.f};
    float _match = 0.5f;
    float _scaleFactor = 1.f;
    Ref<Camera> _camera;
};

class UiCanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// What the enabled canvas groups from this object up allow.
struct UiGroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
UiGroupState GroupStateOf(const Object& object);

}  // namespace engine
