#pragma once
// GameQuitDialog: Escape (the back key) quits the program at once. The two callbacks are the
// answers of a yes/no quit dialog: any button but "Cancel" quits, cancelling closes the dialog.
// That dialog is the game's own window `_dialog` (the menu's Quit opens it): its buttons answer
// through the callbacks, and a tap on the shade around it cancels.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class GameQuitDialog : public engine::Component {
public:
    static constexpr std::string_view OK = "Ok";
    static constexpr std::string_view CANCEL = "Cancel";

    bool _quitDialogActive = false;
    engine::Ref<engine::Object> _dialog;

    void OnStart() override;
    void OnUpdate() override;
    void OpenQuitDialog();
    void OnButtonQuitOk() { alertButtonClickedEvent(OK); }
    void OnButtonQuitCancel() { alertButtonClickedEvent(CANCEL); }
    void alertButtonClickedEvent(std::string_view positiveButton);
    void alertCancelledEvent();
};

}  // namespace game
