#pragma once
// AimedModeController: the magazine, shoot and reload cycle shared by the aimed-weapon rigs
// (rocket launcher, airstrike, sniper rifle). One sits on each rig's root object; the rig's panel
// binds its shoot, reload and back buttons to OnButtonShoot, OnButtonReload and OnButtonBack.
//
// States (state-action convention; `_action` runs every frame while the rig is active):
//   ActionShooting          — shoot button live; entered at the rig's first start and whenever a
//                             reload completes, always with a full magazine;
//   ActionNeedPressReload   — the magazine is empty: only the reload button shows;
//   ActionReloadingProgress — the slider fills at ReloadRate() per second; above 0.99 the rig is
//                             back to ActionShooting with a full magazine.
// The magazine size is the number of `_bulletIcons`; icon i shows while i < `_bulletCount`.
// Every shot attaches a SniperRecoil to the rig. A rig that is deactivated keeps its state and
// continues from it when it is shown again. Missing buttons, slider or icons are skipped.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiSlider;
}

namespace game {

class AimedModeController : public engine::Component {
public:
    using Action = void (AimedModeController::*)();

    float _speed = 1000.f;            // not used
    glm::vec3 _translateVector{0.f};  // not used
    std::vector<engine::Ref<engine::Object>> _bulletIcons;
    int _bulletCount = 0;
    engine::Ref<engine::Object> _buttonReload;
    engine::Ref<engine::UiSlider> _reloadSlider;
    Action _action = nullptr;
    float _reloadProgress = 0.f;
    engine::Ref<engine::Object> _buttonShoot;
    std::string _rocketTemplate;             // the projectile launched (unused by the rifle)
    engine::Ref<engine::Object> _rocketPos;  // launch point and direction

    void OnStart() override;
    void OnUpdate() override;

    void OnButtonShoot();
    void OnButtonReload();
    void OnButtonBack();

    void StartActionShooting();
    void ActionShooting();
    void StartActionNeedPressReload();
    void ActionNeedPressReload();
    void StartActionReloadingProgress();
    void ActionReloadingProgress();
    void UpdateAmmoCount();

    int MagazineSize() const { return static_cast<int>(_bulletIcons.size()); }

    static void DescribeMethods(engine::MethodTable<AimedModeController> m);

protected:
    // Reload progress gained per second.
    virtual float ReloadRate() const = 0;
    // One shot: what leaves the rig.
    virtual void Fire() = 0;
    virtual void PlayLaunchSound() = 0;
    virtual void PlayDryFireSound() = 0;
    virtual void PlayReloadSound() = 0;
};

}  // namespace game
