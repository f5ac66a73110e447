#pragma once
// The Game scene of a castle battle, built when a campaign location is chosen
// (GameModel::LocationInfo set): light and camera rig over the castle field, the sound board and
// frame-rate meter, the player's production with the castle build list, the opponent's producer
// with the location's unit kinds, a gold field near each base, the battle controller (Manager,
// which places the location's scenery and bases when it starts) and the screen UI: the start,
// game, mission, game-over and victory panels, castle strength bars and texts, the unit counts,
// the tactic buttons, the build buttons' row and the minimap; the free camera, the on-screen
// controls and the first battle's guide (CastleGuideUi.h). The layout is in CastleField.h.
//
// LastCastleScene hands tests and the sim what the latest build made (empty before the first).

#include <array>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class UiButton;
class World;
}  // namespace engine

namespace game {
class CamController;
class CharacterManager;
class EnemySpawner;
class Inertia;
class Manager;
class Mobile;
class TutorialController;
class UnitActionsButtons;
class UnitCard;
}  // namespace game

namespace content {

struct CastleSceneRefs {
    engine::Ref<game::Manager> manager;
    engine::Ref<game::CharacterManager> characterManager;
    engine::Ref<game::EnemySpawner> spawner;
    engine::Ref<engine::Camera> camera;
    engine::Ref<game::Inertia> inertia;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> minimap;
    engine::Ref<game::UnitActionsButtons> tactics;
    engine::Ref<game::UnitCard> unitCard;
    engine::Ref<engine::UiButton> attackButton;
    engine::Ref<engine::UiButton> defendButton;
    engine::Ref<engine::UiButton> missionButton;
    engine::Ref<engine::UiButton> missionCloseButton;
    engine::Ref<engine::UiButton> surrenderButton;
    engine::Ref<engine::UiButton> showHideUnitsButton;
    engine::Ref<engine::UiButton> showHideMinimapButton;
    engine::Ref<engine::UiButton> gameOverButton;
    engine::Ref<engine::UiButton> victoryButton;
    // The free camera on the main camera, the on-screen controls (camera buttons: right, left,
    // up, down) and the first battle's guide.
    engine::Ref<game::CamController> freeCamera;
    engine::Ref<game::Mobile> controls;
    std::array<engine::Ref<engine::UiButton>, 4> cameraButtons;
    engine::Ref<engine::UiButton> deployButton;
    engine::Ref<engine::UiButton> switchSelectionModeButton;
    engine::Ref<engine::UiButton> characterSelectionButton;
    engine::Ref<game::TutorialController> tutorial;
};

void BuildCastleBattleScene(engine::World& world);
const CastleSceneRefs& LastCastleScene();

}  // namespace content
