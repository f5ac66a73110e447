// What the unit panel tells a player: every locked kind says the level it unlocks at, taken from
// the troop data, and the open tab is the one marked.

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "campaign/UnitsSelectUI.h"
#include "content/TroopData.h"
#include "engine/ui/UiGraphics.h"

namespace {

// Compares what the unit panel shows with the troop data after loading a level through the
// fixture. Both helpers search a button or tab for a child by name, so a missing child comes back
// as null text or as unmarked, and each test decides whether that absence is right.
class UnitButtonLabels : public testsupport::GameSceneTest {
protected:
    static engine::UiText* UnlockText(engine::Object& button) {
        engine::Transform* t = button.GetTransform().Find("Unlock Text");
        return t ? t->GetObject().GetComponent<engine::UiText>() : nullptr;
    }
    static bool Marked(const engine::Ref<engine::UiButton>& tab) {
        engine::Transform* t = tab->GetObject().GetTransform().Find("Open Mark");
        return t && t->GetObject().ActiveInHierarchy();
    }
};

TEST_F(UnitButtonLabels, LockedKindsSayTheLevelTheirDataUnlocksThemAt) {
    Load(4);
    const auto& troops = content::GetTroopData().troops;
    int locked = 0;
    for (size_t i = 0; i < troops.size(); ++i) {
        SCOPED_TRACE(troops[i].kind);
        engine::Object* button = Ui().unitsSelect->_unitsButtons.at(i).Get();
        ASSERT_NE(button, nullptr);
        engine::UiText* text = UnlockText(*button);
        // At level 4 a kind unlocking at 5 must read "unlocks at level 5", while one unlocking at
        // 4 is live and must have no such text.
        if (troops[i].unlockLevel > 4) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Text(), "unlocks at level " + std::to_string(troops[i].unlockLevel));
            ++locked;
        } else {
            EXPECT_EQ(text, nullptr) << "a live kind claims to be locked";
        }
    }
    // Fails if no troop in the data unlocks above level 4, as the label check would then never
    // have run.
    EXPECT_GT(locked, 0);
}

TEST_F(UnitButtonLabels, OnlyTheOpenTabIsMarked) {
    Load(12);
    Step();
    const auto& tabs = Ui().tabButtons;
    EXPECT_TRUE(Marked(tabs[0]));
    for (size_t t = 1; t < tabs.size(); ++t) {
        EXPECT_FALSE(Marked(tabs[t])) << t;
    }
    TapOn(tabs[3]);
    Step();
    for (size_t t = 0; t < tabs.size(); ++t) {
        EXPECT_EQ(Marked(tabs[t]), t == 3) << t;
    }
}

}  // namespace
