// The formation grid: its geometry, and placing the selected troop by tapping markers in the real
// Game scene — with exact and short gold, on a used marker, under a modal window — and clearing
// the formation.

#include <cmath>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "services/NotificationIntegration.h"
#include "services/NotificationUI.h"

namespace {

using game::GameModel;

class FormationGrid : public testsupport::GameSceneTest {};

// Loads the scene directly instead of through Load, because it has to look at the moment before
// the grid exists: at 0.1 s there is none, at 0.2 s it is built.
TEST_F(FormationGrid, DefaultGridHas196MarkersFourApartAroundItsPosition) {
    game::GameModel::SetLevel(1);
    ASSERT_TRUE(World().LoadSceneNow(content::kGameScene));
    StepSeconds(0.1);
    EXPECT_FALSE(game::FormationButtonsVisuals::Instance);  // built 0.15 s after the start
    StepSeconds(0.1);
    ASSERT_TRUE(game::FormationButtonsVisuals::Instance);
    const auto& markers = TheGrid().Buttons;
    ASSERT_EQ(markers.size(), 196u);
    const glm::vec3 origin = TheGrid().GetTransform().Position();
    float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (const auto& m : markers) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetTransform().Parent(), &TheGrid().GetTransform());
        const glm::vec3 d = m->GetTransform().Position() - origin;
        // Adding 100, a multiple of 4, keeps the value positive without changing the remainder:
        // -28 becomes 72 and leaves 0, while a misplaced -26 would become 74 and leave 2.
        EXPECT_FLOAT_EQ(std::fmod(d.x + 100.f, 4.f), 0.f);
        EXPECT_FLOAT_EQ(std::fmod(d.z + 100.f, 4.f), 0.f);
        EXPECT_FLOAT_EQ(d.y, 0.f);
        minX = std::min(minX, d.x), maxX = std::max(maxX, d.x);
        minZ = std::min(minZ, d.z), maxZ = std::max(maxZ, d.z);
    }
    // Fourteen markers four apart span 13 * 4 = 52, from -28 to 24. The grid reaches one step
    // further on the negative side than on the positive.
    EXPECT_EQ(glm::vec4(minX, minZ, maxX, maxZ), glm::vec4(-28.f, -28.f, 24.f, 24.f));
    // Column-major creation order: x outer, z inner.
    EXPECT_EQ(markers[1]->GetComponent<game::FormationButton>()->_yIndex, -6) << "z inner";
    // With 14 markers to a column, index 14 is the first of the second column. Its index -6
    // matches an offset of -6 * 4 = -24.
    EXPECT_EQ(markers[14]->GetComponent<game::FormationButton>()->_xIndex, -6);
}

struct GridShape {
    int x, z, spacing;
    int count;
    glm::vec2 first, last;  // offsets of the first and last marker
};

class GridShapes : public testsupport::WorldTest,
                   public ::testing::WithParamInterface<GridShape> {};

// Each side of the centre gets half the count, rounded down. A count of 13 gives 6 and 6, so 12
// columns from -6 * 4 = -24 to 5 * 4 = 20, and 12 * 12 = 144 markers. A count of 1 gives none,
// which leaves the whole grid empty.
TEST_P(GridShapes, OddCountsLoseOneColumnOrRow) {
    const GridShape s = GetParam();
    // Replaces the registered marker with a bare one, so the shape can be tested without the Game
    // scene.
    engine::RegisterTemplate(content::kFormationButtonTemplate, [](engine::Object& root) {
        root.AddComponent<game::FormationButton>();
    });
    auto& grid = World().CreateObject("Grid").AddComponent<game::FormationButtonsVisuals>();
    // A position away from the origin shows that the markers are placed relative to the grid,
    // height included.
    grid.GetTransform().SetPosition({10.f, 1.f, -5.f});
    // The shape must be set before time advances, since the grid reads it when it builds itself
    // shortly after its start.
    grid._buttonsX = s.x;
    grid._buttonsZ = s.z;
    grid.buttonSpacing = s.spacing;
    StepSeconds(0.2);
    ASSERT_EQ(grid.Buttons.size(), static_cast<size_t>(s.count));
    content::RegisterGameScene();  // the real marker template again
    // An empty grid has no first or last marker to read.
    if (s.count == 0) {
        return;
    }
    const glm::vec3 first = grid.Buttons.front()->GetTransform().Position();
    const glm::vec3 last = grid.Buttons.back()->GetTransform().Position();
    // Takes the grid's position (10, -5) off again, so the result can be compared with the offsets
    // in the case.
    EXPECT_EQ(glm::vec2(first.x - 10.f, first.z + 5.f), s.first);
    EXPECT_EQ(glm::vec2(last.x - 10.f, last.z + 5.f), s.last);
    EXPECT_FLOAT_EQ(first.y, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GridShapes,
                         ::testing::Values(GridShape{14, 14, 4, 196, {-28, -28}, {24, 24}},
                                           GridShape{13, 13, 4, 144, {-24, -24}, {20, 20}},
                                           GridShape{4, 2, 3, 8, {-6, -3}, {3, 0}},
                                           GridShape{1, 5, 4, 0, {}, {}}));

TEST_F(FormationGrid, ExactGoldPlacesTheUnitOnTheMarkerAndUsesTheMarkerUp) {
    Load(1);
    const int troop = TroopIndex("MeleeA");
    SelectTroop(troop);
    GameModel::Gold = PriceOf(troop);
    // Fetched before the tap, because the tap switches this marker off and its state is checked
    // afterwards.
    engine::Object* marker = Marker(6, 0);
    TapMarker(6, 0);

    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    EXPECT_EQ(GameModel::Gold, 0);
    engine::Object& unit = *GameModel::PlayerTroops.front();
    // Finding the text at position 0 means the name starts with it; anything may follow.
    EXPECT_EQ(unit.Name().rfind("MeleeA", 0), 0u);
    EXPECT_FALSE(marker->ActiveSelf());
    // Raycasts skip this layer, so a placed unit does not catch them in front of the markers.
    EXPECT_EQ(unit.Layer(), engine::Physics::kIgnoreRaycastLayer);
    const glm::vec3 at = unit.GetTransform().Position();
    const glm::vec3 m = marker->GetTransform().Position();
    // The unit may stand up to half a unit off its marker and be up to a tenth larger or smaller,
    // so the position and scale are checked as ranges.
    EXPECT_NEAR(at.x, m.x, 0.5f);
    EXPECT_NEAR(at.z, m.z, 0.5f);
    const float scale = unit.GetTransform().LocalScale().x;
    EXPECT_GE(scale, 0.9f);
    EXPECT_LE(scale, 1.1f);
    EXPECT_FLOAT_EQ(unit.GetTransform().LocalScale().y, scale);
    EXPECT_NEAR(unit.GetTransform().EulerAngles().y, 90.f, 0.01f);
    EXPECT_EQ(GameModel::PlayerHumanTroops.size(), 1u);

    // The used marker takes no second unit.
    GameModel::Gold = 1000;
    // Gold is plentiful here, so only the used marker can be what refuses the unit.
    TapMarker(6, 0);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
    EXPECT_EQ(GameModel::Gold, 1000);
}

// One gold short is the nearest miss. The gold and the marker must both stay as they were, so that
// the player can try again.
TEST_F(FormationGrid, ShortGoldPlacesNothingAndWarnsForTwoSeconds) {
    Load(1);
    const int troop = TroopIndex("MeleeA");
    SelectTroop(troop);
    GameModel::Gold = PriceOf(troop) - 1;
    engine::Object* warning = Manager().GoldWarningObject().Get();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->ActiveSelf());
    TapMarker(6, 0);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_EQ(GameModel::Gold, PriceOf(troop) - 1);
    EXPECT_TRUE(Marker(6, 0)->ActiveSelf());
    EXPECT_TRUE(warning->ActiveSelf());
    // A second short tap while it shows does not restart it.
    StepSeconds(1.0);
    TapMarker(6, 0);
    // This makes 1.97 s plus the time the taps take, which reaches the two seconds counted from
    // the first tap. Had the second tap restarted the warning, it would still show for about
    // another second.
    StepSeconds(0.97);
    EXPECT_FALSE(warning->ActiveSelf());
}

TEST_F(FormationGrid, TapsAreIgnoredWhileTheNotificationWindowShows) {
    Load(1);
    SelectTroop(TroopIndex("MeleeA"));
    game::NotificationIntegration::ShowNotification("", "Hello");
    ASSERT_TRUE(Ui().notification->IsUIActive());
    TapMarker(6, 0);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());

    // The tap that closes the window must not place a unit itself, so the count after the next tap
    // is exactly 1.
    TapOn(Ui().notificationOkButton);
    TapMarker(6, 0);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
}

TEST_F(FormationGrid, ClearingTheFormationRefundsAndFreesEveryMarker) {
    Load(2);
    const int start = GameModel::Gold;
    PlaceUnits("MeleeA", 3);
    PlaceUnits("Archer", 2);
    ASSERT_EQ(Live(GameModel::PlayerTroops), 5);
    // Copies the references first, because clearing empties the list and the test still has to ask
    // whether each unit is gone.
    std::vector<engine::Ref<engine::Object>> units = GameModel::PlayerTroops;
    // Must exist before the tap to catch the line that clearing logs.
    engine::LogCapture log;
    TapOn(Ui().clearButton);
    EXPECT_TRUE(log.Contains(" GameModel.PlayerTroops = 0"));
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_TRUE(GameModel::PlayerHumanTroops.empty());
    EXPECT_EQ(GameModel::Gold, start);
    for (const auto& u : units) {
        EXPECT_FALSE(u.IsAlive());
    }
    for (const auto& m : TheGrid().Buttons) {
        EXPECT_TRUE(m->ActiveSelf());
    }
    // The freed markers take units again.
    PlaceUnits("MeleeA", 1);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
}

TEST_F(FormationGrid, BattleStartHidesTheWholeGrid) {
    Load(1);
    PlaceUnits("MeleeA", 1);
    PressBattle();
    EXPECT_FALSE(TheGrid().GetObject().ActiveInHierarchy());
    // Gives enough gold for another unit, so a lack of money cannot be what stops the tap.
    GameModel::Gold = 1000;
    TapMarker(5, 0);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
}

}  // namespace
