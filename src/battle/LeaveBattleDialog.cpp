/*
 * Handles the Escape key in a battle scene: during a fight it freezes time and shows a dialog,
 * otherwise it loads the menu scene at once. A second Escape while the dialog shows also leaves,
 * and staying hides it and restores the earlier speed.
 */
#include "battle/LeaveBattleDialog.h"

#include "battle/GameController.h"
#include "battle/Manager.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace game {

void LeaveBattleDialog::OnStart() {
    if (engine::Object* dialog = _dialog.Get()) {
        dialog->SetActive(false);
    }
}

bool LeaveBattleDialog::IsAsking() const {
    const engine::Object* dialog = _dialog.Get();
    return dialog && dialog->ActiveInHierarchy();
}

bool LeaveBattleDialog::BattleBeingFought() {
    // When a GameController exists its state alone decides; the Manager flags count only without
    // one.
    if (const GameController* controller = GameController::Instance.Get()) {
        return controller->_action == &GameController::ActionGame;
    }
    return Manager::Instance && !Manager::gameOver && !Manager::victory;
}

void LeaveBattleDialog::OnUpdate() {
    if (!GetWorld().GetInput().KeyPressedThisFrame(engine::Key::Escape)) {
        return;
    }
    if (!BattleBeingFought() || IsAsking()) {
        OnButtonLeave();
        return;
    }
    // Saved before the freeze, so a battle at scale 2 goes to 0 and returns to 2 on staying.
    _timeScaleBefore = GetWorld().TimeScale();
    GetWorld().SetTimeScale(0.f);
    if (engine::Object* dialog = _dialog.Get()) {
        dialog->SetActive(true);
    }
}

void LeaveBattleDialog::OnButtonLeave() {
    GetWorld().SetTimeScale(1.f);
    GetWorld().LoadScene(kMenuScene);
}

void LeaveBattleDialog::OnButtonStay() {
    if (engine::Object* dialog = _dialog.Get()) {
        dialog->SetActive(false);
    }
    GetWorld().SetTimeScale(_timeScaleBefore);
}

}  // namespace game
