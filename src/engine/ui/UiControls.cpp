/*
 * Decides whether a control responds and which tint it shows, and keeps the values of sliders,
 * toggles and dropdowns in step with their visuals and listeners. A value change is stored first,
 * then shown, then announced, so a listener sees the finished state. Which control is pressed and
 * which dropdown is open is held by UiSystem, and the controls ask it through the world.
 */
#include "engine/ui/UiControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// ---------------------------------------------------------------- selectable

void UiSelectable::OnCreate() {
    EnsureUiRect(GetObject());
    GetWorld().GetSystem<UiSystem>();
}

bool UiSelectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && GroupStateOf(GetObject()).interactable;
}

UiGraphic* UiSelectable::TargetGraphic() const {
    // A target that was never set or has been destroyed falls back to the object's own graphic.
    if (UiGraphic* g = _targetGraphic.Get()) {
        return g;
    }
    return GetObject().GetComponent<UiGraphic>();
}

UiRect* UiSelectable::GetUiRect() const {
    return GetObject().GetComponent<UiRect>();
}

UiSelectionState UiSelectable::State() const {
    if (!IsInteractable()) {
        return UiSelectionState::Disabled;
    }
    const auto* ui = GetWorld().FindSystem<UiSystem>();
    UiRect* rect = GetUiRect();
    // Being the pressed control is not enough: once the pointer slides off the rect the control
    // looks normal, and pressed again if it comes back while still held.
    if (ui && ui->PressedControl() == this && rect &&
        rect->ScreenRect().Contains(GetWorld().GetInput().PointerPosition())) {
        return UiSelectionState::Pressed;
    }
    return UiSelectionState::Normal;
}

Color UiSelectable::StateTint() const {
    switch (State()) {
        case UiSelectionState::Pressed:
            return _colors.pressed;
        case UiSelectionState::Disabled:
            return _colors.disabled;
        case UiSelectionState::Normal:
            break;
    }
    return _colors.normal;
}

// ---------------------------------------------------------------- button

void UiButton::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void UiButton::HandlePointerDown(glm::vec2) {
    onPressed.Invoke();
}

void UiButton::HandlePointerUp(glm::vec2) {
    onReleased.Invoke();
}

// ---------------------------------------------------------------- slider

float UiSlider::Constrain(float v) const {
    // std::clamp needs its bounds in order, so a reversed range such as 10 to 0 is sorted first.
    v = std::clamp(v, std::min(_min, _max), std::max(_min, _max));
    return _wholeNumbers ? std::round(v) : v;
}

void UiSlider::Set(float v, bool notify) {
    v = Constrain(v);
    // Compared after constraining: setting 5 on a 0 to 1 slider already at 1 notifies nobody.
    bool changed = v != _value;
    _value = v;
    // Runs even for an unchanged value, because a new range moves the fill and handle under the
    // same value.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(v);
    }
}

void UiSlider::SetValue(float v) {
    Set(v, true);
}

void UiSlider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void UiSlider::SetMinValue(float v) {
    _min = v;
    Set(_value, true);
}

void UiSlider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
}

void UiSlider::SetRange(float min, float max) {
    // Both ends change before the value is constrained. Going from 0..10 at 8 to 20..30 notifies
    // once with 20; SetMinValue followed by SetMaxValue would notify with 10 and then 20.
    _min = min;
    _max = max;
    Set(_value, true);
}

void UiSlider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
}

float UiSlider::NormalizedValue() const {
    // Equal ends would divide by zero. A reversed range works: 4 in 10 to 0 is -6 / -10 = 0.6.
    return _max == _min ? 0.f : std::clamp((_value - _min) / (_max - _min), 0.f, 1.f);
}

void UiSlider::SetFillRect(UiRect* r) {
    _fillRect = r;
    UpdateVisuals();
}

void UiSlider::SetHandleRect(UiRect* r) {
    _handleRect = r;
    UpdateVisuals();
}

void UiSlider::SetFromPointer(glm::vec2 point) {
    UiRect* rect = GetUiRect();
    if (!rect) {
        return;
    }
    Rect r = rect->ScreenRect();
    if (r.width <= 0.f) {
        return;
    }
    // With the rect at x 100 and 200 wide, a pointer at 150 gives 0.25, or 2.5 in a 0 to 10 range.
    // SetValue then applies rounding and notifies.
    SetNormalizedValue(std::clamp((point.x - r.x) / r.width, 0.f, 1.f));
}

void UiSlider::UpdateVisuals() {
    float t = NormalizedValue();
    if (UiRect* fill = _fillRect.Get()) {
        // Only the x anchors follow the value; the vertical ones stay as laid out.
        fill->SetAnchorMin({0.f, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (UiRect* handle = _handleRect.Get()) {
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

// ---------------------------------------------------------------- toggle

void UiToggle::SetIsOn(bool on) {
    // Listeners hear real changes only, so one that sets the same state again does not loop.
    if (on == _isOn) {
        return;
    }
    _isOn = on;
    UpdateVisuals();
    onValueChanged.Invoke(on);
}

void UiToggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateVisuals();
}

void UiToggle::SetCheckmark(UiGraphic* g) {
    _checkmark = g;
    UpdateVisuals();
}

void UiToggle::UpdateVisuals() {
    if (UiGraphic* g = _checkmark.Get()) {
        g->SetEnabled(_isOn);
    }
}

// ---------------------------------------------------------------- dropdown

void UiDropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // An empty list leaves index 0, as the upper bound never drops below 0. Index 4 with three new
    // options becomes 2, without notifying.
    _value = std::clamp(_value, 0, std::max(0, static_cast<int>(_options.size()) - 1));
    UpdateCaption();
}

void UiDropdown::Set(int index, bool notify) {
    index = std::clamp(index, 0, std::max(0, static_cast<int>(_options.size()) - 1));
    if (index == _value) {
        UpdateCaption();
        return;
    }
    _value = index;
    UpdateCaption();
    if (notify) {
        onValueChanged.Invoke(index);
    }
}

void UiDropdown::SetValue(int index) {
    Set(index, true);
}

void UiDropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void UiDropdown::SetCaptionText(UiText* text) {
    _caption = text;
    UpdateCaption();
}

void UiDropdown::UpdateCaption() {
    if (UiText* t = _caption.Get()) {
        // With no options the index 0 is not below the size, so the caption is cleared.
        t->SetText(_value < static_cast<int>(_options.size())
                       ? _options[static_cast<size_t>(_value)]
                       : std::string());
    }
}

bool UiDropdown::IsExpanded() const {
    const auto* ui = GetWorld().FindSystem<UiSystem>();
    return ui && ui->ExpandedDropdown() == this;
}

void UiDropdown::Show() {
    if (!_options.empty() && IsInteractable()) {
        GetWorld().GetSystem<UiSystem>().SetExpandedDropdown(this);
    }
}

void UiDropdown::Hide() {
    // Closes only its own list, so disabling one dropdown leaves another's open.
    if (auto* ui = GetWorld().FindSystem<UiSystem>(); ui && ui->ExpandedDropdown() == this) {
        ui->SetExpandedDropdown(nullptr);
    }
}

void UiDropdown::HandleClick() {
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

Rect UiDropdown::OptionRect(int index) const {
    UiRect* rect = GetUiRect();
    if (!rect) {
        return {};
    }
    Rect r = rect->ScreenRect();
    float h = r.height;
    int n = static_cast<int>(_options.size());
    Rect row = r;
    // Screen y grows upwards here. Three options of height 40 under a control at y 130 need 120,
    // which fits, with rows at 90, 50 and 10. At y 100 they do not fit, and the rows go above at
    // 140, 180 and 220.
    if (r.y - static_cast<float>(n) * h >= 0.f) {
        row.y = r.y - static_cast<float>(index + 1) * h;
    } else {
        // No room below: the list opens upwards, first option nearest the control.
        row.y = r.y + r.height + static_cast<float>(index) * h;
    }
    return row;
}

int UiDropdown::OptionAt(glm::vec2 point) const {
    // A closed list has no rows on screen, so no point may hit one.
    if (!IsExpanded()) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(_options.size()); ++i) {
        if (OptionRect(i).Contains(point)) {
            return i;
        }
    }
    return -1;
}

}  // namespace engine
