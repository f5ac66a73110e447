/*
 * Shows and hides a message window without touching the time scale. ShowNotification may run
 * before OnStart, so it leaves a flag that keeps OnStart from hiding the message again.
 */
#include "services/NotificationWindow.h"

#include "engine/ui/UiGraphics.h"

namespace game {

void NotificationWindow::OnStart() {
    Instance = this;
    // A message shown before this start (another component's start may come first) stays.
    if (engine::Object* window = _window.Get(); window && !_shownBeforeStart) {
        window->SetActive(false);
    }
}

void NotificationWindow::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void NotificationWindow::ShowNotification(const std::string& text) {
    // Needed only before the start; a later message cannot be hidden by OnStart, so it leaves the
    // flag alone.
    if (!Started()) {
        _shownBeforeStart = true;
    }
    if (engine::Object* window = _window.Get()) {
        window->SetActive(true);
    }
    if (engine::UiText* label = _notificationText.Get()) {
        // Rich text is switched on before the text is set, so messages may carry markup.
        label->SetRichText(true);
        label->SetText(text);
    }
}

bool NotificationWindow::IsNotificationShowing() const {
    const engine::Object* window = _window.Get();
    return window && window->ActiveInHierarchy();
}

void NotificationWindow::OnButtonOk() {
    if (engine::Object* window = _window.Get()) {
        window->SetActive(false);
    }
}

}  // namespace game
