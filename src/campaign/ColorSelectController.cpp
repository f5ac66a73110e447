/*
 * Carries a colour choice from a pressed swatch to everything that displays it. A swatch's press
 * goes to the controller, which records the index and then calls the listeners; each enabled
 * swatch is one of them and redraws its mark from the controller's SelectedColor. Swatches reach
 * the controller through Instance, which is set only once the controller has started.
 */
#include "campaign/ColorSelectController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/core/WorldState.h"
#include "model/GameModel.h"
#include "units/UnitColors.h"

namespace game {

namespace {

constexpr float kRefreshDelay = 0.01f;

std::vector<GameEvent>& ColorSelected() {
    return ColorSelectedListeners();
}

}  // namespace

void ColorSelectController::SubscribeOnColorSelected(const UIEvent& e) {
    ColorSelected().push_back(e);
}

// Removes the first equal entry only, so each subscription needs its own removal; an unknown
// listener is ignored.
void ColorSelectController::UnsubscribeOnColorSelected(const UIEvent& e) {
    auto& list = ColorSelected();
    if (auto it = std::find(list.begin(), list.end(), e); it != list.end()) {
        list.erase(it);
    }
}

void ColorSelectController::OnColorSelectedInvoke() {
    // A listener may unsubscribe while being called.
    const std::vector<GameEvent> snapshot = ColorSelected();
    for (const GameEvent& e : snapshot) {
        e.Invoke();
    }
}

void ColorSelectController::OnStart() {
    Instance = this;
    if (engine::Object* loading = _loadingUI.Get()) {
        loading->SetActive(false);
    }
    if (GameModel::PlayerColorSet()) {
        OnButtonNext();
    }
}

void ColorSelectController::OnDestroy() {
    // Cleared only while it still points here, so a controller that has since taken over Instance
    // is kept.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void ColorSelectController::OnSelectColor(int index) {
    // Set before the listeners run, because the swatches compare their index with this field.
    SelectedColor = index;
    GameModel::SetPlayerColor(index);
    OnColorSelectedInvoke();
}

void ColorSelectController::OnButtonNext() {
    GetWorld().LoadScene(kNextScene);
    if (engine::Object* loading = _loadingUI.Get()) {
        loading->SetActive(true);
    }
    // From now on OnStart finds this flag and goes straight to the next scene.
    GameModel::SetPlayerColorSet(true);
}

void ColorSelectButton::OnEnable() {
    ColorSelectController::SubscribeOnColorSelected(
        GameEvent::Bind(*this, &ColorSelectButton::Refresh));
}

void ColorSelectButton::OnDisable() {
    ColorSelectController::UnsubscribeOnColorSelected(
        GameEvent::Bind(*this, &ColorSelectButton::Refresh));
}

void ColorSelectButton::OnStart() {
    // The mark depends on Instance, which the controller sets in its own OnStart; the delay leaves
    // time for that to run first.
    Invoke("Refresh", kRefreshDelay);
}

void ColorSelectButton::Refresh() {
    const ColorSelectController* controller = ColorSelectController::Instance.Get();
    if (engine::Object* mark = _selectGraphic.Get()) {
        mark->SetActive(controller && _index == controller->SelectedColor);
    }
}

void ColorSelectButton::OnPress() {
    if (ColorSelectController* controller = ColorSelectController::Instance.Get()) {
        controller->OnSelectColor(_index);
    }
}

void ColorSelectButton::DescribeMethods(engine::MethodTable<ColorSelectButton> m) {
    m.Add("Refresh", &ColorSelectButton::Refresh);
}

}  // namespace game
