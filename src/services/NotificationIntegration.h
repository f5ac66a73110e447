#pragma once
// NotificationIntegration: how game code raises a one-button message. It logs
// "SHOW NOTIFICATION <title> |<text>" and shows the text in the scene's NotificationUI, which
// freezes the battle until OK; with no NotificationUI in the scene only the log line is written.
// The button text is not used.

#include <string_view>

namespace game {

class NotificationIntegration {
public:
    static void ShowNotification(std::string_view title, std::string_view mainText,
                                 std::string_view buttonText = "OK");
};

}  // namespace game
