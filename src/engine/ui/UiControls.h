#pragma once
// The UI controls: buttons, sliders, toggles and dropdowns, on one base that knows whether the
// control can be used and which colour tint its state shows.
//
// A control is interactable when its own flag is on, it is enabled on an active object, and the
// canvas groups above it allow interaction. UiSystem turns the primary pointer into the Handle…
// calls below; tests and tutorials may call Click() and the setters directly. Callbacks are
// UiEvents (UiEvent.h): bind them to a component operation by member pointer or by name, e.g.
//     button.BindClick(mapScreen, &MapScreenController::OnButtonNextZone);
//     button.BindClick(settings, "openSettingsMenu");

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderColor.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class UiSelectionState { Normal, Pressed, Disabled };

// Tints multiplied into the target graphic's colour in each state.
struct UiColorBlock {
    Color normal = colors::kWhite;
    Color pressed{0.78f, 0.78f, 0.78f, 1.f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class UiSelectable : public Component {
public:
    void OnCreate() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // The own flag, enabled and active, and allowed by the canvas groups above.
    bool IsInteractable() const;

    const UiColorBlock& Colors() const { return _colors; }
    void SetColors(const UiColorBlock& c) { _colors = c; }
    // The graphic the state tint applies to; by default the first graphic on the own object.
    UiGraphic* TargetGraphic() const;
    void SetTargetGraphic(UiGraphic* g) { _targetGraphic = g; }

    UiSelectionState State() const;
    Color StateTint() const;

    UiRect* GetUiRect() const;

    // From UiSystem, only while interactable. Points are screen pixels.
    virtual void HandlePointerDown(glm::vec2 /*point*/) {}
    virtual void HandleDrag(glm::vec2 /*point*/) {}
    virtual void HandlePointerUp(glm::vec2 /*point*/) {}
    virtual void HandleClick() {}

private:
    bool _interactable = true;
    UiColorBlock _colors;
    Ref<UiGraphic> _targetGraphic;
};

class UiButton : public UiSelectable {
public:
    UiEvent<> onClick;
    UiEvent<> onPressed;   // the pointer went down on the button (held buttons)
    UiEvent<> onReleased;  // and came up again, wherever it is

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void BindClick(T& component, void (U::*method)()) { onClick.AddListener(component, method); }
    void BindClick(Component& component, std::string_view method) {
        onClick.AddListener(component, method);
    }

    // A click as the player would make it: nothing unless the button is interactable.
    void Click();

    void HandlePointerDown(glm::vec2 point) override;
    void HandlePointerUp(glm::vec2 point) override;
    void HandleClick() override { Click(); }
};

// A horizontal slider, minimum at the left. The fill rect (if any) is stretched from the left of
// its parent to the value; the handle rect (if any) is anchored at the value.
class UiSlider : public UiSelectable {
public:
    UiEvent<float> onValueChanged;

    float Value() const { return _value; }
    // Clamped to the range (and rounded with whole numbers); notifies when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    // Changing the range keeps the value inside it, notifying when that moves it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * t); }

    UiRect* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(UiRect* r);
    UiRect* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(UiRect* r);

    // Pressing or dragging puts the value under the pointer.
    void HandlePointerDown(glm::vec2 point) override { SetFromPointer(point); }
    void HandleDrag(glm::vec2 point) override { SetFromPointer(point); }

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(glm::vec2 point);
    void UpdateVisuals();

    float _value = 0.f;
    float _min = 0.f;
    float _max = 1.f;
    bool _wholeNumbers = false;
    Ref<UiRect> _fillRect;
    Ref<UiRect> _handleRect;
};

// A click flips it. The checkmark graphic is enabled exactly while it is on.
class UiToggle : public UiSelectable {
public:
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiGraphic* Checkmark() const { return _checkmark.Get(); }
    void SetCheckmark(UiGraphic* g);

    void HandleClick() override { SetIsOn(!_isOn); }

private:
    void UpdateVisuals();

    bool _isOn = false;
    Ref<UiGraphic> _checkmark;
};

// A click opens the option list below the control (above it where the screen ends); a tap on an
// option picks it, any other tap closes the list. The caption label shows the current option.
class UiDropdown : public UiSelectable {
public:
    UiEvent<int> onValueChanged;

    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    int Value() const { return _value; }
    // Clamped to the options; notifies when it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    UiText* CaptionText() const { return _caption.Get(); }
    void SetCaptionText(UiText* text);

    bool IsExpanded() const;
    void Show();
    void Hide();
    // Screen rect of option row i while expanded.
    Rect OptionRect(int index) const;
    // The option row under a screen point, or -1.
    int OptionAt(glm::vec2 point) const;

    void HandleClick() override;
    void OnDisable() override { Hide(); }

private:
    void Set(int index, bool notify);
    void UpdateCaption();

    std::vector<std::string> _options;
    int _value = 0;
    Ref<UiText> _caption;
};

}  // namespace engine
