#include "modes/PremiumModeButton.h"

#include "battle/GameController.h"
#include "engine/ui/UiGraphics.h"

namespace game {

void PremiumModeButton::OnStart() {
    if (engine::UiText* text = _text.Get()) {
        text->SetText("Use");
    }
}

void PremiumModeButton::OnPress() {
    if (GameController* controller = GameController::Instance.Get()) {
        controller->OnButtonPremiumMode(_mode);
    }
}

void PremiumModeButton::DescribeMethods(engine::MethodTable<PremiumModeButton> m) {
    m.Add("OnPress", &PremiumModeButton::OnPress);
}

}  // namespace game
