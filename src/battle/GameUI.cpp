/*
 * Turns whole UI panels on and off for each phase of the battle scene and writes the level and
 * gold labels. Mode changes go through one null-tolerant switch helper, and the main phase changes
 * first clear the setup, battle and pause panels through DisableUI, then show the one they need.
 * The operations keep no record of the current mode, so what is visible is the sum of the switches
 * applied so far. Most can also be reached by name through the method table.
 */
#include "battle/GameUI.h"

#include <string>

#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"

namespace game {

namespace {

void Switch(const engine::Ref<engine::Object>& panel, bool on) {
    if (engine::Object* o = panel.Get()) {
        o->SetActive(on);
    }
}

}  // namespace

void GameUI::OnStart() {
    Switch(_blackLoadingOverlay, true);
    Switch(_blackLoadingTemp, false);
    Instance = this;
    // The level is read once here, so a later change of level does not alter the label.
    if (engine::UiText* level = _levelText.Get()) {
        level->SetText("Level " + std::to_string(GameModel::Level()));
    }
}

void GameUI::OnDestroy() {
    // Reset only while this object is still the published one, so a newer instance that has
    // replaced it stays reachable.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

// Covers just these three panels; victory, defeat and special-mode panels keep their state and
// must be switched by the caller.
void GameUI::DisableUI() {
    Switch(_gameUI, false);
    Switch(_battleUI, false);
    Switch(_pauseUI, false);
}

void GameUI::SetBattleUI() {
    DisableUI();
    Switch(_gameUI, false);
    Switch(_battleUI, true);
}

void GameUI::SetVictoryUI() {
    DisableUI();
    Switch(_victoryUI, true);
}

void GameUI::SetYouLostUI() {
    DisableUI();
    Switch(_youLostUI, true);
}

void GameUI::SetPausedUI() {
    // Must come first: it also hides the pause panel, so the reverse order would leave nothing
    // shown.
    DisableUI();
    Switch(_pauseUI, true);
}

void GameUI::SetBlackOverlay() {
    Switch(_blackLoadingOverlay, true);
}

void GameUI::SetBlackLoadingTemp() {
    Switch(_blackLoadingTemp, true);
}

void GameUI::ReturnToBattleUI() {
    Switch(_premiumButtons, false);
    // The canvas and main camera are switched back on here as well, so a mode that turned them off
    // needs no restore of its own.
    Switch(_canvasUI, true);
    Switch(_mainCamera, true);
    DisableUI();
    Switch(_gameUI, false);
    Switch(_battleUI, true);
    Switch(_airstrikeUI, false);
}

void GameUI::ActivatePremiumButtons() {
    Switch(_premiumButtons, true);
}

void GameUI::SetSniperMode() {
    Switch(_battleUI, false);
    Switch(_premiumButtons, false);
    Switch(_sniperUI, true);
    Switch(_airstrikeUI, false);
}

void GameUI::SetRocketMode() {
    Switch(_battleUI, false);
    Switch(_premiumButtons, false);
    Switch(_rocketUI, true);
}

void GameUI::SetAirstrikeMode() {
    Switch(_battleUI, false);
    Switch(_premiumButtons, false);
    Switch(_sniperUI, false);
    Switch(_airstrikeUI, true);
}

// Unlike the sniper, rocket and airstrike modes, this leaves the battle panel as it is.
void GameUI::SetHealingBuffMode() {
    Switch(_premiumButtons, false);
    Switch(_healingTutorial, true);
    Switch(HealthBarGlow, true);
    Switch(_airstrikeUI, false);
}

void GameUI::HideHealingBuffMode() {
    Switch(_healingTutorial, false);
    Switch(HealthBarGlow, false);
    Switch(_airstrikeUI, false);
}

void GameUI::SetNoUIMode() {
    Switch(_battleUI, false);
    Switch(_premiumButtons, false);
    Switch(_sniperUI, false);
    Switch(_airstrikeUI, false);
}

void GameUI::UpdateGold() {
    if (engine::UiText* gold = _goldText.Get()) {
        // The multiplier affects just the displayed number; the stored Gold is not changed.
        gold->SetText(std::to_string(GameModel::Gold * GameModel::GoldFakeMultiplier));
    }
}

// Callers by name depend on these exact strings, so renaming a method must keep its string or
// update those callers too.
void GameUI::DescribeMethods(engine::MethodTable<GameUI> m) {
    m.Add("SetBattleUI", &GameUI::SetBattleUI);
    m.Add("SetVictoryUI", &GameUI::SetVictoryUI);
    m.Add("SetYouLostUI", &GameUI::SetYouLostUI);
    m.Add("SetPausedUI", &GameUI::SetPausedUI);
    m.Add("SetBlackOverlay", &GameUI::SetBlackOverlay);
    m.Add("SetBlackLoadingTemp", &GameUI::SetBlackLoadingTemp);
    m.Add("ReturnToBattleUI", &GameUI::ReturnToBattleUI);
    m.Add("ActivatePremiumButtons", &GameUI::ActivatePremiumButtons);
    m.Add("SetSniperMode", &GameUI::SetSniperMode);
    m.Add("SetRocketMode", &GameUI::SetRocketMode);
    m.Add("SetAirstrikeMode", &GameUI::SetAirstrikeMode);
    m.Add("SetHealingBuffMode", &GameUI::SetHealingBuffMode);
    m.Add("HideHealingBuffMode", &GameUI::HideHealingBuffMode);
    m.Add("SetNoUIMode", &GameUI::SetNoUIMode);
    m.Add("UpdateGold", &GameUI::UpdateGold);
}

}  // namespace game
