#pragma once
// NotificationWindow: a one-button message window that informs without pausing (the battle goes
// on). One per scene, published in `Instance` when it starts, which also hides the window unless
// a message was shown before that start.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class UiText;
}

namespace game {

class NotificationWindow : public engine::Component {
public:
    inline static thread_local engine::Ref<NotificationWindow>& Instance =
        engine::PerWorld<NotificationWindow, engine::Ref<NotificationWindow>>();

    engine::Ref<engine::UiText> _notificationText;
    engine::Ref<engine::Object> _window;

    void OnStart() override;
    void OnDestroy() override;

    void ShowNotification(const std::string& text);
    bool IsNotificationShowing() const;
    void OnButtonOk();

private:
    bool _shownBeforeStart = false;
};

}  // namespace game
