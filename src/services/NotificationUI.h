#pragma once
// NotificationUI: the one-button message window that freezes the battle. Showing a text sets the
// label, stops time (time scale 0) and opens the window; OK starts time again, closes the window
// and records when (seconds since the scene was loaded) in `LastNotificationTime`. One per scene;
// published in `Instance` when it starts, which also hides the window.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class UiText;
}

namespace game {

class NotificationUI : public engine::Component {
public:
    inline static thread_local engine::Ref<NotificationUI>& Instance =
        engine::PerWorld<NotificationUI, engine::Ref<NotificationUI>>();
    inline static thread_local float& LastNotificationTime =
        engine::PerWorld<NotificationUI, float>();

    engine::Ref<engine::Object> _window;
    engine::Ref<engine::UiText> _text;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void ShowNotification(const std::string& text);
    void OnButtonOk();
    // The window is showing.
    bool IsUIActive() const;

    static void DescribeMethods(engine::MethodTable<NotificationUI> m);

private:
    double _sceneLoadTime = 0.0;
};

}  // namespace game
