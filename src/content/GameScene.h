#pragma once
// The Game scene. With a campaign location chosen it is a castle battle (CastleScene.h); without,
// the formation battle: the ground strip with its
// nav mesh, light and fog, the camera rig (pan root, main camera, pan bounds), the sound board and
// frame-rate meter, the player's unit production with the troop list, the formation grid, the
// battle controller, the advertising component, the screen UI (BuildGameSceneUi) and the placing
// hint (PlaceHint.h). The layout
// is in FieldLayout.h. Also the grid marker template "Game/FormationButton".
//
// RegisterGameScene registers the scene and the marker template; registering again is harmless.
// LastGameScene hands tests and the sim what the latest build made (empty before the first).

#include <glm/vec3.hpp>

#include "content/GameSceneUi.h"
#include "content/ModePanels.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace game {
class CharacterManager;
class FormationButtonsVisuals;
class GameController;
class Inertia;
class PlaceTutorial;
}  // namespace game

namespace content {

inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kFormationButtonTemplate = "Game/FormationButton";
// The marker's tap collider: a flat box on the ground.
inline constexpr float kMarkerSize = 3.2f;

struct GameSceneRefs {
    engine::Ref<game::GameController> controller;
    engine::Ref<game::CharacterManager> characterManager;
    engine::Ref<game::FormationButtonsVisuals> grid;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Object> panRoot;
    engine::Ref<game::Inertia> inertia;
    GameSceneUi ui;
    ModeRigs modes;
    engine::Ref<game::PlaceTutorial> placeTutorial;
};

// What both battles' scenes share: the layer pairs of placed units, the sun, and the camera rig
// (pan root, main camera with its aspect placement, swipe pan between two bound markers, both
// off until a battle enables them).
struct BattleCameraRig {
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Object> panRoot;
    engine::Ref<engine::Object> cameraObject;
    engine::Ref<game::Inertia> inertia;
};
void SetBattleLayers(engine::World& world);
void BuildBattleLook(engine::World& world);
BattleCameraRig BuildBattleCameraRig(engine::World& world, const glm::vec3& panRoot,
                                     float cameraMinX, float cameraMaxX);

void RegisterGameScene();
void BuildGameScene(engine::World& world);
const GameSceneRefs& LastGameScene();

}  // namespace content
