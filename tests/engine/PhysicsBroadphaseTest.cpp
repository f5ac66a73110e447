// What the broadphase looks at: pairs the layers keep apart are never offered to Bullet's pair
// cache, bodies that did not move are not sent again, and a query sees a body where it was moved.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using engine::Object;
using engine::Physics;
using physicstest::Call;
using physicstest::ContactLog;

namespace {

class PhysicsBroadphase : public physicstest::PhysicsTest {
protected:
    static constexpr int kAimLayer = 10;  // meets nothing, found only by rays that ask for it

    void SetUp() override {
        PhysicsTest::SetUp();
        for (int layer = 0; layer < Physics::kLayerCount; ++layer) {
            Phys().SetLayerCollision(kAimLayer, layer, false);
        }
    }

    // A packed block of units (overlapping each other, standing on the ground), each with a
    // larger box on the aim layer as a child, as the game builds them.
    std::vector<Object*> Crowd(int n) {
        std::vector<Object*> units;
        for (int i = 0; i < n; ++i) {
            Object& u = Unit("unit", {0.3f * static_cast<float>(i % 10), 0.f,
                                      0.3f * static_cast<float>(i / 10)});
            Object& aim = World().CreateObject("aim", &u.GetTransform());
            aim.SetLayer(kAimLayer);
            aim.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
            Box(aim, {1.f, 2.f, 1.f}, true);
            units.push_back(&u);
        }
        return units;
    }
};

TEST_F(PhysicsBroadphase, PairsTheLayersForbidAreNeverOffered) {
    Ground();
    std::vector<Object*> units = Crowd(40);
    // Static solids overlapping each other: they never report, so they never pair.
    Box(Make("rock a", {20.f, 0.5f, 0.f}), {2.f, 1.f, 2.f});
    Box(Make("rock b", {20.5f, 0.5f, 0.f}), {2.f, 1.f, 2.f});
    // A projectile far above the field.
    Object& arrow = Make("arrow", {0.f, 50.f, 0.f});
    Sphere(arrow, 0.1f, true);
    auto& body = arrow.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    auto& log = arrow.AddComponent<ContactLog>();

    Steps(1);  // the bodies are made; the rocks meet each other and the ground once, here
    EXPECT_EQ(Phys().BroadphasePairCount(), 0u);
    const uint64_t offeredAtStart = Phys().BroadphasePairTests();
    for (int frame = 0; frame < 10; ++frame) {
        for (Object* u : units) {
            u->GetTransform().Translate({0.2f, 0.f, 0.f}, engine::Space::World);
        }
        Steps(1);
    }
    // Forty units in one block, all on the ground, with their aim boxes around them: not one
    // candidate pair among them was looked at.
    EXPECT_EQ(Phys().BroadphasePairTests(), offeredAtStart);
    EXPECT_EQ(Phys().BroadphasePairCount(), 0u);
    EXPECT_TRUE(log.entries.empty());

    // The projectile comes down into the block: its pairs with the units are found and report;
    // the aim boxes it passes through do not.
    arrow.GetTransform().SetPosition(units[0]->GetTransform().Position() + glm::vec3(0, 1, 0));
    Steps(1);
    EXPECT_GT(Phys().BroadphasePairCount(), 0u);
    ASSERT_FALSE(log.entries.empty());
    for (const auto& e : log.entries) {
        EXPECT_EQ(e.otherName, "unit");
        EXPECT_EQ(e.call, Call::TriggerEnter);
    }
}

TEST_F(PhysicsBroadphase, OnlyMovedBodiesAreSentAndQueriesSeeThemMoved) {
    for (int i = 0; i < 30; ++i) {
        Box(Make("post", {2.f * static_cast<float>(i), 0.f, 0.f}), {0.5f, 2.f, 0.5f});
    }
    Object& unit = Unit("unit", {0.f, 0.f, 10.f});
    Steps(1);  // every new body's bounds go out once

    struct Case {
        const char* what;
        bool moveUnit;
        bool queryBetween;  // a ray cast after the move and before the step
        uint64_t sentInStep;
    };
    const Case cases[] = {
        {"nothing moved", false, false, 0},
        {"the unit moved", true, false, 1},
        {"the unit moved, a query brought it up to date first", true, true, 0},
    };
    auto unitHitAt = [this, &unit](float z) {
        const auto hit = Phys().Raycast(engine::Ray{{-5.f, 1.f, z}, {1.f, 0.f, 0.f}}, 20.f);
        return hit.has_value() && hit->object == &unit;
    };
    float z = 10.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.moveUnit) {
            z += 10.f;
            unit.GetTransform().SetPosition({0.f, 0.f, z});
        }
        if (c.queryBetween) {
            const uint64_t before = Phys().BoundsSent();
            EXPECT_TRUE(unitHitAt(z));
            EXPECT_EQ(Phys().BoundsSent(), before + 1);
        }
        const uint64_t before = Phys().BoundsSent();
        Steps(1);
        EXPECT_EQ(Phys().BoundsSent() - before, c.sentInStep);
        EXPECT_TRUE(unitHitAt(z));
        if (c.moveUnit) {
            EXPECT_FALSE(unitHitAt(z - 10.f));
        }
    }
}

// An object moved off the layer that meets nothing starts to report at the next step, and
// stops once it is moved back; its ray mask follows it.
TEST_F(PhysicsBroadphase, LeavingAndJoiningTheLayerThatMeetsNothingTakesEffectAtOnce) {
    Object& zone = Make("zone", {0.f, 1.f, 0.f});
    Box(zone, {2.f, 2.f, 2.f}, true);
    auto& log = zone.AddComponent<ContactLog>();
    Object& box = Make("box", {0.f, 1.f, 0.f});
    box.SetLayer(kAimLayer);
    Box(box, {0.5f, 0.5f, 0.5f}, true);
    Steps(3);
    EXPECT_TRUE(log.entries.empty());

    box.SetLayer(Physics::kDefaultLayer);
    Steps(2);
    EXPECT_EQ(log.Count(Call::TriggerEnter), 1u);
    EXPECT_EQ(log.Count(Call::TriggerStay), 1u);

    box.SetLayer(kAimLayer);
    Steps(2);
    EXPECT_EQ(log.entries.size(), 2u);
    const engine::Ray down{{0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}};
    const auto hit = Phys().Raycast(down, 20.f, 1u << kAimLayer);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &box);
}

// A falling body is found where each step left it, and still meets the trigger it falls into
// while it moves less per step than its box is padded.
TEST_F(PhysicsBroadphase, AFallingBodyIsFoundWhereTheStepLeftItAndMeetsWhatItFallsInto) {
    Object& zone = Make("zone", {0.f, 1.f, 0.f});
    Box(zone, {2.f, 2.f, 2.f}, true);
    Object& ball = Make("ball", {0.f, 2.4f, 0.f});  // 15 cm above the zone
    Sphere(ball, 0.25f);
    ball.AddComponent<engine::Rigidbody>();
    auto& log = ball.AddComponent<ContactLog>();

    const engine::Ray down{{0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}};
    for (int step = 0; step < 15; ++step) {
        Steps(1);
        const float top = ball.GetTransform().Position().y + 0.25f;
        const auto hit = Phys().Raycast(down, 30.f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, &ball);
        EXPECT_NEAR(hit->distance, 20.f - top, 1e-3f);
    }
    EXPECT_LT(ball.GetTransform().Position().y, 2.2f);  // in the zone
    EXPECT_EQ(log.Count(Call::TriggerEnter), 1u);
    EXPECT_GE(log.Count(Call::TriggerStay), 1u);
}

// Two colliders at the same distance along a ray: the one enabled first is the hit, whatever
// order the broadphase keeps them in (re-enabling a collider files it anew but keeps its rank).
TEST_F(PhysicsBroadphase, RayTiesGoToTheColliderEnabledFirst) {
    for (const bool refileFirst : {false, true}) {
        SCOPED_TRACE(refileFirst ? "first one re-enabled" : "as made");
        Object& first = Make("first", {5.f, 1.f, 0.f});
        auto& a = Sphere(first, 0.5f, true);
        Object& second = Make("second", {5.f, 1.f, 0.f});
        Sphere(second, 0.5f, true);
        if (refileFirst) {
            a.SetEnabled(false);
            a.SetEnabled(true);
        }
        const engine::Ray ray{{0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}};
        const auto hit = Phys().Raycast(ray, 20.f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, &first);
        const auto all = Phys().RaycastAll(ray, 20.f);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].object, &first);
        EXPECT_EQ(all[1].object, &second);
        World().Destroy(first);
        World().Destroy(second);
        Steps(1);
    }
}

// Queries walk only the layers they ask for and still find what those layers hold.
TEST_F(PhysicsBroadphase, QueriesFindTheLayersTheyAskFor) {
    std::vector<Object*> units = Crowd(20);
    const glm::vec3 at = units[5]->GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f);
    const engine::Ray down{at + glm::vec3(0.f, 10.f, 0.f), {0.f, -1.f, 0.f}};

    const auto body = Phys().Raycast(down, 20.f, 1u << kUnitLayer);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->object, units[5]);

    const auto aim = Phys().Raycast(down, 20.f, 1u << kAimLayer);
    ASSERT_TRUE(aim.has_value());
    EXPECT_EQ(aim->object->Layer(), kAimLayer);
    EXPECT_LT(aim->distance, body->distance);  // the aim box is taller than the body

    const auto both = Phys().Raycast(down, 20.f, (1u << kUnitLayer) | (1u << kAimLayer));
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->object, aim->object);

    EXPECT_FALSE(Phys().Raycast(down, 20.f, 1u << kGroundLayer).has_value());

    const auto near = Phys().OverlapSphere(at, 0.1f, 1u << kAimLayer);
    ASSERT_FALSE(near.empty());
    for (const engine::Collider* c : near) {
        EXPECT_EQ(c->GetObject().Layer(), kAimLayer);
    }
    EXPECT_EQ(Phys().OverlapSphere(at, 0.1f, 1u << kGroundLayer).size(), 0u);
}

}  // namespace
