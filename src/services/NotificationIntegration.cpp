/*
 * Passes a message from game code to the log and then to the window on screen, if one has
 * registered itself in Instance.
 */
#include "services/NotificationIntegration.h"

#include <string>

#include "engine/core/Log.h"
#include "services/NotificationUI.h"

namespace game {

void NotificationIntegration::ShowNotification(std::string_view title, std::string_view mainText,
                                               std::string_view /*buttonText*/) {
    // Logged before the lookup, so the message leaves a trace even without a window.
    engine::Log("SHOW NOTIFICATION " + std::string(title) + " |" + std::string(mainText));
    if (NotificationUI* ui = NotificationUI::Instance.Get()) {
        ui->ShowNotification(std::string(mainText));
    }
}

}  // namespace game
