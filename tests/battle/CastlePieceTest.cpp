// A base piece breaking: its fracture (turned like the piece, except the gate's), the explosion,
// the piece gone, and a victory only from an opponent piece that carries it.

#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.h"
#include "battle/Castle.h"
#include "battle/Manager.h"
#include "content/Content.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace {

using game::Castle;

// Tests a single base piece in a bare world, without the battle scene or a running manager. A
// piece is built with a tag, a yaw, lives and a fracture path; one step then lets it notice that
// its lives are gone, leave rubble and an explosion, and disappear. The victory flag is static and
// outlives a world, so it is cleared before and after each test.
class CastlePieceTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A function-local static runs its initialiser once per process, so the content is
        // registered a single time however many tests run.
        static const bool registered = [] {
            content::RegisterAllContent();
            // An empty template is enough, as the tests look only at where the fracture is placed
            // and how it is turned.
            engine::RegisterTemplate("Test/Rubble", [](engine::Object&) {});
            return true;
        }();
        (void)registered;
        game::Manager::victory = false;
    }
    void TearDown() override { game::Manager::victory = false; }

    Castle& MakePiece(const std::string& name, const char* tag, float yaw, float lives) {
        engine::Object& o = World().CreateObject(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition({10.f, 0.f, 4.f});
        o.GetTransform().SetEulerAngles({0.f, yaw, 0.f});
        Castle& c = o.AddComponent<Castle>();
        c.lives = lives;
        c.fracture = "Test/Rubble";
        return c;
    }
    engine::Object* Named(const std::string& name) {
        for (const auto& o : World().Objects()) {
            // A destroyed object may remain listed for a while, so one that is on its way out does
            // not count as found.
            if (o->Name() == name && !o->IsDestroying()) {
                return o.get();
            }
        }
        return nullptr;
    }
};

TEST_F(CastlePieceTest, StandsWhileItHasLives) {
    // Half a life is still above zero, so the piece must stand. The Ref turns false if the object
    // is destroyed, where a plain pointer would dangle.
    engine::Ref<Castle> piece(&MakePiece("Wall", Castle::kEnemyCastleTag, 0.f, 0.5f));
    Step(3);
    EXPECT_TRUE(piece);
    EXPECT_EQ(Named("Rubble"), nullptr);
}

TEST_F(CastlePieceTest, BreaksIntoItsFractureAndExplodes) {
    struct Case {
        const char* name;
        float yaw;
        float fractureYaw;
    };
    // The gate and a piece named "1" lay their fracture out unturned.
    for (const Case& c :
         {Case{"Tower", 90.f, 90.f}, Case{"Castle gate", 90.f, 0.f}, Case{"1", 45.f, 0.f}}) {
        SCOPED_TRACE(c.name);
        Castle& castle = MakePiece(c.name, Castle::kPlayerCastleTag, c.yaw, 20.f);
        engine::Ref<engine::Object> piece(&castle.GetObject());
        // Damage can overshoot, so lives below zero must break a piece just as exactly zero does.
        castle.lives = -3.f;
        Step();
        EXPECT_FALSE(piece);
        engine::Object* rubble = Named("Rubble");
        ASSERT_NE(rubble, nullptr);
        EXPECT_NEAR(glm::distance(rubble->GetTransform().Position(), glm::vec3(10.f, 0.f, 4.f)),
                    0.f, 1e-4f);
        EXPECT_NEAR(rubble->GetTransform().EulerAngles().y, c.fractureYaw, 1e-2f);
        engine::Object* blast = Named("Explosion");
        ASSERT_NE(blast, nullptr);
        // The piece stands at height 0, so the blast is expected 3 units above its origin.
        EXPECT_NEAR(blast->GetTransform().Position().y, 3.f, 1e-4f);
        // Named returns the first match, so leftovers from this case would be mistaken for the
        // next one's.
        World().Destroy(*rubble);
        World().Destroy(*blast);
        Step();
    }
    EXPECT_FALSE(game::Manager::victory);
}

TEST_F(CastlePieceTest, OnlyAnOpponentPieceWinsOnDestroy) {
    // The own piece goes first: nothing resets the flag within the test, so after the opponent's
    // win this check could no longer hold.
    Castle& own = MakePiece("Keep", Castle::kPlayerCastleTag, 0.f, 0.f);
    own._victoryOnDestroy = true;
    Step();
    EXPECT_FALSE(game::Manager::victory);
    Castle& theirs = MakePiece("Keep", Castle::kEnemyCastleTag, 0.f, 0.f);
    theirs._victoryOnDestroy = true;
    Step();
    EXPECT_TRUE(game::Manager::victory);
}

TEST_F(CastlePieceTest, WithoutFractureOnlyExplodes) {
    Castle& c = MakePiece("Wall", Castle::kEnemyCastleTag, 0.f, 0.f);
    // Takes back the path MakePiece set; the explosion must not depend on there being a fracture.
    c.fracture.clear();
    Step();
    EXPECT_EQ(Named("Rubble"), nullptr);
    EXPECT_NE(Named("Explosion"), nullptr);
}

}  // namespace
