/*
 * Quits the program on Escape or on the dialog's answer, and shows or hides the dialog window,
 * which starts hidden.
 */
#include "services/GameQuitDialog.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* object = o.Get()) {
        object->SetActive(on);
    }
}
}  // namespace

void GameQuitDialog::OnStart() {
    Show(_dialog, false);
}

void GameQuitDialog::OpenQuitDialog() {
    _quitDialogActive = true;
    Show(_dialog, true);
}

void GameQuitDialog::OnUpdate() {
    // Read on each update without looking at _quitDialogActive, so Escape quits with the dialog
    // open too.
    if (GetWorld().GetInput().KeyPressedThisFrame(engine::Key::Escape)) {
        GetWorld().Quit();
    }
}

void GameQuitDialog::alertButtonClickedEvent(std::string_view positiveButton) {
    // Compared by exact text: "Cancel" closes the dialog, any other string quits.
    if (positiveButton == CANCEL) {
        _quitDialogActive = false;
        Show(_dialog, false);
        return;
    }
    GetWorld().Quit();
}

void GameQuitDialog::alertCancelledEvent() {
    _quitDialogActive = false;
    Show(_dialog, false);
}

}  // namespace game
