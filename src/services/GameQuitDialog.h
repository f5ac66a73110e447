#pragma once
// GameQuitDialog: Escape (the back key) quits the program at once. The two callbacks are the
// answers of a yes/no quit dialog: any button but "Cancel" quits, cancelling closes the dialog.

#include <string_view>

#include "engine/core/Component.h"

namespace game {

class GameQuitDialog : public engine::Component {
public:
    static constexpr std::string_view OK = "Ok";
    static constexpr std::string_view CANCEL = "Cancel";

    bool _quitDialogActive = false;

    void OnUpdate() override;
    void alertButtonClickedEvent(std::string_view positiveButton);
    void alertCancelledEvent();
};

}  // namespace game
