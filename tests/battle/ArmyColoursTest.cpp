// At level 10, where a third army may join, the three sides of a formation battle wear three
// colours a player tells apart: the player's chosen one, the opponent's (never the player's) and
// the third army's own. Spawned through the real scene's spawn points.

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "GameSceneFixture.h"
#include "engine/core/Random.h"
#include "engine/render/Renderers.h"
#include "units/Character.h"
#include "units/UnitColors.h"

namespace {

using game::GameModel;

class ArmyColours : public testsupport::GameSceneTest {
protected:
    static engine::Color BodyOf(const engine::Ref<engine::Object>& unit) {
        return unit->GetComponentInChildren<engine::StickFigureRenderer>()->BodyColor();
    }
    static float Apart(const engine::Color& a, const engine::Color& b) {
        return glm::distance(glm::vec3(a), glm::vec3(b));
    }
    // The player's opponents of one kind: the level's army (enemy) or the third army.
    static std::vector<engine::Ref<engine::Object>> Opponents(bool thirdArmy) {
        std::vector<engine::Ref<engine::Object>> out;
        for (const auto& unit : GameModel::PlayerTargets) {
            const auto* c = unit ? unit->GetComponent<game::Character>() : nullptr;
            if (c && c->_isArmy == thirdArmy && c->_isEnemy != thirdArmy) {
                out.push_back(unit);
            }
        }
        return out;
    }
};

TEST_F(ArmyColours, AtLevelTenTheThreeSidesWearThreeDistinctColours) {
    // The third army joins on a coin draw at BATTLE: seeds are tried in turn until it does.
    bool thirdArmy = false;
    for (uint64_t seed = 1; seed <= 16 && !thirdArmy; ++seed) {
        Load(10);
        engine::Random::Seed(seed);
        PlaceUnits("MeleeA", 4);
        PressBattle();
        StepSeconds(0.5);
        thirdArmy = !Opponents(true).empty();
    }
    ASSERT_TRUE(thirdArmy) << "sixteen draws without a third army";
    ASSERT_FALSE(GameModel::PlayerTroops.empty());
    const auto enemies = Opponents(false);
    const auto armies = Opponents(true);
    ASSERT_FALSE(enemies.empty());
    const engine::Color player = BodyOf(GameModel::PlayerTroops.front());
    const engine::Color opponent = BodyOf(enemies.front());
    const engine::Color third = BodyOf(armies.front());
    SCOPED_TRACE(::testing::Message() << "player " << glm::vec3(player).r << ","
                                      << glm::vec3(player).g << "," << glm::vec3(player).b);
    EXPECT_GT(Apart(player, opponent), 0.3f);
    EXPECT_GT(Apart(player, third), 0.3f);
    EXPECT_GT(Apart(opponent, third), 0.3f);
    // Every unit of a side wears its side's colour family: the third army's own, not the
    // player's, whatever a new colour choice does.
    for (const auto& unit : armies) {
        SCOPED_TRACE(unit->Name());
        EXPECT_EQ(unit->GetComponent<game::UnitColors>(), nullptr);
        EXPECT_LT(Apart(BodyOf(unit), third), 0.3f);
    }
    for (const auto& unit : enemies) {
        SCOPED_TRACE(unit->Name());
        ASSERT_NE(unit->GetComponent<game::UnitColors>(), nullptr);
        EXPECT_TRUE(unit->GetComponent<game::UnitColors>()->IsEnemy);
    }
}

}  // namespace
