// Every kind of the player's troop list can be bought from the level its data says, on the real
// unit panel, and each tab's "new" badge marks a kind that really becomes buyable at that level.

#include <gtest/gtest.h>

#include <map>

#include "GameSceneFixture.h"
#include "campaign/UnitsSelectTabs.h"
#include "campaign/UnitsSelectUI.h"
#include "content/TroopData.h"
#include "engine/ui/UiControls.h"

namespace {

class UnitUnlock : public testsupport::GameSceneTest {
protected:
    // Buyable: shown and pressable on its tab's page (whichever page is open).
    bool Buyable(size_t index) {
        engine::Object* b = Ui().unitsSelect->_unitsButtons.at(index).Get();
        if (!b || !b->ActiveSelf()) {
            return false;
        }
        auto* click = b->GetComponent<engine::UiButton>();
        return click && click->Interactable();
    }
};

TEST_F(UnitUnlock, EveryKindBecomesBuyableAtItsLevelAndEachBadgeIsARealUnlock) {
    const auto& troops = content::GetTroopData().troops;
    int highest = 1;
    for (const auto& t : troops) {
        highest = std::max(highest, t.unlockLevel);
    }
    std::map<size_t, int> firstBuyable;
    std::map<int, std::vector<content::UnitTab>> newAt;  // level → tabs with a kind new there
    for (int level = 1; level <= highest; ++level) {
        Load(level);
        for (size_t i = 0; i < troops.size(); ++i) {
            if (Buyable(i)) {
                if (!firstBuyable.count(i)) {
                    firstBuyable[i] = level;
                    newAt[level].push_back(troops[i].tab);
                }
            } else {
                EXPECT_FALSE(firstBuyable.count(i))
                    << troops[i].kind << " was buyable before level " << level;
            }
        }
    }
    for (size_t i = 0; i < troops.size(); ++i) {
        SCOPED_TRACE(troops[i].kind);
        ASSERT_TRUE(firstBuyable.count(i)) << "never buyable up to level " << highest;
        EXPECT_EQ(firstBuyable[i], troops[i].unlockLevel);
    }
    // The badges: pistol at 3, projectile at 5, rifle at 10.
    using content::UnitTab;
    for (const auto& [level, tab] :
         {std::pair{3, UnitTab::Pistol}, {5, UnitTab::Projectile}, {10, UnitTab::Rifle}}) {
        SCOPED_TRACE(level);
        const auto& tabs = newAt[level];
        EXPECT_NE(std::find(tabs.begin(), tabs.end(), tab), tabs.end())
            << "the badge of level " << level << " marks a tab with nothing new";
    }
}

}  // namespace
