// Before BATTLE the opponent's lines stand on its side of the field as still figures in its
// colour, one on every enemy spawn point of the level's army; BATTLE puts the real army there.

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "GameSceneFixture.h"
#include "content/Armies.h"
#include "content/ArmyColours.h"
#include "engine/render/Renderers.h"

namespace {

using game::GameModel;

class OpponentPreview : public testsupport::GameSceneTest {
protected:
    std::vector<engine::Object*> Figures() {
        std::vector<engine::Object*> out;
        for (const auto& o : World().Objects()) {
            if (o->Name() == "Preview Figure" && !o->IsDestroying()) {
                out.push_back(o.get());
            }
        }
        return out;
    }
};

TEST_F(OpponentPreview, TheLevelsLinesStandInTheOpponentsColourUntilBattle) {
    for (const int level : {1, 10}) {
        SCOPED_TRACE(level);
        Load(level);
        const auto figures = Figures();
        EXPECT_EQ(
            static_cast<int>(figures.size()),
            content::GetArmyData().PointCount("EnemyArmies/EnemyArmyLevel" + std::to_string(level),
                                              content::SpawnPointSide::Enemy));
        const glm::vec3 side(content::ArmyColour(GameModel::EnemyUnitColor));
        for (engine::Object* f : figures) {
            // On the opponent's half, in its colour (a quarter of the kind's own mixed in).
            EXPECT_GT(f->GetTransform().Position().x, -600.f);
            const auto* figure = f->GetComponent<engine::StickFigureRenderer>();
            ASSERT_NE(figure, nullptr);
            EXPECT_LT(glm::distance(glm::vec3(figure->BodyColor()), side), 0.3f);
        }
        PlaceUnits("MeleeA", 1);
        PressBattle();
        Step(2);
        EXPECT_TRUE(Figures().empty()) << "the preview stays once the battle runs";
    }
}

}  // namespace
