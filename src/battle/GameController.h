#pragma once
// GameController: runs the formation battle of the Game scene, from the scene start to the reload
// after victory or defeat. One per scene; published in `Instance` when it starts.
//
// States (state-action convention, `_action` is called every frame):
//   ActionSetupFormation — refreshes the gold label while the player places units on the grid;
//   ActionGame           — after the battle button: evaluates the battle once per second (a wave
//                          of reinforcements, victory, or defeat);
//   ActionGameWin / ActionGameOver — nothing; a delayed "ReloadLevel" reloads the scene.
// The army templates are instantiated through GameFactory at the origin (waves around the main
// camera's x); a missing template is skipped, and an army that yields no unit is a victory at the
// first evaluation. Buttons of the battle UI bind to the parameterless public operations.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "model/PremiumModes.h"

namespace game {

class Inertia;
class MoveCamera;

class GameController : public engine::Component {
public:
    using Action = void (GameController::*)();

    inline static thread_local engine::Ref<GameController>& Instance =
        engine::PerWorld<GameController, engine::Ref<GameController>>();
    inline static bool _loggedAppStart = false;

    // Template paths of the armies.
    static constexpr const char* kEnemyArmyPrefix = "EnemyArmies/EnemyArmyLevel";
    static constexpr const char* kAllyArmyPrefix = "AllyArmies/AllyArmy";
    static constexpr const char* kAddedEnemiesArmy = "EnemyArmies/AddedEnemiesArmy";
    static constexpr const char* kAddedEnemiesNormal = "EnemyArmies/AddedEnemiesNormal";
    static constexpr const char* kAddedEnemiesNormalA = "EnemyArmies/AddedEnemiesNormalA";
    static constexpr const char* kAddedEnemiesNormalB = "EnemyArmies/AddedEnemiesNormalB";
    static constexpr const char* kAddedEnemiesNormalC = "EnemyArmies/AddedEnemiesNormalC";
    static constexpr const char* kAddedEnemiesNormalD = "EnemyArmies/AddedEnemiesNormalD";
    static constexpr const char* kAddedEnemiesNormal2 = "EnemyArmies/AddedEnemiesNormal2";
    static constexpr const char* kAddedEnemiesNormal3 = "EnemyArmies/AddedEnemiesNormal3";
    // A wave's army group lands this far to one side of the camera, its normal group as far to
    // the other (farther still for the D group).
    static constexpr float kWaveOffset = 70.f;
    // From this level on the opponent's colour is drawn at random.
    static constexpr int kRandomEnemyColorLevel = 22;
    static constexpr float kWaveOffsetFar = 110.f;
    // Camera x that splits the field into the two halves of the wave's side toss.
    static constexpr float kWaveSplitX = -450.f;

    Action _action = nullptr;
    engine::Ref<Inertia> _inertia;
    engine::Ref<MoveCamera> _moveCamera;
    float _gameTime = 0.f;
    bool _game1secPassed = false;
    engine::Ref<engine::Object> _sniperMode;
    engine::Ref<engine::Object> _airstrikeMode;
    engine::Ref<engine::Object> _rocketMode;
    // The healing charge while that mode is on.
    engine::Ref<engine::Component> _healingBuffController;
    // Makes the healing charge on the controller's object; set by the scene that has one.
    inline static engine::Component& (*AddHealingCharge)(engine::Object&) = nullptr;

    bool Game1SecPassed() const { return _game1secPassed; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // ---- buttons and public operations ----
    void OnBattlePlay();
    void OnRestart();
    void ReloadLevel();
    void LateReload();
    void ClearPlayerCharacters();
    void SetYouLost();
    void OnButtonPause();
    void OnButtonResume();
    void OnButtonQuit();
    void OnButtonPremiumMode(PremiumModes mode);
    void OnButtonBackToSpectatorMode();
    // Chooses the opponent's colour for this battle from the level, never the player's.
    void SetEnemyColors();

    // ---- delayed calls by name ----
    void SetNewFeaturesImg();
    void SetFightOrder();
    void SetVictoryUI();
    void SetYouLostUI();

    // ---- states ----
    void ActionSetupFormation();
    void ActionGame();
    void ActionGameWin();
    void ActionGameOver();

    static void DescribeMethods(engine::MethodTable<GameController> m);

private:
    void OnVictory();
    // A special mode is on: a rig shows or the healing charge runs.
    bool ModeOn() const;
    void SendWave();
    void SetCameraComponentsEnabled(bool enabled);
};

}  // namespace game
