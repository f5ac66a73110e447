/*
 * Switches the unit panel between its pages by hiding everything and then showing one object. The
 * tab methods all go through that same path, so at most one page is on after a call. At start the
 * first page opens, and then a marker may be added for the current level, with the stored flag
 * keeping it from appearing again.
 */
#include "campaign/UnitsSelectTabs.h"

#include "model/GameModel.h"

namespace game {

namespace {

// Unassigned references are skipped, so a scene may leave out a page or marker.
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) {
        obj->SetActive(on);
    }
}

}  // namespace

void UnitsSelectTabs::DisableUI() {
    Show(_squareNewTabProjectile, false);
    Show(_squareNewTabRifle, false);
    Show(_squareNewTabPistol, false);
    Show(_unitsMelee, false);
    Show(_unitsPistol, false);
    Show(_unitsProjectile, false);
    Show(_unitsRifle, false);
    Show(_unitsMisc, false);
}

void UnitsSelectTabs::ShowPage(const engine::Ref<engine::Object>& page) {
    DisableUI();
    Show(page, true);
}

void UnitsSelectTabs::SetTabMelee() {
    ShowPage(_unitsMelee);
}
void UnitsSelectTabs::SetTabPistol() {
    ShowPage(_unitsPistol);
}
void UnitsSelectTabs::SetTabProjectile() {
    ShowPage(_unitsProjectile);
}
void UnitsSelectTabs::SetTabRifle() {
    ShowPage(_unitsRifle);
}
void UnitsSelectTabs::SetTabMisc() {
    ShowPage(_unitsMisc);
}

void UnitsSelectTabs::OnStart() {
    // This has to come before the marker is shown, because opening a page hides all the markers.
    SetTabMelee();
    const int level = GameModel::Level();
    if (GameModel::IsTabSquareShown(level)) {
        return;
    }
    // Stays null on levels without a new tab, and then nothing is shown or stored.
    const engine::Ref<engine::Object>* marker = nullptr;
    if (level == kPistolTabLevel) {
        marker = &_squareNewTabPistol;
    } else if (level == kProjectileTabLevel) {
        marker = &_squareNewTabProjectile;
    } else if (level == kRifleTabLevel) {
        marker = &_squareNewTabRifle;
    }
    if (marker) {
        Show(*marker, true);
        // Stored as soon as the marker shows, whether or not the player opens that tab.
        GameModel::SetTabSquareShown(level);
    }
}

void UnitsSelectTabs::DescribeMethods(engine::MethodTable<UnitsSelectTabs> m) {
    m.Add("SetTabMelee", &UnitsSelectTabs::SetTabMelee);
    m.Add("SetTabPistol", &UnitsSelectTabs::SetTabPistol);
    m.Add("SetTabProjectile", &UnitsSelectTabs::SetTabProjectile);
    m.Add("SetTabRifle", &UnitsSelectTabs::SetTabRifle);
    m.Add("SetTabMisc", &UnitsSelectTabs::SetTabMisc);
}

}  // namespace game
