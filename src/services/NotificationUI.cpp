/*
 * Shows a message over a stopped battle and notes when the player dismissed it. ShowNotification
 * and OnButtonOk work as a pair: the first sets the world's time scale to 0 and the second sets it
 * back. Both skip a missing window but still change the time scale.
 */
#include "services/NotificationUI.h"

#include "engine/core/World.h"
#include "engine/ui/UiGraphics.h"

namespace game {

void NotificationUI::OnCreate() {
    // Created by the scene build, so this is the moment the scene was loaded.
    _sceneLoadTime = GetWorld().Time();
}

void NotificationUI::OnStart() {
    Instance = this;
    if (engine::Object* window = _window.Get()) {
        window->SetActive(false);
    }
}

void NotificationUI::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void NotificationUI::ShowNotification(const std::string& text) {
    if (engine::UiText* label = _text.Get()) {
        label->SetText(text);
    }
    GetWorld().SetTimeScale(0.f);
    if (engine::Object* window = _window.Get()) {
        window->SetActive(true);
    }
}

void NotificationUI::OnButtonOk() {
    // Sets 1 rather than the scale that was in force before the message.
    GetWorld().SetTimeScale(1.f);
    if (engine::Object* window = _window.Get()) {
        window->SetActive(false);
    }
    // A scene loaded at time 12 and an OK at time 20 store 8.
    LastNotificationTime = static_cast<float>(GetWorld().Time() - _sceneLoadTime);
}

bool NotificationUI::IsUIActive() const {
    engine::Object* window = _window.Get();
    return window && window->ActiveSelf() && window->ActiveInHierarchy();
}

void NotificationUI::DescribeMethods(engine::MethodTable<NotificationUI> m) {
    m.Add("OnButtonOk", &NotificationUI::OnButtonOk);
}

}  // namespace game
