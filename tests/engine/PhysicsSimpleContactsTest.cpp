// Bodies with simple contacts: spheres and capsules resting on boxes that do not move, their
// contacts found in closed form.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

using engine::Object;
using physicstest::Call;
using physicstest::ContactLog;

namespace {

class PhysicsSimpleContacts : public physicstest::PhysicsTest {
protected:
    // A dynamic body with simple contacts: a sphere of radius 0.2, or a capsule of radius 0.1 and
    // length `length` lying along x.
    Object& Loose(const std::string& name, const glm::vec3& at, bool capsule, float length = 1.f) {
        Object& o = Make(name, at);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetSimpleContacts(true);
        if (capsule) {
            auto& c = o.AddComponent<engine::CapsuleCollider>();
            c.SetRadius(0.1f);
            c.SetHeight(length);
            c.SetDirection(engine::CapsuleCollider::Axis::X);
        } else {
            Sphere(o, 0.2f);
        }
        o.AddComponent<ContactLog>();
        return o;
    }
    // A static slab 3 × 3 whose top is at y = 0, centred at x.
    Object& Pad(float x) {
        Object& o = Make("pad", {x, -0.5f, 0.f});
        Box(o, {3.f, 1.f, 3.f});
        return o;
    }
};

// Which body is made first decides which side of the pair Bullet puts first: both orders.
struct Drop {
    const char* name;
    bool capsule;
    bool padFirst;
};

TEST_F(PhysicsSimpleContacts, AShapeComesToRestWithItsSurfaceOnTheBoxTop) {
    const Drop drops[] = {
        {"sphere, pad made first", false, true},
        {"sphere, pad made after", false, false},
        {"capsule, pad made first", true, true},
        {"capsule, pad made after", true, false},
    };
    std::vector<Object*> bodies;
    for (size_t i = 0; i < std::size(drops); ++i) {
        const float x = 10.f * static_cast<float>(i);
        if (drops[i].padFirst) {
            Pad(x);
        }
        bodies.push_back(&Loose(drops[i].name, {x, 0.6f, 0.f}, drops[i].capsule));
        if (!drops[i].padFirst) {
            Pad(x);
        }
    }
    Steps(100);
    for (size_t i = 0; i < std::size(drops); ++i) {
        SCOPED_TRACE(drops[i].name);
        const engine::Transform& t = bodies[i]->GetTransform();
        const float radius = drops[i].capsule ? 0.1f : 0.2f;
        EXPECT_NEAR(t.Position().y, radius, 0.01f) << "resting on the top, not in it or above it";
        EXPECT_NEAR(t.Position().x, 10.f * static_cast<float>(i), 0.02f) << "dropped straight";
        const auto& log = *bodies[i]->GetComponent<ContactLog>();
        ASSERT_EQ(log.Count(Call::CollisionEnter), 1u);
        if (drops[i].capsule) {
            EXPECT_LT(std::abs(t.TransformDirection({1.f, 0.f, 0.f}).y), 0.02f) << "it lies level";
            // Lying level it lands on both ends at once.
            EXPECT_EQ(log.entries.front().collision.contacts.size(), 2u);
        }
        for (const auto& c : log.entries.front().collision.contacts) {
            EXPECT_NEAR(c.normal.y, 1.f, 1e-3f) << "pushed straight up";
        }
    }
}

// Across a beam narrower than itself a capsule touches it with neither end: it rests on its
// middle instead of falling through to the floor.
TEST_F(PhysicsSimpleContacts, ACapsuleAcrossANarrowBeamRestsOnItsMiddle) {
    Ground();
    Object& beam = Make("beam", {0.f, 0.9f, 0.f});
    Box(beam, {0.2f, 0.2f, 3.f});
    Object& rod = Loose("rod", {0.f, 1.3f, 0.f}, true, 2.f);
    Steps(100);
    EXPECT_NEAR(rod.GetTransform().Position().y, 1.1f, 0.02f);
    const auto& log = *rod.GetComponent<ContactLog>();
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.front().otherName, "beam");
}

}  // namespace
