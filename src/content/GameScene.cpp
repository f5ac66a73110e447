/*
 * Builds the formation battle in a fixed order: layer rules and look, ground and scenery, camera
 * rig, game components, then the screen UI and the mode rigs that need it. BuildGameScene hands a
 * chosen campaign location to the castle builder; otherwise it wires the pieces to each other and
 * collects them in a GameSceneRefs, stored per world when the build is done. The controller, troop
 * manager and grid come before the UI because its inputs and the formation history point at them.
 * RegisterGameScene ties the builders to their names.
 */
#include "content/GameScene.h"
#include "model/PhysicsLayers.h"

#include "audio/GameSounds.h"
#include "battle/CameraAspect.h"
#include "battle/CameraFraming.h"
#include "battle/FormationButton.h"
#include "battle/FormationButtonsVisuals.h"
#include "battle/FormationHistory.h"
#include "battle/GameController.h"
#include "battle/GameUI.h"
#include "battle/Inertia.h"
#include "battle/MoveCamera.h"
#include "campaign/UnitsSelectUI.h"
#include "content/CastleScene.h"
#include "content/FieldLayout.h"
#include "content/MenuScenes.h"
#include "content/Obstacles.h"
#include "content/OpponentPreview.h"
#include "content/PlaceHint.h"
#include "content/SoundBoard.h"
#include "content/Terrain.h"
#include "content/TroopData.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/core/WorldState.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiRect.h"
#include "fx/FirstSecond.h"
#include "model/GameModel.h"
#include "modes/HealingBuffController.h"
#include "production/CharacterManager.h"
#include "production/Troop.h"
#include "services/InterstitialIntegration.h"
#include "units/HUDFPS.h"

namespace content {

namespace {

using engine::ColorFromHex;

// The camera looks down on the field at this pitch (the special modes restore it).
constexpr float kCameraPitch = 36.139f;
// Must stay beyond the fog's end (400 in BuildBattleLook), so that ground has faded into the fog
// colour before the far plane cuts it off.
constexpr float kCameraFar = 600.f;

// The refs of the Game scene last built in this world.
GameSceneRefs& Last() {
    // One slot per world, default-made on first use, so LastGameScene called before a build
    // returns empty refs and two worlds do not overwrite each other's.
    return engine::PerWorld<GameSceneRefs, GameSceneRefs>();
}

// Creates a drawn shape with its own material, named after the object. It adds no collider, so a
// caller that wants the shape to be hit or walked on adds that itself, as BuildGround does for the
// ground but not for the foreground.
engine::Object& Mesh(engine::World& world, const char* name, engine::MeshKind kind,
                     const glm::vec3& position, const glm::vec3& size, engine::Color color) {
    engine::Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(engine::MakeMaterial(color, name));
    return o;
}

}  // namespace

// Sets a daylight default in the world's render settings and adds a sun. It has to run before
// BuildGround, whose terrain step then dresses light and fog for the chosen background; run
// afterwards, it would overwrite them.
void BuildBattleLook(engine::World& world) {
    engine::RenderSettings& settings = world.GetSystem<engine::RenderSystem>().Settings();
    settings.ambientLight = {0.45f, 0.47f, 0.5f, 1.f};
    settings.fog = true;
    settings.fogColor = {0.75f, 0.85f, 0.95f, 1.f};
    settings.fogStart = 90.f;
    settings.fogEnd = 400.f;

    engine::Object& sun = world.CreateObject("Directional Light");
    sun.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetIntensity(0.9f);
    light.SetColor({1.f, 0.96f, 0.88f, 1.f});
    light.SetShadows(engine::LightShadows::Soft);
}

namespace {

// The ground box is one unit thick and centred at y -0.5, which puts its top face at y 0. Mesh,
// collider and walkable surface share one size vector; sizing one of them differently would part
// what is seen from what can be hit or walked on.
void BuildGround(engine::World& world) {
    const float length = field::kGroundMaxX - field::kGroundMinX;
    const float depth = field::kGroundMaxZ - field::kGroundMinZ;
    const glm::vec3 center{0.5f * (field::kGroundMinX + field::kGroundMaxX), -0.5f,
                           0.5f * (field::kGroundMinZ + field::kGroundMaxZ)};
    const glm::vec3 size{length, 1.f, depth};
    engine::Object& ground =
        Mesh(world, "Ground", engine::MeshKind::Box, center, size, ColorFromHex(0x6aa84f));
    ground.SetTag("Battle ground");
    ground.SetLayer(game::PhysicsLayers::kGroundLayer);
    ground.AddComponent<engine::BoxCollider>().SetSize(size);
    auto& walk = ground.AddComponent<engine::NavSurface>();
    walk.SetSize(size);

    // Grass below the camera, only seen: the view reaches nearer than the walkable strip, and
    // without it the bottom of the screen shows the void.
    constexpr float kApronDepth = 60.f;
    // Its top lies at y -0.01, just under the ground's, and its far edge meets the ground's near
    // edge. The extra 400 of length puts 200 units beyond either end of the field.
    engine::Object& apron = Mesh(world, "Foreground", engine::MeshKind::Box,
                                 {center.x, -0.51f, field::kGroundMinZ - 0.5f * kApronDepth},
                                 {length + 400.f, 1.f, kApronDepth}, ColorFromHex(0x62a047));

    // The battle's background kind dresses the field: ground colour, road, light and fog,
    // scenery, water and the enemy's house.
    TerrainField terrain;
    terrain.minX = field::kGroundMinX;
    terrain.maxX = field::kGroundMaxX;
    terrain.minZ = field::kGroundMinZ;
    terrain.maxZ = field::kGroundMaxZ;
    terrain.roadMinZ = field::kPavementMinZ;
    terrain.roadMaxZ = field::kPavementMaxZ;
    terrain.houseX = field::kEnemyHouseX;
    // Both renderers are handed over so that a background's ground colour reaches the foreground
    // too and no seam shows between them.
    terrain.ground = {ground.GetComponent<engine::MeshRenderer>(),
                      apron.GetComponent<engine::MeshRenderer>()};
    // A constant seed, so the scenery's random choices do not change from one build to the next.
    terrain.seed = 7u;
    BuildTerrain(world.CreateObject("Scenery"), game::GameModel::BackgroundType, terrain);
}

}  // namespace

// The pan root carries the camera; the two markers bound the camera's x while panning.
BattleCameraRig BuildBattleCameraRig(engine::World& world, const glm::vec3& panRoot,
                                     float cameraMinX, float cameraMaxX) {
    // The root and the two markers are separate top-level objects. The markers must not become
    // children of the root: they would then move with the pan and no longer bound it.
    engine::Object& root = world.CreateObject("Camera Pan Root");
    root.GetTransform().SetPosition(panRoot);
    engine::Object& minX = world.CreateObject("Camera Min X");
    minX.GetTransform().SetPosition({cameraMinX, 0.f, 0.f});
    engine::Object& maxX = world.CreateObject("Camera Max X");
    maxX.GetTransform().SetPosition({cameraMaxX, 0.f, 0.f});

    // A child of the root, so position and pitch here are local and panning the root carries the
    // camera along without touching its aspect placement.
    engine::Object& cameraObject = world.CreateObject("Main Camera", &root.GetTransform());
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.GetTransform().SetLocalPosition(game::CameraAspect::kDefaultPos);
    cameraObject.GetTransform().SetLocalEulerAngles({kCameraPitch, 0.f, 0.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClipPlanes(0.3f, kCameraFar);
    cameraObject.AddComponent<game::CameraAspect>();

    // Off until the battle starts: during set-up a drag must not pan away from the grid.
    auto& inertia = cameraObject.AddComponent<game::Inertia>();
    inertia.refObject = &root;
    inertia._minXPos = &minX;
    inertia._maxXPos = &maxX;
    inertia.SetEnabled(false);
    auto& move = cameraObject.AddComponent<game::MoveCamera>();
    move.inertia = &inertia;
    move._root = &root;
    move.SetEnabled(false);

    BattleCameraRig rig;
    rig.camera = &camera;
    rig.panRoot = &root;
    rig.inertia = &inertia;
    rig.cameraObject = &cameraObject;
    return rig;
}

// Acts on the world's physics settings rather than on objects, so it also covers units placed
// later. Three pairs are switched off: the ray-skipping layer with itself, with the ground and
// with the unit layer.
void SetBattleLayers(engine::World& world) {
    // Placed units sit on the layer rays skip; like the unit layer they need no pairs with each
    // other or with the ground.
    auto& physics = world.GetSystem<engine::Physics>();
    physics.SetLayerCollision(engine::Physics::kIgnoreRaycastLayer,
                              engine::Physics::kIgnoreRaycastLayer, false);
    physics.SetLayerCollision(engine::Physics::kIgnoreRaycastLayer,
                              game::PhysicsLayers::kGroundLayer, false);
    physics.SetLayerCollision(engine::Physics::kIgnoreRaycastLayer, game::PhysicsLayers::kUnitLayer,
                              false);
}

namespace {

// Body of the marker template. The collider is kMarkerSize wide (3.2) and stands from y 0 to 0.4;
// the drawn plate is 80 % of that, 2.56, and 0.04 high, so neighbouring markers show a gap while a
// tap between the plates can still hit one.
void BuildFormationButton(engine::Object& root) {
    root.AddComponent<game::FormationButton>();
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetCenter({0.f, 0.2f, 0.f});
    box.SetSize({kMarkerSize, 0.4f, kMarkerSize});
    auto& mesh = root.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(engine::MeshKind::Box);
    mesh.SetCenter({0.f, 0.02f, 0.f});
    mesh.SetSize({kMarkerSize * 0.8f, 0.04f, kMarkerSize * 0.8f});
    // Made once and shared by the markers, so changing this material changes all of them.
    static const engine::MaterialRef material =
        engine::MakeMaterial({1.f, 1.f, 1.f, 0.45f}, "FormationButton");
    mesh.SetSharedMaterial(material);
}

}  // namespace

// Entry point of the scene. The castle branch returns before any refs are collected, so
// LastGameScene keeps what an earlier formation build stored.
void BuildGameScene(engine::World& world) {
    // A chosen campaign location makes this scene a castle battle.
    if (game::GameModel::LocationInfo) {
        BuildCastleBattleScene(world);
        return;
    }
    // Before anything reads the level: it may still hold the campaign's zone.
    game::GameModel::EnterFormationBattle();
    GameSceneRefs refs;
    engine::World::BuildScope build(world);

    SetBattleLayers(world);
    BuildBattleLook(world);
    BuildGround(world);
    // Obstacle rows never stand where units are placed or spawn: the grid, and the level's
    // armies with their allies.
    BuildObstacleClearZone(world, "Obstacle-free grid", field::kGridMin.x - 6.f,
                           field::kGridMax.x + 6.f, field::kGridMin.z - 6.f,
                           field::kGridMax.z + 6.f);
    // Arguments run min x, max x, min z, max z. The zone begins 8 units before the enemy's front
    // and ends 24 behind its rear.
    BuildObstacleClearZone(world, "Obstacle-free armies", field::kEnemyFrontX - 8.f,
                           field::kEnemyRearX + 24.f, -6.f, 40.f);
    const BattleCameraRig rig =
        BuildBattleCameraRig(world, field::kPanRoot, field::kCameraMinX, field::kCameraMaxX);
    refs.camera = rig.camera;
    refs.panRoot = rig.panRoot;
    refs.inertia = rig.inertia;
    engine::Object& cameraObject = *rig.cameraObject;
    auto& framing = cameraObject.AddComponent<game::CameraFraming>();
    framing.camera = rig.camera;
    framing.panRoot = rig.panRoot;
    framing.inertia = rig.inertia;
    // Framing works from two spans: the grid's corners for the set-up view and, for the look at
    // the opponent, x from the enemy front to 10 units past its rear.
    framing.gridMin = field::kGridMin;
    framing.gridMax = field::kGridMax;
    framing.opponentMinX = field::kEnemyFrontX;
    framing.opponentMaxX = field::kEnemyRearX + 10.f;
    framing.formationRoot = field::kPanRoot;
    framing.battleRoot = field::kBattlePanRoot;
    framing.battleViewX = field::kBattleViewX;
    framing.battleFieldOfView = field::kBattleFieldOfView;

    game::BuildBattleSoundBoard(world.CreateObject("GameSounds"));
    world.CreateObject("HUDFPS").AddComponent<game::HUDFPS>();

    const TroopDataSet& troops = GetTroopData();
    auto& manager = world.CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
    manager.troops = MakeTroops(troops);
    refs.characterManager = &manager;

    engine::Object& gridObject = world.CreateObject("FormationButtons");
    gridObject.GetTransform().SetPosition(field::kGridCenter);
    auto& grid = gridObject.AddComponent<game::FormationButtonsVisuals>();
    grid._characterManager = &manager;
    refs.grid = &grid;

    auto& controller = world.CreateObject("GameController").AddComponent<game::GameController>();
    controller._inertia = refs.inertia;
    controller._moveCamera = cameraObject.GetComponent<game::MoveCamera>();
    refs.controller = &controller;
    // Sits on the controller's own object and needs both the manager and the grid, hence its place
    // after all three exist.
    auto& history = controller.GetObject().AddComponent<game::FormationHistory>();
    history.manager = &manager;
    history.grid = &grid;

    engine::Object& ads = world.CreateObject("Ads");
    ads.AddComponent<game::InterstitialIntegration>();
    // Consent switches the advertising object on; Escape's question and the review invitation.
    BuildBattleServices(world, ads);
    // The opponent's lines, to look at before BATTLE.
    BuildOpponentPreview(world);

    GameSceneUiInputs inputs;
    inputs.controller = &controller;
    inputs.mainCamera = &cameraObject;
    inputs.units = MakeUnitButtons(troops);
    refs.ui = BuildGameSceneUi(world, inputs);
    // The formation view keeps the grid clear of the unit panel.
    if (game::UnitsSelectUI* panel = refs.ui.unitsSelect.Get()) {
        cameraObject.GetComponent<game::CameraFraming>()->panel =
            panel->GetObject().GetComponent<engine::UiRect>();
    }
    // Needs refs.ui filled, so it follows BuildGameSceneUi.
    refs.modes = BuildModeRigs(world, controller, refs.ui);
    if (game::GameUI* gameUi = refs.ui.gameUI.Get()) {
        if (engine::Object* formation = gameUi->_gameUI.Get()) {
            refs.placeTutorial = BuildPlaceHint(*formation);
        }
    }
    // A static hook: battle code can attach the healing component through it without knowing its
    // type.
    game::GameController::AddHealingCharge = [](engine::Object& o) -> engine::Component& {
        return o.AddComponent<game::HealingBuffController>();
    };

    // Stored last, so the refs are complete when LastGameScene hands them out.
    Last() = refs;
}

void RegisterGameScene() {
    game::PhysicsLayers::Register();
    // The facing components wait for the formation battle's first second.
    game::FirstSecond::FirstSecondPassed = [] {
        // With no controller in the world there is nothing to wait for and the answer is true;
        // otherwise the controller's own first-second flag decides.
        const game::GameController* controller = game::GameController::Instance.Get();
        return !controller || controller->Game1SecPassed();
    };
    engine::RegisterTemplate(kFormationButtonTemplate, BuildFormationButton);
    engine::RegisterScene(kGameScene, BuildGameScene);
}

const GameSceneRefs& LastGameScene() {
    return Last();
}

}  // namespace content
