#include "services/GameQuitDialog.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace game {

void GameQuitDialog::OnUpdate() {
    if (GetWorld().GetInput().KeyPressedThisFrame(engine::Key::Escape)) {
        GetWorld().Quit();
    }
}

void GameQuitDialog::alertButtonClickedEvent(std::string_view positiveButton) {
    if (positiveButton == CANCEL) {
        _quitDialogActive = false;
        return;
    }
    GetWorld().Quit();
}

void GameQuitDialog::alertCancelledEvent() {
    _quitDialogActive = false;
}

}  // namespace game
