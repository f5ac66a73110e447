// Facing the way an agent walks: the mirrored figure and the two head sprites keep still during the
// battle's first second and follow the destination's side afterwards.

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/GameController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderers.h"
#include "fx/HeadLook.h"
#include "fx/HeadLookA.h"
#include "fx/ObjectLookLR.h"

namespace {

// One walker carries the agent and the mirrored figure, and its two child heads share that agent,
// so a single destination drives all three at once.
class FacingTheWayOfTravel : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Load(1);
        engine::Object& walker = World().CreateObject("Walker");
        walker.GetTransform().SetPosition({-640.f, 0.f, 10.f});
        agent = &walker.AddComponent<engine::NavMeshAgent>();
        lookLR = &walker.AddComponent<game::ObjectLookLR>();
        lookLR->_agent = agent;
        engine::Object& head = World().CreateObject("Head", &walker.GetTransform());
        sprite = &head.AddComponent<engine::SpriteRenderer>();
        engine::Object& headA = World().CreateObject("Head A", &walker.GetTransform());
        spriteA = &headA.AddComponent<engine::SpriteRenderer>();
        auto& look = head.AddComponent<game::HeadLook>();
        look._agent = agent;
        look._spriteRenderer = sprite;
        auto& lookA = headA.AddComponent<game::HeadLookA>();
        lookA._agent = agent;
        lookA._spriteRenderer = spriteA;
        // Two frames run before the test body sets a first destination.
        Step(2);
    }
    // The assertion leaves just this helper when it fails; the test goes on and reports its own
    // mismatches too. The two frames let the behaviours see the new destination.
    void WalkTowards(float x) {
        ASSERT_TRUE(agent->SetDestination({x, 0.f, 10.f}));
        Step(2);
    }

    // The world's objects own these components; the pointers hold only while the walker and its
    // heads exist.
    engine::NavMeshAgent* agent = nullptr;
    game::ObjectLookLR* lookLR = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::SpriteRenderer* spriteA = nullptr;
};

TEST_F(FacingTheWayOfTravel, NothingTurnsDuringTheBattlesFirstSecond) {
    ASSERT_FALSE(game::GameController::Instance->Game1SecPassed());
    // Once the first second is over, this same destination mirrors the figure and flips the first
    // head, as the next test shows, so an unchanged look here comes from the wait.
    WalkTowards(-600.f);
    StepSeconds(0.5);
    EXPECT_EQ(lookLR->GetTransform().LocalScale(), glm::vec3(1.f));
    EXPECT_FALSE(sprite->FlipX());
    EXPECT_FALSE(spriteA->FlipX());
}

TEST_F(FacingTheWayOfTravel, AfterTheFirstSecondEachFollowsTheDestinationsSide) {
    // Set by hand instead of stepping a second, so the walker is still near x = -640 when the
    // cases begin.
    game::GameController::Instance->_game1secPassed = true;
    struct Case {
        float towardsX;
        float scaleX;
        bool headFlipped, headAFlipped;
    };
    // Seen from about -640, -600 and -580 lie towards +x and -700 towards -x. The third case goes
    // back to the first side, which shows that the turn is not a one-time change.
    for (const Case& c : {Case{-600.f, -1.f, true, false}, Case{-700.f, 1.f, false, true},
                          Case{-580.f, -1.f, true, false}}) {
        SCOPED_TRACE(c.towardsX);
        WalkTowards(c.towardsX);
        EXPECT_EQ(lookLR->GetTransform().LocalScale(), glm::vec3(c.scaleX, 1.f, 1.f));
        EXPECT_EQ(sprite->FlipX(), c.headFlipped);
        // The two heads flip on opposite sides, so exactly one of them is flipped in each case.
        EXPECT_EQ(spriteA->FlipX(), c.headAFlipped);
    }
}

}  // namespace
