// The formation screen's placing hint through the real Game scene: it shows a second after the
// screen comes up, goes when the third unit is placed, and the stored flag keeps it away after.

#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "tutorial/PlaceTutorial.h"

namespace {

class PlaceHint : public testsupport::GameSceneTest {
protected:
    engine::Object& Hint() { return *Scene().placeTutorial->_visualsPlaceTutorial; }
    bool Shown() { return Hint().ActiveInHierarchy(); }
};

TEST_F(PlaceHint, ShowsASecondInAndGoesForGoodWithTheThirdUnit) {
    Load(1);  // 0.3 s in
    ASSERT_TRUE(Scene().placeTutorial);
    EXPECT_FALSE(Shown());
    StepSeconds(0.6);
    EXPECT_FALSE(Shown());
    StepSeconds(0.2);
    ASSERT_TRUE(Shown());

    game::GameModel::Gold = 1000;
    PlaceUnits("MeleeA", 2);
    EXPECT_EQ(game::GameModel::PlayerTroops.size(), 2u);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Prefs().GetInt("PLACE_TUTORIAL_FINISHED"), 0);
    PlaceUnits("MeleeA", 1);
    Step();  // the hint looks at the units in its next frame
    EXPECT_EQ(game::GameModel::PlayerTroops.size(), 3u);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Prefs().GetInt("PLACE_TUTORIAL_FINISHED"), 1);

    // A restart of the formation screen: the hint stays away.
    Load(1);
    StepSeconds(3.0);
    EXPECT_FALSE(Shown());
}

TEST_F(PlaceHint, TheStoredFlagDecidesWhetherItShows) {
    // Only a stored 1 counts as finished.
    for (const auto& [stored, shows] :
         {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(stored);
        Prefs().SetInt("PLACE_TUTORIAL_FINISHED", stored);
        Load(1);
        StepSeconds(1.2);
        EXPECT_EQ(Shown(), shows);
    }
}

TEST_F(PlaceHint, TapsGoThroughTheHintToTheGrid) {
    Load(1);
    StepSeconds(1.0);
    ASSERT_TRUE(Shown());
    const engine::Rect r = RectOf(Hint());
    EXPECT_FALSE(UiSystem().IsOverUi(r.Center()));
}

}  // namespace
