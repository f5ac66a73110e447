#pragma once
// The screen UI of the Game scene, built as real UI objects that the renderer draws: the formation
// panel (five unit tabs with their buttons, gold, level, battle and clear buttons), the battle
// panel (tactic buttons, pause, the row of special-mode buttons), the pause, victory and defeat
// panels, the special-mode panels and the healing meter, two black covers that fade out by
// themselves, the settings menu with its four pages, and the notification window. Laid out for
// 1280×720 and anchored to the screen's edges, so other sizes keep every element on screen.
//
// The Game scene builder calls BuildGameSceneUi once, inside its build, after it made the battle
// controller and the camera rig: the buttons bind to the controller given here (it has not started
// yet, so its Instance is still empty). The unit buttons come from the troop data, one per troop
// index. Every button a player presses is handed back, so tests and the scene can reach them.

#include <array>
#include <string>

#include <vector>
#include "engine/render/Sprite.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiButton;
class World;
}  // namespace engine

namespace game {
class GameController;
class GameUI;
class NotificationUI;
class Settings;
class UnitActionsButtons;
class UnitCard;
class UnitsSelectTabs;
class UnitsSelectUI;
}  // namespace game

namespace content {

// The tabs of the unit panel, in the order of their tab buttons.
enum class UnitTab : int { Melee = 0, Pistol = 1, Projectile = 2, Rifle = 3, Misc = 4 };
inline constexpr int kUnitTabCount = 5;

// One unit button: which troop it selects, its tab, the level from which it is live and its
// caption.
struct UnitButtonInfo {
    int index = 0;
    UnitTab tab = UnitTab::Melee;
    int unlockLevel = 1;
    std::string name;
    std::string kind;            // its unit data's kind: the unit card's numbers (none without)
    int price = 0;               // in internal gold (shown × 3)
    engine::SpriteRef portrait;  // the kind's figure; none: a plain stick figure
};

struct GameSceneUiInputs {
    // Receives the battle, clear, pause, resume, restart, quit and special-mode buttons.
    engine::Ref<game::GameController> controller;
    // The main camera's scene object (GameUI switches it back on after a mode).
    engine::Ref<engine::Object> mainCamera;
    // In troop-index order.
    std::vector<UnitButtonInfo> units;
};

// Seconds a black cover takes to fade out once shown (real time: a frozen battle does not keep it).
inline constexpr float kCoverFadeSeconds = 0.6f;

struct GameSceneUi {
    engine::Ref<engine::Object> canvas;
    engine::Ref<game::GameUI> gameUI;
    engine::Ref<game::UnitActionsButtons> tactics;
    engine::Ref<game::Settings> settings;
    engine::Ref<game::NotificationUI> notification;
    engine::Ref<game::UnitsSelectUI> unitsSelect;
    engine::Ref<game::UnitsSelectTabs> unitsTabs;

    // Formation panel.
    engine::Ref<engine::UiButton> battleButton;
    engine::Ref<engine::UiButton> clearButton;
    // Take back the last unit, place the level's last formation again, look at the opponent's side.
    engine::Ref<engine::UiButton> undoButton;
    engine::Ref<engine::UiButton> repeatButton;
    engine::Ref<engine::UiButton> scoutButton;
    std::array<engine::Ref<engine::UiButton>, kUnitTabCount> tabButtons;
    // By troop index; a button locked at start loses its click component, so its ref reads empty.
    std::vector<engine::Ref<engine::UiButton>> unitButtons;
    engine::Ref<game::UnitCard> unitCard;
    // Battle panel.
    engine::Ref<engine::UiButton> pauseButton;
    // 1×, 2×, 4×.
    engine::Ref<engine::UiButton> speedButton;
    engine::Ref<engine::UiButton> attackButton;
    engine::Ref<engine::UiButton> defendButton;
    // Sniper, rocket, airstrike, healing.
    std::vector<engine::Ref<engine::UiButton>> modeButtons;
    // Back buttons of the sniper, rocket and airstrike panels and of the healing hint.
    std::vector<engine::Ref<engine::UiButton>> modeBackButtons;
    // Pause panel.
    engine::Ref<engine::UiButton> resumeButton;
    engine::Ref<engine::UiButton> restartButton;
    engine::Ref<engine::UiButton> quitButton;
    // Settings menu: the opener (on the formation and pause panels), its page tabs, close, reset,
    // back to the map and restart.
    std::vector<engine::Ref<engine::UiButton>> settingsButtons;
    std::array<engine::Ref<engine::UiButton>, 4> settingsPageButtons;
    engine::Ref<engine::UiButton> settingsCloseButton;
    engine::Ref<engine::UiButton> settingsResetButton;
    // The reset's question: confirm (clears and reloads) or cancel.
    engine::Ref<engine::UiButton> settingsResetConfirmButton;
    engine::Ref<engine::UiButton> settingsResetCancelButton;
    engine::Ref<engine::UiButton> settingsMapButton;
    engine::Ref<engine::UiButton> settingsRestartButton;
    engine::Ref<engine::UiButton> settingsColourButton;
    engine::Ref<engine::UiButton> settingsPrivacyButton;
    // Notification window.
    engine::Ref<engine::UiButton> notificationOkButton;
};

GameSceneUi BuildGameSceneUi(engine::World& world, const GameSceneUiInputs& inputs);

}  // namespace content
