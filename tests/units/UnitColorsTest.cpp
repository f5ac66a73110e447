// Battle units wear their side's colour through UnitColors: the player's chosen one, the
// opponent's, and the third army's own, which no choice changes; a ragdoll keeps the side of the
// unit that died, and a new choice recolours the player's units and ragdolls at once.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "UnitTestWorld.h"
#include "campaign/ColorSelectController.h"
#include "content/ArmyColours.h"
#include "engine/core/World.h"
#include "units/MaterialsSettings.h"
#include "units/RagdollController.h"
#include "units/UnitColors.h"

namespace {

using game::ArenaSide;
using game::GameModel;
using game::UnitColors;

// Spawns a unit for a side, reads the colour its figure wears, kills it and compares its ragdoll
// with that colour, then changes the player's choice and checks who follows. One test body serves
// three sides, each described by a SideCase. Colours are compared by distance: close to 0 means
// the same colour, over 0.3 a clearly different one.
constexpr int kPlayerColour = 3;
constexpr int kOpponentColour = 5;

class UnitColorsInBattle : public unittest::UnitWorldTest {
protected:
    // The base comes first, as the arena and settings are built in its world. The colour indices
    // are static and the test changes the player's to 1, so each case sets them afresh.
    void SetUp() override {
        unittest::UnitWorldTest::SetUp();
        BuildArena();
        content::AddMaterialsSettings(World());
        GameModel::SetPlayerColor(kPlayerColour);
        GameModel::EnemyUnitColor = kOpponentColour;
    }
    static engine::Color BodyOf(engine::Object& unit) {
        return unit.GetComponentInChildren<engine::StickFigureRenderer>()->BodyColor();
    }
    // The ragdoll lying nearest this point.
    engine::Object* RagdollNear(const glm::vec3& at) {
        engine::Object* best = nullptr;
        // Doubles as the search radius: a ragdoll 3 m or more away is never taken, and with none
        // nearer the result is null.
        float bestDistance = 3.f;
        for (auto* r : World().FindObjectsOfType<game::RagdollController>()) {
            const float d = glm::distance(r->GetTransform().Position(), at);
            if (d < bestDistance) {
                best = &r->GetObject();
                bestDistance = d;
            }
        }
        return best;
    }
    // Only the first three components count; the conversion to vec3 drops the rest.
    static float Distance(const engine::Color& a, const engine::Color& b) {
        return glm::distance(glm::vec3(a), glm::vec3(b));
    }
};

// What is expected of one side. isEnemy is looked at only when hasColours is true.
struct SideCase {
    ArenaSide side;
    bool hasColours;  // a UnitColors that follows the side's colour
    bool isEnemy;
    int colourIndex;  // -1: the third army's own colour
};

class UnitColorsBySide : public UnitColorsInBattle,
                         public ::testing::WithParamInterface<SideCase> {};

TEST_P(UnitColorsBySide, TheUnitAndItsRagdollWearTheSidesColour) {
    const SideCase& s = GetParam();
    const glm::vec3 at{100.f, 0.f, 10.f};
    engine::Object* unit = game::SpawnArenaUnit(game::UnitTypes::Knight, s.side, at);
    ASSERT_NE(unit, nullptr);
    StepSeconds(0.1);

    const UnitColors* colours = unit->GetComponent<UnitColors>();
    ASSERT_EQ(colours != nullptr, s.hasColours);
    const engine::Color worn = BodyOf(*unit);
    if (s.hasColours) {
        EXPECT_EQ(colours->IsEnemy, s.isEnemy);
        engine::Color side;
        ASSERT_TRUE(colours->SideColour(side));
        EXPECT_EQ(worn, side);
        // The side's colour with a quarter of the kind's own.
        EXPECT_LT(Distance(worn, content::ArmyColour(s.colourIndex)), 0.3f);
    } else {
        EXPECT_EQ(worn, unit->GetComponent<game::Character>()->_armyMaterial);
    }
    // The side's own index is skipped. The third army's -1 matches neither, so its colour must
    // differ from both.
    for (const int other : {kPlayerColour, kOpponentColour}) {
        if (other != s.colourIndex) {
            EXPECT_GT(Distance(worn, content::ArmyColour(other)), 0.3f) << "colour " << other;
        }
    }

    // Read before the unit dies, because its object may not outlast the step below.
    const glm::vec3 fellAt = unit->GetTransform().Position();
    // Nothing dies on this line; the death and the ragdoll follow while the world steps.
    unit->GetComponent<game::Character>()->lives = 0.f;
    StepSeconds(0.1);
    engine::Object* ragdoll = RagdollNear(fellAt);
    ASSERT_NE(ragdoll, nullptr);
    const UnitColors* kept = ragdoll->GetComponent<UnitColors>();
    ASSERT_EQ(kept != nullptr, s.hasColours);
    if (kept) {
        EXPECT_EQ(kept->IsEnemy, s.isEnemy);
    }
    for (auto* mesh : ragdoll->GetComponentsInChildren<engine::MeshRenderer>()) {
        EXPECT_LT(Distance(mesh->SharedMaterial()->color, worn), 1e-4f) << mesh->GetObject().Name();
    }

    // A new choice on the colour screen: only the player's units and ragdolls follow it.
    GameModel::SetPlayerColor(1);
    // Storing the choice and announcing it are separate calls. No step follows, so the materials
    // must have changed by the time this returns.
    game::ColorSelectController::OnColorSelectedInvoke();
    for (auto* mesh : ragdoll->GetComponentsInChildren<engine::MeshRenderer>()) {
        const float moved = Distance(mesh->SharedMaterial()->color, worn);
        if (s.side == ArenaSide::Player) {
            EXPECT_GT(moved, 0.3f) << mesh->GetObject().Name();
        } else {
            EXPECT_LT(moved, 1e-4f) << mesh->GetObject().Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, UnitColorsBySide,
                         ::testing::Values(SideCase{ArenaSide::Player, true, false, kPlayerColour},
                                           SideCase{ArenaSide::Enemy, true, true, kOpponentColour},
                                           SideCase{ArenaSide::Army, false, false, -1}),
                         [](const auto& param) {
                             // The results become part of the test names, so they must be unique
                             // and hold no spaces or punctuation.
                             switch (param.param.side) {
                                 case ArenaSide::Player:
                                     return "Player";
                                 case ArenaSide::Enemy:
                                     return "Opponent";
                                 case ArenaSide::Army:
                                     return "ThirdArmy";
                             }
                             return "Unknown";
                         });

}  // namespace
