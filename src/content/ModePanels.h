#pragma once
// The special modes of the Game scene: the three aimed-weapon rigs and what their panels hold.
//
// Each rig is a scene object, inactive until its mode is chosen, that the battle controller
// switches: its controller (magazine, shoot, reload), its aiming and, for the launchers, the
// ground marker of the landing point. The panels (made by BuildGameSceneUi with a title and a
// back button) get the magazine icons (rocket 4, airstrike 2, rifle 5), a FIRE button, a RELOAD
// button in the same spot, the reload progress bar and an aiming hint; the sniper's panel also
// gets the scope: a reticle and crosshair in the middle of the screen, where the shot goes.
//
// BuildModeRigs is called by the Game scene builder after the UI, inside its build.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiButton;
class UiSlider;
class World;
}  // namespace engine

namespace game {
class AirstrikeModeController;
class FieldAim;
class GameController;
class RocketModeController;
class SniperModeController;
class SniperScope;
}  // namespace game

namespace content {

struct GameSceneUi;

inline constexpr int kRocketMagazine = 4;
inline constexpr int kAirstrikeMagazine = 2;
inline constexpr int kSniperMagazine = 5;

// One rig's panel controls.
struct ModeRigControls {
    engine::Ref<engine::UiButton> shoot;
    engine::Ref<engine::UiButton> reload;
    engine::Ref<engine::UiSlider> slider;
    std::vector<engine::Ref<engine::Object>> icons;
};

struct ModeRigs {
    engine::Ref<game::RocketModeController> rocket;
    engine::Ref<game::AirstrikeModeController> airstrike;
    engine::Ref<game::SniperModeController> sniper;
    engine::Ref<game::FieldAim> rocketAim;
    engine::Ref<game::FieldAim> airstrikeAim;
    engine::Ref<game::SniperScope> scope;
    engine::Ref<engine::Object> rocketMarker;
    engine::Ref<engine::Object> airstrikeMarker;
    ModeRigControls rocketControls;
    ModeRigControls airstrikeControls;
    ModeRigControls sniperControls;
};

ModeRigs BuildModeRigs(engine::World& world, game::GameController& controller,
                       const GameSceneUi& ui);

}  // namespace content
