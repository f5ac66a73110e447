/*
 * Runs a magazine, shoot and reload cycle in which button presses and reload progress switch a
 * member function pointer that OnUpdate calls. Shots count the magazine down to the reload prompt,
 * the reload button starts the timed fill, and its completion refills the magazine. Derived
 * classes supply the reload rate, the shot itself and the sounds.
 */
#include "modes/AimedModeController.h"

#include "battle/GameController.h"
#include "engine/core/World.h"
#include "engine/ui/UiControls.h"
#include "modes/SniperRecoil.h"

namespace game {

namespace {

constexpr float kReloadDone = 0.99f;

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* p = o.Get()) {
        p->SetActive(on);
    }
}

}  // namespace

void AimedModeController::OnStart() {
    StartActionShooting();
}

void AimedModeController::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void AimedModeController::StartActionShooting() {
    _bulletCount = MagazineSize();
    Show(_buttonReload, false);
    if (engine::UiSlider* slider = _reloadSlider.Get()) {
        slider->GetObject().SetActive(false);
    }
    Show(_buttonShoot, true);
    _action = &AimedModeController::ActionShooting;
    UpdateAmmoCount();
}

// Nothing to do per frame: OnButtonShoot drives the way out of this state.
void AimedModeController::ActionShooting() {}

void AimedModeController::StartActionNeedPressReload() {
    _action = &AimedModeController::ActionNeedPressReload;
    Show(_buttonReload, true);
    Show(_buttonShoot, false);
}

void AimedModeController::ActionNeedPressReload() {}

void AimedModeController::StartActionReloadingProgress() {
    PlayReloadSound();
    _action = &AimedModeController::ActionReloadingProgress;
    _reloadProgress = 0.f;
    if (engine::UiSlider* slider = _reloadSlider.Get()) {
        slider->GetObject().SetActive(true);
    }
    Show(_buttonReload, false);
    Show(_buttonShoot, false);
}

void AimedModeController::ActionReloadingProgress() {
    // Scaled by frame time, so the duration does not depend on the frame rate. With a rate of 0.5
    // and frames of 0.1 seconds, each frame adds 0.05 and 0.99 is passed on the 20th.
    _reloadProgress += GetWorld().DeltaTime() * ReloadRate();
    if (engine::UiSlider* slider = _reloadSlider.Get()) {
        slider->SetValueWithoutNotify(_reloadProgress);
    }
    if (_reloadProgress > kReloadDone) {
        StartActionShooting();
    }
}

void AimedModeController::UpdateAmmoCount() {
    for (size_t i = 0; i < _bulletIcons.size(); ++i) {
        Show(_bulletIcons[i], static_cast<int>(i) < _bulletCount);
    }
}

void AimedModeController::OnButtonShoot() {
    // Also during a reload: the magazine is refilled only when the reload completes.
    if (_bulletCount <= 0) {
        PlayDryFireSound();
        return;
    }
    // The count drops before the icons are updated, so a magazine of 3 hides icon 2 on its first
    // shot.
    _bulletCount -= 1;
    GetObject().AddComponent<SniperRecoil>();
    UpdateAmmoCount();
    PlayLaunchSound();
    Fire();
    // Tested after the shot, so the last bullet still fires before the shoot button is hidden.
    if (_bulletCount == 0) {
        StartActionNeedPressReload();
    }
}

void AimedModeController::OnButtonReload() {
    StartActionReloadingProgress();
}

void AimedModeController::OnButtonBack() {
    if (GameController* controller = GameController::Instance.Get()) {
        controller->OnButtonBackToSpectatorMode();
    }
}

void AimedModeController::DescribeMethods(engine::MethodTable<AimedModeController> m) {
    m.Add("OnButtonShoot", &AimedModeController::OnButtonShoot);
    m.Add("OnButtonReload", &AimedModeController::OnButtonReload);
    m.Add("OnButtonBack", &AimedModeController::OnButtonBack);
}

}  // namespace game
