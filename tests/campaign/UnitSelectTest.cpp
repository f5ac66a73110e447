// The unit selection panel: lock, grey and hidden states by level, buttons 8 and 9 before level 10,
// prices × 3, the selection frame and spinning weapon following CharacterManager's selection, the
// tab pages, greyed tabs and the new-tab markers.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "campaign/ButtonSelectCharacter.h"
#include "campaign/UnitsSelectTabs.h"
#include "campaign/UnitsSelectUI.h"
#include "campaign/WeaponContainerUI.h"
#include "engine/core/Log.h"
#include "engine/ui/UiGraphics.h"
#include "production/CharacterManager.h"

namespace {

using content::UnitButtonInfo;
using content::UnitTab;

// Builds the unit panel from small hand-made lists and checks what level, cost, selection and open
// tab do to its buttons. Melee numbers its units by position, and BuildWithManager gives the
// manager a troop for each in the same order, so one index names the button, the troop and the
// selection. A tap changes the manager's selection, and the buttons listening to UnitSelectAction
// move their frame and weapon to match. Those subscriptions and the prices arrive late, so time
// has to pass before they are read.
std::vector<UnitButtonInfo> Melee(std::vector<int> unlockLevels) {
    std::vector<UnitButtonInfo> units;
    for (size_t i = 0; i < unlockLevels.size(); ++i) {
        units.push_back(
            {static_cast<int>(i), UnitTab::Melee, unlockLevels[i], "Unit " + std::to_string(i)});
    }
    return units;
}

class UnitSelect : public testsupport::GameSceneTest {
protected:
    // A production with one troop per button, troop i costing 25 + i.
    void BuildWithManager(int level, std::vector<UnitButtonInfo> units) {
        // The manager gets its troops before the interface is built. Troop 1, for example, costs
        // 26, which its button shows as 78.
        manager = &World().CreateObject("Manager").AddComponent<game::CharacterManager>();
        for (size_t i = 0; i < units.size(); ++i) {
            game::Troop troop;
            troop.deployableTroops = "Units/Knight";
            troop.troopCosts = 25 + static_cast<int>(i);
            manager->troops.push_back(troop);
        }
        BuildUi(level, std::move(units));
        // Prices come 0.01 s after the start, subscriptions 0.1 s after enabling.
        StepSeconds(0.2);
    }

    // By object: a locked button has lost its click component.
    engine::Object& ButtonObject(int i) {
        return *Ui().unitsSelect->_unitsButtons[static_cast<size_t>(i)];
    }
    game::ButtonSelectCharacter& Select(int i) {
        // Dereferenced unchecked, so the button must carry this component. Locked buttons keep it,
        // which is how the lock test reaches their price and portrait.
        return *ButtonObject(i).GetComponent<game::ButtonSelectCharacter>();
    }
    bool Framed(int i) { return Select(i)._unitSelectSquare->Enabled(); }

    // The world holds the component through its object. Each BuildWithManager call overwrites this
    // pointer, and it stays null in tests that build no production.
    game::CharacterManager* manager = nullptr;
};

TEST_F(UnitSelect, ButtonsAreLiveGreyedOrHiddenByHowFarAboveThePlayerTheirLevelIs) {
    // At level 1: unlocked, 10 levels up, 11 levels up.
    BuildWithManager(1, Melee({1, 11, 12}));
    struct Case {
        int button;
        bool visible;
        bool pressable;
        bool locked;
    };
    for (Case c :
         {Case{0, true, true, false}, Case{1, true, false, true}, Case{2, false, false, true}}) {
        SCOPED_TRACE(c.button);
        engine::Object& b = ButtonObject(c.button);
        EXPECT_EQ(b.ActiveInHierarchy(), c.visible);
        auto* click = b.GetComponent<engine::UiButton>();
        // A missing click component counts as not pressable, the same as one that is present but
        // not interactable.
        EXPECT_EQ(click != nullptr && click->IsInteractable(), c.pressable);
        auto* image = b.GetComponent<engine::UiImage>();
        EXPECT_EQ(image->GetSprite() == Ui().unitsSelect->_lockedSprite, c.locked);
        if (c.locked) {
            EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
            // ActiveSelf asks the label's own switch, so button 2 cannot pass merely because the
            // whole button is hidden.
            EXPECT_FALSE(Select(c.button)._priceText->GetObject().ActiveSelf());
        }
    }
    // The greyed button's portrait and labels are faded; its own background is not.
    EXPECT_FLOAT_EQ(Select(1)._unitImage->GetColor().a, 0.3f);
    for (engine::UiText* text : ButtonObject(1).GetComponentsInChildren<engine::UiText>()) {
        EXPECT_FLOAT_EQ(text->GetColor().a, 0.3f) << text->GetObject().Name();
    }
    EXPECT_FLOAT_EQ(Select(0)._unitImage->GetColor().a, 1.f);

    // A tap on the greyed button selects nothing.
    TapOn(ButtonObject(1));
    // Troop 0 is the starting selection, so this value means the tap changed nothing.
    EXPECT_EQ(manager->SelectedUnit(), 0);
}

TEST_F(UnitSelect, UpToLevelNineButtonsEightAndNineStayHidden) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        // All eleven units unlock at level 1, so their own levels cannot be what hides buttons 8
        // and 9 at player level 9.
        BuildWithManager(level, Melee({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        for (int b = 0; b < 11; ++b) {
            EXPECT_EQ(ButtonObject(b).ActiveInHierarchy(), level == 10 || (b != 8 && b != 9)) << b;
        }
        // Each round builds its own canvas, manager and camera in the same world, so this round's
        // set is destroyed and a step run before the next build.
        World().Destroy(*Ui().canvas);
        World().Destroy(manager->GetObject());
        World().Destroy(*camera);
        Step();
    }
}

TEST_F(UnitSelect, PricesShowThreeTimesTheTroopCost) {
    // The capture opens before the build because the prices are asked for during
    // BuildWithManager's wait; opened later, it would miss both lines.
    engine::LogCapture log;
    BuildWithManager(5, Melee({1, 2}));
    EXPECT_EQ(Select(0)._priceText->Text(), "75");
    EXPECT_EQ(Select(1)._priceText->Text(), "78");
    EXPECT_TRUE(log.Contains("getUnitPrice 0"));
    EXPECT_TRUE(log.Contains("getUnitPrice 1"));
}

TEST_F(UnitSelect, WithoutAProductionTheButtonsShowNoPriceAndNoSelection) {
    BuildUi(5, Melee({1, 2}));
    // Longer than the delays of the prices and the subscriptions, so an empty price here is final
    // and not just early.
    StepSeconds(0.3);
    EXPECT_EQ(Select(0)._priceText->Text(), "");
    EXPECT_FALSE(Framed(0));
    EXPECT_FALSE(Framed(1));
}

TEST_F(UnitSelect, PressingAButtonMovesTheFrameAndTheSpinningWeapon) {
    BuildWithManager(5, Melee({1, 1, 1}));
    // The production starts with troop 0 selected.
    EXPECT_TRUE(Framed(0));
    EXPECT_FALSE(Framed(1));
    StepSeconds(content::kCoverFadeSeconds);
    engine::LogCapture log;
    TapOn(ButtonObject(1));
    EXPECT_TRUE(log.Contains("index = 1"));
    EXPECT_EQ(manager->SelectedUnit(), 1);
    EXPECT_FALSE(Framed(0));
    EXPECT_TRUE(Framed(1));
    EXPECT_FALSE(Framed(2));

    engine::Transform& spinning = Select(1)._weaponContainerUI->GetTransform();
    engine::Transform& still = Select(0)._weaponContainerUI->GetTransform();
    // Button 0 held the selection until the tap. An exact zero, not a leftover angle, is what
    // StartActionStill leaves behind.
    EXPECT_EQ(still.LocalEulerAngles(), glm::vec3(0.f));
    // 10° at once, then 30° a second about the up axis.
    const float before = glm::degrees(glm::angle(spinning.LocalRotation()));
    StepSeconds(1.0);
    const float after = glm::degrees(glm::angle(spinning.LocalRotation()));
    // Subtracting two samples leaves out the 10° jump made at the start. The angle runs from about
    // 10° to about 40°, far from any wrap.
    EXPECT_NEAR(after - before, 30.f, 1.f);
    EXPECT_NEAR(glm::axis(spinning.LocalRotation()).y, 1.f, 1e-3f);
}

TEST_F(UnitSelect, AHiddenTabsButtonsStopListeningToTheSelection) {
    std::vector<UnitButtonInfo> units = Melee({1, 1});
    units.push_back({2, UnitTab::Pistol, 1, "Gunman"});
    BuildWithManager(5, units);
    const size_t listening = manager->UnitSelectAction.Count();
    EXPECT_EQ(listening, 2u);  // the melee page is open
    TapOn(Ui().tabButtons[static_cast<int>(UnitTab::Pistol)]);
    // The melee buttons stop listening as soon as their page closes, while the pistol button
    // subscribes only after its delay, so for a moment nobody listens.
    EXPECT_EQ(manager->UnitSelectAction.Count(), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(manager->UnitSelectAction.Count(), 1u);
    TapOn(ButtonObject(2));
    EXPECT_TRUE(Framed(2));
    // Back on the melee page, its buttons catch up with the selection.
    TapOn(Ui().tabButtons[static_cast<int>(UnitTab::Melee)]);
    StepSeconds(0.2);
    // Button 0 had the selection when its page closed and was not listening when button 2 was
    // tapped, so it must learn of the change after the page reopens.
    EXPECT_FALSE(Framed(0));
    EXPECT_EQ(manager->UnitSelectAction.Count(), 2u);
}

TEST_F(UnitSelect, EachTabShowsItsOwnPageAndATabAboveThePlayersLevelIsGreyed) {
    std::vector<UnitButtonInfo> units = {{0, UnitTab::Melee, 1, "A"},
                                         {1, UnitTab::Pistol, 1, "B"},
                                         {2, UnitTab::Projectile, 1, "C"},
                                         {3, UnitTab::Rifle, 1, "D"},
                                         {4, UnitTab::Misc, 8, "E"}};
    BuildWithManager(5, units);
    game::UnitsSelectTabs& tabs = *Ui().unitsTabs;
    // Listed in the order of the tab buttons, so that one index picks both a tab and its page.
    const engine::Ref<engine::Object> pages[] = {tabs._unitsMelee, tabs._unitsPistol,
                                                 tabs._unitsProjectile, tabs._unitsRifle,
                                                 tabs._unitsMisc};
    // Begins with the melee tab, already open, and ends by returning to it, so tapping an open tab
    // and reopening a closed one are both covered.
    for (int shown : {0, 3, 1, 2, 0}) {
        SCOPED_TRACE(shown);
        TapOn(Ui().tabButtons[shown]);
        for (int p = 0; p < content::kUnitTabCount; ++p) {
            EXPECT_EQ(pages[p]->ActiveSelf(), p == shown) << p;
        }
    }
    // Misc opens at level 8.
    EXPECT_FALSE(Ui().tabButtons[4]->IsInteractable());
    TapOn(Ui().tabButtons[4]);
    EXPECT_FALSE(pages[4]->ActiveSelf());
    EXPECT_TRUE(Ui().tabButtons[3]->IsInteractable());
}

TEST_F(UnitSelect, ANewTabMarkerShowsOnceOnTheFirstStartAtItsLevel) {
    struct Case {
        int level;
        const char* marker;  // nullptr: none
    };
    for (Case c : {Case{3, "pistol"}, Case{5, "projectile"}, Case{10, "rifle"}, Case{4, nullptr}}) {
        SCOPED_TRACE(c.level);
        // Two builds at the same level stand for two starts of the game. What the first one stored
        // outlives its destroyed canvas, so the second must show no marker.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            BuildUi(c.level);
            game::UnitsSelectTabs& tabs = *Ui().unitsTabs;
            const bool pistol = tabs._squareNewTabPistol->ActiveSelf();
            const bool projectile = tabs._squareNewTabProjectile->ActiveSelf();
            const bool rifle = tabs._squareNewTabRifle->ActiveSelf();
            const bool first = start == 0 && c.marker != nullptr;
            EXPECT_EQ(pistol, first && std::string(c.marker) == "pistol");
            EXPECT_EQ(projectile, first && std::string(c.marker) == "projectile");
            EXPECT_EQ(rifle, first && std::string(c.marker) == "rifle");
            // Read before any tab is opened: showing the marker is enough to record it. Level 4
            // has no marker and so records nothing.
            EXPECT_EQ(game::GameModel::IsTabSquareShown(c.level), c.marker != nullptr);
            // Opening any tab hides the marker.
            tabs.SetTabMisc();
            // Misc is not one of the three marked tabs, so the marker goes even when a tab other
            // than its own is opened.
            EXPECT_FALSE(tabs._squareNewTabPistol->ActiveSelf() ||
                         tabs._squareNewTabProjectile->ActiveSelf() ||
                         tabs._squareNewTabRifle->ActiveSelf());
            World().Destroy(*Ui().canvas);
            World().Destroy(*camera);
            Step();
        }
    }
}

TEST(WeaponContainerTest, NothingTurnsBeforeTheFirstSelection) {
    testsupport::WorldHarness h;
    engine::Object& o = h.world.CreateObject("Weapon");
    // A starting angle other than zero makes both an unwanted turn and an unwanted reset visible.
    o.GetTransform().SetLocalEulerAngles({0.f, 20.f, 0.f});
    auto& weapon = o.AddComponent<game::WeaponContainerUI>();
    h.Step(30);
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 20.f, 1e-3f);
    // The first turn is added to the current angle at once, without a step: 20° + 10° = 30°.
    weapon.StartActionRotate();
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 30.f, 1e-3f);
    // Stopping returns the weapon to zero, not to the 20° it began with, and the 30 steps after it
    // must not turn it again.
    weapon.StartActionStill();
    h.Step(30);
    EXPECT_EQ(o.GetTransform().LocalEulerAngles(), glm::vec3(0.f));
}

}  // namespace
