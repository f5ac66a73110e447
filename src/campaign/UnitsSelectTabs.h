#pragma once
// UnitsSelectTabs: the five pages of the unit panel (melee, pistol, projectile, rifle, misc) and
// the "new" markers of three tabs. Opening a tab shows its page alone and hides every marker. At
// start the melee page opens; on the first start at level 3, 5 or 10 the pistol, projectile or
// rifle marker shows, once per level ("TAB_SHOWN" + level in the store).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class UnitsSelectTabs : public engine::Component {
public:
    static constexpr int kPistolTabLevel = 3;
    static constexpr int kProjectileTabLevel = 5;
    static constexpr int kRifleTabLevel = 10;

    engine::Ref<engine::Object> _unitsMelee;
    engine::Ref<engine::Object> _unitsPistol;
    engine::Ref<engine::Object> _unitsProjectile;
    engine::Ref<engine::Object> _unitsRifle;
    engine::Ref<engine::Object> _unitsMisc;
    engine::Ref<engine::Object> _squareNewTabProjectile;
    engine::Ref<engine::Object> _squareNewTabRifle;
    engine::Ref<engine::Object> _squareNewTabPistol;

    void OnStart() override;

    void SetTabMelee();
    void SetTabPistol();
    void SetTabProjectile();
    void SetTabRifle();
    void SetTabMisc();

    static void DescribeMethods(engine::MethodTable<UnitsSelectTabs> m);

private:
    void DisableUI();
    void ShowPage(const engine::Ref<engine::Object>& page);
};

}  // namespace game
