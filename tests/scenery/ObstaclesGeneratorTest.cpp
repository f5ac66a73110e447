// Obstacle rows: where a generator puts its obstacles (spacing, depth, sinking, lifting, turns, the
// pavement height), when it lays them out again, and how a generator root starts its rows.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "model/GameModel.h"
#include "scenery/ObstacleGeneratorRoot.h"
#include "scenery/ObstaclesGenerator.h"

using engine::Object;
using game::BackgroundTypes;
using game::ObstacleGeneratorRoot;
using game::ObstaclesGenerator;

namespace {

// An object made from a template is named after the part of the path behind the slash, which is
// why the tests look for "Rock" and "Crate".
constexpr const char* kRock = "ObstacleTest/Rock";
constexpr const char* kCrate = "ObstacleTest/Crate";
constexpr const char* kScene = "ObstacleTest/Field";

// Fixture for generators laid out in an otherwise empty field. A test makes a generator, sets its
// public fields and then calls Settle; the layout runs during those steps, so the fields have to
// be set before them.
class ObstacleRows : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The templates build nothing onto the object, so a test sees only what the generator
        // itself does to it.
        engine::RegisterTemplate(kRock, [](Object&) {});
        engine::RegisterTemplate(kCrate, [](Object&) {});
        engine::RegisterScene(kScene, [](engine::World&) {});
        // The tests compare a generator's _currentLevel with this value, and a different level is
        // what makes it lay its row out again.
        game::GameModel::SetLevel(3);
    }

    // The row is placed before the component is added, and its obstacles are measured from that
    // position. Without a parent the object stands at the top of the world.
    ObstaclesGenerator& Generator(const glm::vec3& at, Object* parent = nullptr) {
        Object& o = World().CreateObject("Row", parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(at);
        auto& g = o.AddComponent<ObstaclesGenerator>();
        g._obstaclesTemplates = {kRock, kCrate};
        return g;
    }

    // The generator's obstacles in the order they were placed.
    static std::vector<Object*> Obstacles(ObstaclesGenerator& g) {
        std::vector<Object*> out;
        for (engine::Transform* t : g.GetTransform().Children()) {
            // Old obstacles can still be children while their destroy is pending. Counting them
            // would mix the old row with the new one.
            if (!t->GetObject().IsDestroying()) {
                out.push_back(&t->GetObject());
            }
        }
        return out;
    }

    // Long enough for the start, the delayed layout and the destroys of old obstacles.
    void Settle() { Step(3); }
};

TEST_F(ObstacleRows, DefaultRowsSpreadWithGrowingGapsInFrontAndTenBehind) {
    const glm::vec3 at{-900.f, 0.f, 30.f};
    ObstaclesGenerator& g = Generator(at);
    // Count is left alone, so the 60 obstacles expected in front are the default number.
    g.ZDistMax = 15;
    Settle();

    const std::vector<Object*> obstacles = Obstacles(g);
    ASSERT_EQ(obstacles.size(), 70u) << "60 in front and the 10 of the back row";
    for (size_t i = 0; i < obstacles.size(); ++i) {
        SCOPED_TRACE("obstacle " + std::to_string(i));
        const glm::vec3 p = obstacles[i]->GetTransform().Position();
        const float dx = p.x - at.x;
        if (i < 60) {
            const float fi = static_cast<float>(i);
            // The bounds widen with the index: obstacle 0 stands exactly at the generator,
            // obstacle 10 between 40 and 140 in front of it.
            EXPECT_GE(dx, 4.f * fi - 1e-3f);
            EXPECT_LE(dx, 14.f * fi + 1e-3f);
        } else {
            // The back row counts from zero again and starts 5 behind the generator: obstacle 60
            // is at -5, obstacle 61 between -9 and -19.
            const float fi = static_cast<float>(i - 60);
            EXPECT_LE(dx, -(4.f * fi + 5.f) + 1e-3f);
            EXPECT_GE(dx, -(14.f * fi + 5.f) - 1e-3f);
        }
        EXPECT_GE(p.z, at.z);
        EXPECT_LE(p.z, at.z + 15.f);
        EXPECT_FLOAT_EQ(p.y, at.y);
        const std::string& name = obstacles[i]->Name();
        EXPECT_TRUE(name == "Rock" || name == "Crate") << name;
    }
    // Depth is drawn, not fixed: the row is not a line.
    float minZ = 1e9f, maxZ = -1e9f;
    for (Object* o : obstacles) {
        minZ = std::min(minZ, o->GetTransform().Position().z);
        maxZ = std::max(maxZ, o->GetTransform().Position().z);
    }
    // Seventy depths drawn over a range of 15 practically always lie more than 10 apart, while a
    // fixed depth would give 0.
    EXPECT_GT(maxZ - minZ, 10.f);
}

TEST_F(ObstacleRows, CountSpacingAndNoBackRowAsSet) {
    ObstaclesGenerator& g = Generator({0.f, 2.f, 5.f});
    g.Count = 12;
    g._spacing = 7.f;
    // With no factor the random part of the gap is gone, so the positions are exact: 0, 7, 14 and
    // so on up to 77.
    g._spacingFactor = 0.f;
    g.ZDistMax = 0;
    g._backAlgo = false;
    Settle();

    const std::vector<Object*> obstacles = Obstacles(g);
    ASSERT_EQ(obstacles.size(), 12u);
    for (size_t i = 0; i < obstacles.size(); ++i) {
        EXPECT_NEAR(obstacles[i]->GetTransform().Position().x, 7.f * static_cast<float>(i), 1e-4f);
        EXPECT_FLOAT_EQ(obstacles[i]->GetTransform().Position().z, 5.f);
    }
}

// Heights: sinking, the small lift (a tenth of it in the back row) and the pavement rule, which
// replaces both in the front row of a generator off the band and never touches the back row.
TEST_F(ObstacleRows, HeightRules) {
    // The ranges are heights in the world, not offsets from the generator. They are given apart
    // for the front and the back row because the rules treat the two differently.
    struct Case {
        const char* name;
        float generatorY, generatorZ;
        bool sink, lift, pavement;
        float frontMin, frontMax, backMin, backMax;
    };
    // With sinking and lifting together the back row ends at 1 - 2 + 0.01 = -0.99. The depths 1.8,
    // 1.81 and 23.3 pin the band's edges as lying outside it.
    const Case cases[] = {
        {"flat", 1.f, 30.f, false, false, false, 1.f, 1.f, 1.f, 1.f},
        {"sunk by 2 to 4", 1.f, 30.f, true, false, false, -3.f, -1.f, -3.f, -1.f},
        {"small lift", 1.f, 30.f, false, true, false, 1.f, 1.1f, 1.f, 1.01f},
        {"off the band: 0.25 in front", 1.f, 30.f, true, true, true, 0.25f, 0.25f, -3.f, -0.99f},
        {"on the band edge is off it", 1.f, 1.8f, true, false, true, 0.25f, 0.25f, -3.f, -1.f},
        {"upper band edge is off it", 1.f, 23.3f, false, false, true, 0.25f, 0.25f, 1.f, 1.f},
        {"inside the band keeps its heights", 1.f, 1.81f, true, false, true, -3.f, -1.f, -3.f,
         -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstaclesGenerator& g = Generator({0.f, c.generatorY, c.generatorZ});
        g.Count = 40;
        g._translateRandomY = c.sink;
        g._translateSmallY = c.lift;
        g._usePavement = c.pavement;
        Settle();
        const std::vector<Object*> obstacles = Obstacles(g);
        // The back row has 10 obstacles whatever Count says, so 40 in front make 50.
        ASSERT_EQ(obstacles.size(), 50u);
        float lowest = 1e9f, highest = -1e9f;
        for (size_t i = 0; i < obstacles.size(); ++i) {
            const float y = obstacles[i]->GetTransform().Position().y;
            const bool front = i < 40;
            EXPECT_GE(y, (front ? c.frontMin : c.backMin) - 1e-4f) << i;
            EXPECT_LE(y, (front ? c.frontMax : c.backMax) + 1e-4f) << i;
            if (front) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
        }
        // A drawn height spreads over most of its range.
        EXPECT_GE(highest - lowest, 0.6f * (c.frontMax - c.frontMin));
        // The row goes before the next case makes its own, and the step carries out the destroy.
        World().Destroy(g.GetObject());
        Step();
    }
}

TEST_F(ObstacleRows, AboutHalfTurnQuarterAboutTheVerticalWhenAsked) {
    for (bool turn : {false, true}) {
        SCOPED_TRACE(turn ? "turning" : "not turning");
        ObstaclesGenerator& g = Generator({0.f, 0.f, 0.f});
        g.Count = 200;
        g._random90Degree = turn;
        Settle();
        int turned = 0;
        const glm::quat quarter = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
        for (Object* o : Obstacles(g)) {
            const glm::quat r = o->GetTransform().Rotation();
            // A quaternion and its negative are the same turn, so the sign of the dot product is
            // dropped. An unturned obstacle gives about 0.71 here and cannot pass for a quarter
            // turn.
            const bool isQuarter = std::abs(glm::dot(r, quarter)) > 0.9999f;
            const bool isNone = std::abs(r.w) > 0.9999f;
            EXPECT_TRUE(isQuarter || isNone);
            turned += isQuarter ? 1 : 0;
        }
        if (turn) {
            // An even draw turns about 105 of the 210 obstacles, and the limits leave room for
            // chance on both sides.
            EXPECT_GT(turned, 80) << "of 210";
            EXPECT_LT(turned, 130) << "of 210";
        } else {
            EXPECT_EQ(turned, 0);
        }
        World().Destroy(g.GetObject());
        Step();
    }
}

TEST_F(ObstacleRows, EmptyEntryEndsTheLayoutWhereItIsPicked) {
    ObstaclesGenerator& g = Generator({0.f, 0.f, 0.f});
    g._obstaclesTemplates = {kRock, kRock, kRock, ""};
    Settle();
    const std::vector<Object*> obstacles = Obstacles(g);
    // Getting through 60 picks without meeting the empty entry has a chance of 0.75 to the power
    // of 60, which is practically nil.
    ASSERT_LT(obstacles.size(), 60u) << "an empty entry is picked a quarter of the time";
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const float dx = obstacles[i]->GetTransform().Position().x;
        // A back row obstacle would have a negative distance and fail here at any index, so this
        // also shows that the layout did not go on to the back row.
        EXPECT_GE(dx, 4.f * static_cast<float>(i) - 1e-3f) << "front row only, in order";
    }
}

TEST_F(ObstacleRows, UnknownTemplateIsSkippedAndTheRowGoesOn) {
    ObstaclesGenerator& g = Generator({0.f, 0.f, 0.f});
    g._obstaclesTemplates = {kRock, "ObstacleTest/NoSuchThing"};
    g.Count = 30;
    // The capture has to be in place before the steps, because the missing template is reported
    // during the layout.
    engine::LogCapture log;
    Settle();
    const size_t n = Obstacles(g).size();
    EXPECT_GT(n, 5u);
    EXPECT_LT(n, 35u);
    // There are 30 picks in front and 10 behind, and each ends as either an obstacle or one log
    // line. With 22 obstacles, 18 lines are expected.
    EXPECT_EQ(log.Count("ObstacleTest/NoSuchThing"), 40u - n) << "one line per missed obstacle";
}

TEST_F(ObstacleRows, KeptAcrossLoadsAtTheSameLevelAndLaidOutAgainAtANewOne) {
    ObstaclesGenerator& g = Generator({-900.f, 0.f, 30.f});
    Settle();
    // A Ref reads as null once its object is destroyed, so the old obstacles can be asked about
    // later without touching freed memory.
    std::vector<engine::Ref<Object>> first;
    for (Object* o : Obstacles(g)) {
        first.emplace_back(o);
    }
    ASSERT_EQ(first.size(), 70u);
    engine::Ref<ObstaclesGenerator> kept(g);

    World().LoadScene(kScene);
    Settle();
    ASSERT_TRUE(kept.Get()) << "the generator survives the load";
    // Init is called by hand to repeat the start. The level is still 3, so the row must be left as
    // it is.
    kept->Init();
    Settle();
    for (const auto& ref : first) {
        EXPECT_TRUE(ref.Get()) << "same level: the same obstacles stay";
    }
    EXPECT_EQ(Obstacles(*kept).size(), 70u);

    game::GameModel::SetLevel(4);
    kept->Init();
    kept->Init();  // a second start at the same new level changes nothing more
    Settle();
    for (const auto& ref : first) {
        EXPECT_FALSE(ref.Get()) << "a new level clears the old field";
    }
    // Exactly 70 shows both that the old row is gone and that the second Init did not add another
    // one.
    EXPECT_EQ(Obstacles(*kept).size(), 70u);
    EXPECT_EQ(kept->_currentLevel, 4);
}

// A root starts every generator below it. Other surviving roots of its kind join in; roots of
// another kind are a field no longer shown and go.
TEST_F(ObstacleRows, RootStartsItsRowsAndKeepsTheRestOfTheFieldInStep) {
    // The roots all share one name, so only the kind tells them apart.
    auto makeRoot = [&](BackgroundTypes kind) -> ObstacleGeneratorRoot& {
        Object& o = World().CreateObject("ObstaclesGenerator");
        o.SetSurvivesSceneLoad(true);
        auto& root = o.AddComponent<ObstacleGeneratorRoot>();
        root.BackgroundType = kind;
        return root;
    };
    ObstacleGeneratorRoot& main = makeRoot(BackgroundTypes::Ice);
    ObstaclesGenerator& near = Generator({0.f, 0.f, 0.f}, &main.GetObject());
    // The extra object puts a generator two levels below the root, so looking at direct children
    // alone would miss it.
    Object& group = World().CreateObject("Group", &main.GetTransform());
    ObstaclesGenerator& deep = Generator({0.f, 0.f, 40.f}, &group);
    ObstaclesGenerator& off = Generator({0.f, 0.f, 80.f}, &main.GetObject());
    off.GetObject().SetActive(false);
    ObstacleGeneratorRoot& sibling = makeRoot(BackgroundTypes::Ice);
    ObstaclesGenerator& siblingRow = Generator({0.f, 0.f, -40.f}, &sibling.GetObject());
    ObstacleGeneratorRoot& stale = makeRoot(BackgroundTypes::Rocky);
    // The root is expected to be destroyed, so it is watched through a Ref and not through the
    // reference.
    engine::Ref<Object> staleObject(stale.GetObject());
    Settle();
    for (ObstaclesGenerator* g : {&near, &deep, &siblingRow}) {
        EXPECT_EQ(g->_currentLevel, 3);
    }

    game::GameModel::SetLevel(5);
    main.Init();
    // The level is checked before any step: Init passes it on at once, while laying out and
    // destroying need the steps of Settle.
    EXPECT_EQ(near._currentLevel, 5);
    EXPECT_EQ(deep._currentLevel, 5);
    EXPECT_EQ(siblingRow._currentLevel, 5) << "the same field's other root";
    // A generator holds -1 until its first start, so this one was passed over in the first Settle
    // as well as by Init.
    EXPECT_EQ(off._currentLevel, -1) << "an inactive generator is not started";
    Settle();
    EXPECT_FALSE(staleObject.Get()) << "a root of another kind is destroyed";
    EXPECT_EQ(Obstacles(near).size(), 70u);
}

}  // namespace
