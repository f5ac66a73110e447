/*
 * Turns the title screen's buttons into scene loads or into showing and hiding the settings panel.
 * Both routes to the colour screen clear the campaign location, which is kept in GameModel and not
 * in the scene.
 */
#include "campaign/MainMenu.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "model/GameModel.h"

namespace game {

void MainMenu::OnStart() {
    // Puts time back to normal speed, whatever scale was set before the menu.
    GetWorld().SetTimeScale(1.f);
    if (engine::Object* panel = _settingsPanel.Get()) {
        panel->SetActive(false);
    }
}

void MainMenu::OnButtonFormationBattle() {
    // Else the Game scene would build the last campaign location's castle battle.
    GameModel::LocationInfo.reset();
    GetWorld().LoadScene(kColorScene);
}

void MainMenu::OnButtonCampaign() {
    GetWorld().LoadScene(kMapScene);
}

void MainMenu::OnButtonSettings() {
    if (engine::Object* panel = _settingsPanel.Get()) {
        panel->SetActive(true);
    }
}

void MainMenu::OnButtonCloseSettings() {
    if (engine::Object* panel = _settingsPanel.Get()) {
        panel->SetActive(false);
    }
}

void MainMenu::OnButtonChooseColorAgain() {
    // The confirmation has to be withdrawn before the load, or the colour screen would forward at
    // once.
    GameModel::SetPlayerColorSet(false);
    GameModel::LocationInfo.reset();
    GetWorld().LoadScene(kColorScene);
}

void MainMenu::OnButtonQuit() {
    GetWorld().Quit();
}

void BackOnEscape::OnUpdate() {
    if (GetWorld().GetInput().KeyPressedThisFrame(engine::Key::Escape)) {
        GetWorld().LoadScene(_scene);
    }
}

}  // namespace game
