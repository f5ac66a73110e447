/*
 * Runs a formation battle from set-up to the reload of the scene. `_action` holds the method for
 * the current phase and OnUpdate calls it every frame: set-up, battle, then an empty one after
 * victory or defeat. OnBattlePlay sends the armies and starts the battle; from then on ActionGame
 * looks about once a second at who has anything left to fight. The special modes are an overlay on
 * the battle phase, and leaving one must restore the camera, the UI and the swipe controls
 * together.
 */
#include "battle/GameController.h"

#include <algorithm>
#include <string>

#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "battle/CameraAspect.h"
#include "battle/CameraFraming.h"
#include "battle/FormationButtonsVisuals.h"
#include "battle/FormationHistory.h"
#include "battle/GameUI.h"
#include "battle/Inertia.h"
#include "battle/MoveCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "production/CharacterManager.h"
#include "services/AnalyticsIntegration.h"
#include "services/InterstitialIntegration.h"
#include "services/NotificationIntegration.h"
#include "units/MaterialsSettings.h"

namespace game {

namespace {

constexpr float kFightOrderDelay = 0.22f;
constexpr float kResultUiDelay = 2.f;
// The result panel comes up 2 seconds after the end, so it stays for 3 seconds after a victory and
// half a second after a defeat.
constexpr float kReloadAfterVictory = 5.f;
constexpr float kReloadAfterDefeat = 2.5f;
constexpr float kLateReloadDelay = 0.04f;
constexpr float kEvaluationPeriod = 1.f;
constexpr float kSpectatorPitch = 36.139f;
constexpr float kSpectatorFieldOfView = 60.f;

bool Coin() {
    return engine::Random::Value() > 0.5f;
}

void Spawn(const std::string& path, float x) {
    GameFactory::CreateSceneObject(path, {x, 0.f, 0.f});
}

}  // namespace

// Picks a colour for the opponent that differs from the player's: by level at first, at random
// from `kRandomEnemyColorLevel` on.
void GameController::SetEnemyColors() {
    const MaterialsSettings* materials = MaterialsSettings::Instance.Get();
    const int n = materials ? materials->ColorCount() : 0;
    // With fewer than two colours there is no other one to give, and the colour stays as it was.
    if (n < 2) {
        return;
    }
    const int p = GameModel::PlayerColor();
    // Steps past the player's colour and wraps round: with 5 colours and the player on 4, a 4
    // becomes 5 and then 0.
    const auto awayFromPlayer = [&](int c) {
        if (c == p) {
            c += 1;
        }
        return c > n - 1 ? 0 : c;
    };
    // The level wrapped into the colour count: level 12 with 5 colours gives 2.
    int c = GameModel::Level();
    while (c >= n) {
        c -= n;
    }
    c = awayFromPlayer(std::max(c, 0));
    if (GameModel::Level() >= kRandomEnemyColorLevel) {
        c = awayFromPlayer(engine::Random::Range(0, n));
    }
    GameModel::EnemyUnitColor = c;
}

void GameController::OnStart() {
    if (!_loggedAppStart) {
        AnalyticsIntegration::LogEvent("Start App");
        _loggedAppStart = true;
    }
    AnalyticsIntegration::LogEvent("Start Level");
    Instance = this;
    engine::World& world = GetWorld();
    // The scale may still be 0 or slowed from what ran before.
    world.SetTimeScale(1.f);
    // A formation battle belongs to no campaign location; a castle battle's must not leak in.
    GameModel::LocationInfo.reset();
    GameModel::InitGame();
    SetEnemyColors();
    AnalyticsIntegration::Init();
    UnitsRegistry::Init();
    _action = &GameController::ActionSetupFormation;
    GameModel::OnStartInvoke();
    world.GetSystem<engine::RenderSystem>().Screen().sleepTimeout =
        engine::ScreenSettings::kNeverSleep;
    Invoke("SetNewFeaturesImg", 0.01f);
}

void GameController::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void GameController::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameController::SetNewFeaturesImg() {
    InterstitialIntegration::HideBanner();
}

// ---------------------------------------------------------------- formation setup

void GameController::ActionSetupFormation() {
    // Refreshed every frame, so placing, undoing and clearing need not report the gold to the UI.
    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->UpdateGold();
    }
}

void GameController::OnBattlePlay() {
    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->SetBlackLoadingTemp();
    }
    // Leaves `_action` on the set-up, so the player can add units and press again.
    if (GameModel::PlayerTroops.empty()) {
        NotificationIntegration::ShowNotification("", "First add some units!");
        return;
    }

    const int level = GameModel::Level();
    int army = level;
    // From `MaxLevel` on the army is drawn: MaxLevel + 1 has a chance of 1/2, + 2 of 1/4, + 3 of
    // 1/8, + 4 of 1/16, and the remaining 1/16 falls to `MaxLevel` itself.
    if (level > GameModel::MaxLevel - 1) {
        army = GameModel::MaxLevel;
        for (int candidate = GameModel::MaxLevel + 1; candidate <= GameModel::MaxLevel + 4;
             ++candidate) {
            if (Coin()) {
                army = candidate;
                break;
            }
        }
    }
    Spawn(kEnemyArmyPrefix + std::to_string(army), 0.f);

    // Each further coin needs a higher level. Up to level 6 it stays 0; from level 10 on the
    // chances for 0, 1, 2 and 3 are 1/2, 1/4, 1/8 and 1/8. The template numbered 0 is spawned as
    // well.
    int ally = 0;
    if (level > 6 && Coin()) {
        ally = 1;
        if (level > 7 && Coin()) {
            ally = 2;
            if (level > 9 && Coin()) {
                ally = 3;
            }
        }
    }
    Spawn(kAllyArmyPrefix + std::to_string(ally), 0.f);
    // Which armies the draw sent, for a look at a battle afterwards (the log file keeps it).
    engine::Log("Battle at level " + std::to_string(level) + ": opponent army " +
                std::to_string(army) + ", third army " + std::to_string(ally));

    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->SetBattleUI();
    }
    if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
        grid->HideButtons();
    }
    // Saved before the fighting starts, because units that are gone are left out. The grid is
    // hidden rather than destroyed, so its markers can still be read.
    if (FormationHistory* history = FormationHistory::Instance.Get()) {
        history->SaveForLevel();
    }
    Invoke("SetFightOrder", kFightOrderDelay);
    SetCameraComponentsEnabled(true);
    if (CameraFraming* framing = CameraFraming::Instance.Get()) {
        framing->MoveIn();
    }
    // Opens the battle phase: the evaluation starts and the special modes become available.
    _action = &GameController::ActionGame;
    InterstitialIntegration::ShowBanner();
    // The horn that sends both armies off.
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->BattleStartSound(1.f);
    }
}

// Used at the start and again after every wave, so units already fighting receive the order again.
void GameController::SetFightOrder() {
    GameModel::OnPlayerSelectAttackInvoke();
    GameModel::OnOpponentSelectAttackInvoke();
}

void GameController::ClearPlayerCharacters() {
    // Walks a copy, so the deaths registered in the loop can change the live list without
    // upsetting the iteration.
    const GameModel::ObjectList troops = GameModel::PlayerTroops;
    for (auto it = troops.rbegin(); it != troops.rend(); ++it) {
        GameModel::RegisterPlayerTroopDeath(*it);
        if (engine::Object* unit = it->Get()) {
            GetWorld().Destroy(*unit);
        }
    }
    if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
        grid->RestartButtons();
    }
    // The whole budget is set anew, where undo gives back the price of one unit.
    GameModel::ResetGold();
    engine::Log(" GameModel.PlayerTroops = " + std::to_string(GameModel::PlayerTroops.size()));
}

// ---------------------------------------------------------------- the battle

void GameController::ActionGame() {
    // Scaled time, so nothing is evaluated while the game is paused.
    _gameTime += GetWorld().DeltaTime();
    if (!(_gameTime > kEvaluationPeriod)) {
        return;
    }
    _gameTime = 0.f;
    _game1secPassed = true;

    // Checked before the player's troops: if both sides are empty at the same look, the player
    // wins.
    if (GameModel::PlayerTargets.empty()) {
        const bool bigArmy =
            GameModel::PlayerNonHumanTroops.size() > 7 || GameModel::PlayerHumanTroops.size() > 12;
        // Above level 15 a large army has a 9 in 10 chance of facing another wave instead of
        // winning. The draw is repeated whenever the targets run out, so several waves can follow
        // each other.
        if (engine::Random::Value() < 0.9f && GameModel::Level() > 15 && bigArmy) {
            SendWave();
            return;
        }
        OnVictory();
    } else if (GameModel::PlayerTroops.empty()) {
        SetYouLost();
    }
}

// Sends two groups to opposite sides of the camera's x: the added army at `cx + d`, the normal
// enemies at `x`.
void GameController::SendWave() {
    const int level = GameModel::Level();
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    const float cx = camera ? camera->GetTransform().Position().x : 0.f;

    const bool high = engine::Random::Value() > 0.5f;
    // Left of the view when `high` agrees with the camera being right of the split, otherwise
    // right of it. As `high` is an even draw, both sides are equally likely.
    const float d = high == (cx > kWaveSplitX) ? -kWaveOffset : kWaveOffset;
    Spawn(kAddedEnemiesArmy, cx + d);
    // Copies stack on the same spot: up to two through level 30, up to three above it.
    if (level > 15 && Coin()) {
        Spawn(kAddedEnemiesArmy, cx + d);
    }
    if (level > 30 && Coin()) {
        Spawn(kAddedEnemiesArmy, cx + d);
    }

    float x = cx - d;
    std::string normal;
    // Each branch throws a new coin. Above level 35 the chances down the chain are 1/2, 1/4, 1/8,
    // 1/16 and 1/16; through level 20, B and D get 1/4 each and the other two drop out.
    if (Coin()) {
        normal = kAddedEnemiesNormal;
    } else if (Coin() && level > 35) {
        normal = kAddedEnemiesNormalA;
    } else if (Coin()) {
        normal = kAddedEnemiesNormalB;
    } else if (Coin() && level > 20) {
        normal = kAddedEnemiesNormalC;
    } else {
        normal = kAddedEnemiesNormalD;
        // Stays on the side away from the added army, at the far offset.
        x = d > 0.f ? cx - kWaveOffsetFar : cx + kWaveOffsetFar;
    }
    Spawn(normal, x);

    // The extra groups answer the size of the player's army and add up: 14 non-human troops bring
    // both this one and the next.
    if (GameModel::PlayerNonHumanTroops.size() > 10 || GameModel::PlayerStrongTroops.size() > 2) {
        Spawn(kAddedEnemiesNormal2, x);
    }
    if (GameModel::PlayerNonHumanTroops.size() > 13) {
        Spawn(kAddedEnemiesNormal3, x);
    }
    if (level > 30) {
        Spawn(kAddedEnemiesNormal, x);
    }
    GameModel::AdditionalEnemyUnits = true;
    // The new units have had no order yet.
    Invoke("SetFightOrder", kFightOrderDelay);
}

bool GameController::ModeOn() const {
    for (const auto& rig : {_sniperMode, _rocketMode, _airstrikeMode}) {
        if (rig && rig->ActiveSelf()) {
            return true;
        }
    }
    // Healing has no rig to look at; the component it attached shows that it is on.
    return static_cast<bool>(_healingBuffController);
}

void GameController::OnVictory() {
    // The result panels come up over the spectator view, never over a scope or a launcher.
    if (ModeOn()) {
        // Must come before `_action` changes, because the way back switches the swipe camera on
        // only during the battle phase.
        OnButtonBackToSpectatorMode();
    }
    GameModel::OnPlayerWinInvoke();
    Invoke("SetVictoryUI", kResultUiDelay);
    GameModel::OnPlayerSelectIdleInvoke();
    Invoke("ReloadLevel", kReloadAfterVictory);
    InterstitialIntegration::AllowShowInterstitial = true;
    const int level = GameModel::Level() + 1;
    // Raised before the reload, so the next scene starts on the new level. The formation was
    // stored under the old one.
    GameModel::SetLevel(level);
    // Groups levels by tens: 23 / 10 is 2, which logs "Level_By10 20".
    AnalyticsIntegration::LogEvent("Level_By10 " + std::to_string(level / 10) + "0");
    _action = &GameController::ActionGameWin;
}

// Does nothing, and so does ActionGameOver: with either as the current action the evaluation
// stops, so the result is not reached twice, and the special modes refuse to start.
void GameController::ActionGameWin() {}

void GameController::ActionGameOver() {}

void GameController::SetVictoryUI() {
    InterstitialIntegration::HideBanner();
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        if (SoundsGroup* win = sounds->_winSounds.Get()) {
            win->PlayRandomSound();
        }
    }
    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->SetVictoryUI();
    }
}

// The level is left as it is, so the reload brings the same one again.
void GameController::SetYouLost() {
    if (ModeOn()) {
        OnButtonBackToSpectatorMode();
    }
    GetWorld().SetTimeScale(1.f);
    InterstitialIntegration::AllowShowInterstitial = true;
    Invoke("SetYouLostUI", kResultUiDelay);
    Invoke("ReloadLevel", kReloadAfterDefeat);
    GameModel::OnOpponentSelectIdleInvoke();
    _action = &GameController::ActionGameOver;
}

void GameController::SetYouLostUI() {
    InterstitialIntegration::HideBanner();
    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->SetYouLostUI();
    }
}

// ---------------------------------------------------------------- reloads

void GameController::ReloadLevel() {
    if (CharacterManager* manager = CharacterManager::Instance.Get()) {
        manager->UnitSelectAction.Clear();
    }
    // A restart from the pause arrives here with the scale at 0.
    GetWorld().SetTimeScale(1.f);
    Invoke("LateReload", kLateReloadDelay);
}

void GameController::LateReload() {
    GetWorld().LoadScene("Game");
}

void GameController::OnRestart() {
    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->SetBlackOverlay();
    }
    ReloadLevel();
}

// ---------------------------------------------------------------- pause and quit

void GameController::SetCameraComponentsEnabled(bool enabled) {
    // CameraFraming's zoom and arrow keys check this component too, so they stop and return with
    // it.
    if (Inertia* inertia = _inertia.Get()) {
        inertia->SetEnabled(enabled);
    }
    if (MoveCamera* move = _moveCamera.Get()) {
        move->SetEnabled(enabled);
    }
}

void GameController::OnButtonPause() {
    GetWorld().SetTimeScale(0.f);
    SetCameraComponentsEnabled(false);
    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->SetPausedUI();
    }
}

void GameController::OnButtonResume() {
    GetWorld().SetTimeScale(1.f);
    SetCameraComponentsEnabled(true);
    if (GameUI* ui = GameUI::Instance.Get()) {
        ui->SetBattleUI();
    }
}

void GameController::OnButtonQuit() {
    GetWorld().Quit();
}

// ---------------------------------------------------------------- special modes

void GameController::OnButtonPremiumMode(PremiumModes mode) {
    // Outside the battle phase a press would overwrite the saved camera place and change the UI of
    // another phase.
    if (_action != &GameController::ActionGame) {
        return;
    }
    engine::Log(std::string("OnButtonPremiumMode ") + PremiumModeName(mode));
    // Noted before a rig is switched on, while the camera still stands in the spectator view.
    if (const engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        CameraAspect::CameraStartPos = camera->GetTransform().LocalPosition();
    }
    GameUI* ui = GameUI::Instance.Get();
    // An aimed weapon takes the drags for its aiming: the swipe camera rests until the way back.
    auto activate = [this](const engine::Ref<engine::Object>& rig) {
        SetCameraComponentsEnabled(false);
        if (engine::Object* o = rig.Get()) {
            o->SetActive(true);
        }
    };
    switch (mode) {
        case PremiumModes::RPGMode:
            if (ui) {
                ui->SetRocketMode();
            }
            activate(_rocketMode);
            break;
        case PremiumModes::SniperMode:
            if (ui) {
                ui->SetSniperMode();
            }
            activate(_sniperMode);
            break;
        case PremiumModes::AirstrikeMode:
            if (ui) {
                ui->SetAirstrikeMode();
            }
            activate(_airstrikeMode);
            break;
        case PremiumModes::HealingMode:
            if (ui) {
                ui->SetHealingBuffMode();
            }
            // At most one healing component at a time. It comes from a hook that may be unset, and
            // then just the UI changes. The swipe camera stays on in this mode.
            if (!_healingBuffController && AddHealingCharge) {
                _healingBuffController = &AddHealingCharge(GetObject());
            }
            break;
        default:
            break;
    }
}

// Ends whichever mode is on, and also works when none is: rigs off, healing removed, camera and UI
// back to the battle view.
void GameController::OnButtonBackToSpectatorMode() {
    GameUI* ui = GameUI::Instance.Get();
    if (ui) {
        ui->ReturnToBattleUI();
        ui->SetBattleUI();
    }
    // Every rig goes, not only the sniper's: a rig left showing would keep aiming and steering the
    // camera in the spectator view.
    for (const auto& rig : {_sniperMode, _rocketMode, _airstrikeMode}) {
        if (engine::Object* o = rig.Get()) {
            o->SetActive(false);
        }
    }
    if (ui) {
        ui->HideHealingBuffMode();
        ui->ActivatePremiumButtons();
    }
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        engine::Transform& t = camera->GetTransform();
        t.SetLocalEulerAngles({kSpectatorPitch, 0.f, 0.f});
        const glm::vec3 start = CameraAspect::CameraStartPos;
        // Height and depth come from the saved place, but x stays, so the view returns over the
        // part of the field it was last at.
        t.SetLocalPosition({t.LocalPosition().x, start.y, start.z});
        // Back to the battle view's own zoom.
        const CameraFraming* framing = CameraFraming::Instance.Get();
        camera->SetFieldOfView(framing ? framing->BattleFieldOfView() : kSpectatorFieldOfView);
    }
    if (engine::Component* healing = _healingBuffController.Get()) {
        GetWorld().Destroy(*healing);
    }
    // Emptied at once, so ModeOn reports no mode and the next healing press can attach a new
    // component.
    _healingBuffController.Reset();
    // After the battle the swipe camera is not switched on again.
    if (_action == &GameController::ActionGame) {
        SetCameraComponentsEnabled(true);
    }
}

// Invoke finds its targets by these names, so "SetFightOrder", "LateReload" and the others passed
// to it must be spelled the same here.
void GameController::DescribeMethods(engine::MethodTable<GameController> m) {
    m.Add("OnBattlePlay", &GameController::OnBattlePlay);
    m.Add("OnRestart", &GameController::OnRestart);
    m.Add("ReloadLevel", &GameController::ReloadLevel);
    m.Add("LateReload", &GameController::LateReload);
    m.Add("ClearPlayerCharacters", &GameController::ClearPlayerCharacters);
    m.Add("SetYouLost", &GameController::SetYouLost);
    m.Add("OnButtonPause", &GameController::OnButtonPause);
    m.Add("OnButtonResume", &GameController::OnButtonResume);
    m.Add("OnButtonQuit", &GameController::OnButtonQuit);
    m.Add("OnButtonBackToSpectatorMode", &GameController::OnButtonBackToSpectatorMode);
    m.Add("SetNewFeaturesImg", &GameController::SetNewFeaturesImg);
    m.Add("SetFightOrder", &GameController::SetFightOrder);
    m.Add("SetVictoryUI", &GameController::SetVictoryUI);
    m.Add("SetYouLostUI", &GameController::SetYouLostUI);
}

}  // namespace game
