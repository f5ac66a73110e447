// Rigid bodies under forces, bodies that follow their objects, and the queries.

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

using engine::ForceMode;
using engine::Object;
using engine::Physics;
using engine::Ray;
using engine::Rigidbody;
using physicstest::Call;
using physicstest::ContactLog;

namespace {

// An empty subclass, so these tests share the fixture's helpers (Make, Steps, Phys and the like)
// but are grouped under their own suite name.
class PhysicsBodies : public physicstest::PhysicsTest {};

// One row of the launch table. The unit of push depends on mode: newtons for Force, newton seconds
// for Impulse and metres per second for VelocityChange, where mass plays no part.
struct Launch {
    const char* name;
    ForceMode mode;
    glm::vec3 push;
    float mass;
};

// Where a point launched at v0 from height h0 comes down to height h1, with gravity g.
glm::vec3 Landing(const glm::vec3& start, const glm::vec3& v0, float h1, float g) {
    // Setting start.y + v0.y·t − g·t²/2 equal to h1 gives a·t² + b·t + c = 0. With h1 below the
    // start, c is negative and the roots have opposite signs, so the plus root is the landing
    // time. Needs g above zero and an h1 no higher than the top of the arc. For v0.y = 10, start
    // 3, h1 0.25 and g 9.81, t is about 2.28 s.
    const float a = 0.5f * g, b = -v0.y, c = h1 - start.y;
    const float t = (-b + std::sqrt(b * b - 4.f * a * c)) / (2.f * a);
    return {start.x + v0.x * t, h1, start.z + v0.z * t};
}

TEST_F(PhysicsBodies, LaunchedBodyLandsWhereBallisticsSays) {
    const Launch launches[] = {
        // A force acts over one 0.02 s step: 2 kg × (10, 12, 0) m/s ÷ 0.02 s.
        {"force", ForceMode::Force, {1000.f, 1200.f, 0.f}, 2.f},
        {"impulse", ForceMode::Impulse, {16.f, 20.f, 6.f}, 2.f},
        {"velocity change", ForceMode::VelocityChange, {-6.f, 15.f, 4.f}, 5.f},
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.name);
        // Each launch gets a world of its own, so no ball, ground or contact from an earlier row
        // can affect the next one.
        testsupport::WorldHarness fresh;
        engine::World& world = fresh.world;
        Object& ground = world.CreateObject("ground");
        ground.GetTransform().SetPosition({0.f, -0.5f, 0.f});
        // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0. It reaches 200
        // m each way, far beyond the longest throw here, which is under 30 m.
        ground.AddComponent<engine::BoxCollider>().SetSize({400.f, 1.f, 400.f});

        const glm::vec3 start{0.f, 3.f, 0.f};
        const float radius = 0.25f;
        Object& ball = world.CreateObject("ball");
        ball.GetTransform().SetPosition(start);
        ball.AddComponent<engine::SphereCollider>().SetRadius(radius);
        auto& body = ball.AddComponent<Rigidbody>();
        body.SetMass(l.mass);
        // The log doubles as the landing detector: the loop below runs until it holds its first
        // entry.
        auto& log = ball.AddComponent<ContactLog>();
        body.AddForce(l.push, l.mode);

        const float dt = world.FixedDeltaTime();
        // Turns each kind of push into the starting velocity it should cause. The impulse row
        // gives (16, 20, 6) / 2 = (8, 10, 3) m/s; the velocity change row is taken as it is, so
        // its 5 kg must make no difference.
        glm::vec3 v0 = l.mode == ForceMode::Force     ? l.push * dt / l.mass
                       : l.mode == ForceMode::Impulse ? l.push / l.mass
                                                      : l.push;
        // The target height is the radius, not zero, because the position followed is the ball's
        // centre and the ball touches ground when its centre is that high.
        const glm::vec3 expected = Landing(start, v0, radius, 9.81f);
        // The cap of 500 steps is 10 s of simulated time, so a ball that never lands fails the
        // test instead of hanging it. The longest flight, the 15 m/s launch, takes about 3.2 s.
        for (int i = 0; i < 500 && log.entries.empty(); ++i) {
            world.Step(dt);
        }
        ASSERT_FALSE(log.entries.empty()) << "never landed";
        EXPECT_EQ(log.entries[0].call, Call::CollisionEnter);
        EXPECT_EQ(log.entries[0].otherName, "ground");
        const glm::vec3 landed = ball.GetTransform().Position();
        // Euler integration lands a little early; the contact is read a step or two after the
        // geometric touch.
        const float tolerance = glm::length(glm::vec2(v0.x, v0.z)) * dt * 2.5f + 0.05f;
        // The tolerance is two and a half steps of horizontal travel plus 5 cm. For the force row,
        // at 10 m/s, that is 10 × 0.02 × 2.5 + 0.05 = 0.55 m.
        EXPECT_NEAR(landed.x, expected.x, tolerance);
        EXPECT_NEAR(landed.z, expected.z, tolerance);
        EXPECT_NEAR(landed.y, radius, 0.3f);
    }
}

TEST_F(PhysicsBodies, ForceActsForOneStepOnlyAndGravityIsSettable) {
    Phys().SetGravity({0.f, 0.f, 0.f});
    Object& o = Make("o", {0.f, 10.f, 0.f});
    Sphere(o, 0.5f);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetMass(4.f);
    body.AddForce({200.f, 0.f, 0.f});
    body.AddForce({200.f, 0.f, 0.f});  // adds up before the step
    Steps(1);
    // Both forces count in the same step: 400 N × 0.02 s / 4 kg = 2 m/s.
    EXPECT_NEAR(body.Velocity().x, 400.f * 0.02f / 4.f, 1e-4f);
    Steps(10);
    EXPECT_NEAR(body.Velocity().x, 2.f, 1e-4f) << "the force must not linger";
    // Eleven steps of travel, not ten: the step that applies the force already moves the body at
    // the new velocity, giving 2 × 11 × 0.02 = 0.44 m.
    EXPECT_NEAR(o.GetTransform().Position().x, 2.f * 11 * 0.02f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().Position().y, 10.f, 1e-4f);

    Phys().SetGravity({0.f, -20.f, 0.f});
    Steps(10);
    // Ten steps are 0.2 s, so the new gravity yields -4 m/s. The body was already moving, so this
    // also shows that a gravity change reaches existing bodies.
    EXPECT_NEAR(body.Velocity().y, -20.f * 0.2f, 1e-3f);
    body.SetUseGravity(false);
    // Clears the speed gained so far; turning gravity off stops further acceleration but would
    // leave the earlier fall and sideways motion in place.
    body.SetVelocity({0.f, 0.f, 0.f});
    Steps(10);
    EXPECT_NEAR(glm::length(body.Velocity()), 0.f, 1e-5f);
}

TEST_F(PhysicsBodies, StepsRunAtTheFixedRateWhateverTheFrameTime) {
    Object& o = Make("o", {0.f, 0.f, 0.f});
    Sphere(o, 0.5f);
    o.AddComponent<Rigidbody>().SetUseGravity(false);
    Step(60, 1.f / 60.f);  // one second of frames
    // One second at 0.02 s per step is 50 steps, although 60 frames ran. Time left over from a
    // frame has to carry into the next for this count to come out.
    EXPECT_EQ(Phys().StepCount(), 50u);
    Step(10, 1.f / 10.f);
    // StepCount is a running total. Ten frames of 0.1 s add another second, which takes several
    // physics steps per frame, five on average.
    EXPECT_EQ(Phys().StepCount(), 100u);
    World().SetTimeScale(0.f);
    Step(10);
    EXPECT_EQ(Phys().StepCount(), 100u) << "a paused game does not step physics";
}

TEST_F(PhysicsBodies, DragSlowsExponentially) {
    Phys().SetGravity({0.f, 0.f, 0.f});
    Object& o = Make("o", {0.f, 0.f, 0.f});
    Sphere(o, 0.5f);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetDrag(1.f);
    body.SetVelocity({10.f, 0.f, 0.f});
    Steps(50);
    // Fifty steps are one second, so drag 1 leaves 10/e, about 3.68 m/s. The tolerance also admits
    // a per-step approximation: multiplying by 0.98 fifty times gives about 3.64.
    EXPECT_NEAR(body.Velocity().x, 10.f * std::exp(-1.f), 0.05f);
}

TEST_F(PhysicsBodies, ExplosionPushesAwayWithFalloffAndLift) {
    Phys().SetGravity({0.f, 0.f, 0.f});
    struct Case {
        glm::vec3 at;
        float expectedSpeed;  // force 10 as a velocity change, radius 10
    };
    // Speed falls linearly with distance to the body's centre: 10 × (1 − 2/10) = 8 and 10 × (1 −
    // 5/10) = 5. At 11 m the body is outside the radius and must stay still.
    const Case cases[] = {{{2.f, 0.f, 0.f}, 8.f}, {{0.f, 0.f, -5.f}, 5.f}, {{11.f, 0.f, 0.f}, 0.f}};
    for (const Case& c : cases) {
        Object& o = Make("o", c.at);
        Sphere(o, 0.1f);
        auto& body = o.AddComponent<Rigidbody>();
        body.AddExplosionForce(10.f, {0.f, 0.f, 0.f}, 10.f, 0.f, ForceMode::VelocityChange);
        // Read without a step in between, so a velocity change has to show in Velocity() at once.
        EXPECT_NEAR(glm::length(body.Velocity()), c.expectedSpeed, 1e-4f);
        if (c.expectedSpeed > 0.f) {
            EXPECT_GT(glm::dot(body.Velocity(), c.at), 0.f) << "pushed away from the centre";
        }
        World().Destroy(o);
    }
    Object& o = Make("lifted", {3.f, 0.f, 0.f});
    Sphere(o, 0.1f);
    auto& body = o.AddComponent<Rigidbody>();
    body.AddExplosionForce(10.f, {0.f, 0.f, 0.f}, 10.f, 3.f, ForceMode::VelocityChange);
    EXPECT_GT(body.Velocity().y, 0.f);
    // Lift tilts the push upwards without changing its strength. The falloff still uses the real
    // distance of 3 m, so the speed is 10 × (1 − 3/10) = 7; measured from a centre lowered by 3 m
    // it would be about 5.8.
    EXPECT_NEAR(glm::length(body.Velocity()), 7.f, 1e-4f);
}

TEST_F(PhysicsBodies, DynamicBodyFollowsATeleportAndWritesItsPoseBack) {
    Phys().SetGravity({0.f, 0.f, 0.f});
    Object& o = Make("o", {0.f, 0.f, 0.f});
    Sphere(o, 0.5f);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetVelocity({5.f, 0.f, 0.f});
    Steps(10);
    // 5 m/s over ten steps of 0.02 s is 1 m, written from the body back to the object's transform.
    EXPECT_NEAR(o.GetTransform().Position().x, 1.f, 1e-3f);
    o.GetTransform().SetPosition({100.f, 0.f, 0.f});
    Steps(10);
    EXPECT_NEAR(o.GetTransform().Position().x, 101.f, 1e-3f) << "teleported, velocity kept";
    // The transform alone could be right while the physics side lags behind, so a ray straight
    // down checks that the collider is at the new place too.
    auto hit = Phys().Raycast(Ray{{101.f, 10.f, 0.f}, {0.f, -1.f, 0.f}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &o);
}

TEST_F(PhysicsBodies, KinematicBodyIsNotMovedByGravityOrCollisions) {
    Ground();
    Object& o = Make("k", {0.f, 5.f, 0.f});
    Box(o, {1.f, 1.f, 1.f});
    auto& body = o.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    Steps(20);
    // Exact equality is intended: a kinematic body's pose must be left alone, not merely stay
    // close.
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(0.f, 5.f, 0.f));
    // Switching to dynamic lets it fall.
    body.SetKinematic(false);
    Steps(20);
    // Twenty steps are 0.4 s, in which a free fall covers roughly 0.8 m, enough to pass the 4.5
    // mark from 5.
    EXPECT_LT(o.GetTransform().Position().y, 4.5f);
}

TEST_F(PhysicsBodies, ColliderUnderAMovingParentFollowsIt) {
    Object& parent = Make("parent", {0.f, 0.f, 0.f});
    Object& child = World().CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
    Box(child, {1.f, 1.f, 1.f});
    const Ray down{{20.f, 10.f, 0.f}, {0.f, -1.f, 0.f}};
    // Guards the later check: with nothing at x = 20 yet, a hit there can only come from the move.
    ASSERT_FALSE(Phys().Raycast(down));

    parent.GetTransform().SetPosition({20.f, 0.f, 0.f});
    auto hit = Phys().Raycast(down);  // no step in between
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &child);
    // The child sits 1 m above its parent and its box reaches another 0.5 m up.
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
    EXPECT_FALSE(Phys().Raycast(Ray{{0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}})) << "left its old place";

    // Keeps following across steps, turned with its parent.
    parent.GetTransform().SetPosition({40.f, 0.f, 0.f});
    parent.GetTransform().SetEulerAngles({0.f, 0.f, 90.f});  // local +y now points along -x
    Steps(2);
    const glm::vec3 turned = child.GetTransform().Position();
    // Makes sure the rotation really moved the child before the ray relies on it. It should now be
    // near (39, 0, 0), about 1.41 m from where it would be without the turn.
    ASSERT_GT(glm::distance(turned, glm::vec3(40.f, 1.f, 0.f)), 1.f);
    hit = Phys().Raycast(Ray{{30.f, turned.y, turned.z}, {1.f, 0.f, 0.f}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &child);
    // A quarter turn leaves the box's faces aligned with the axes, so the face met from the left
    // is still half a metre from its centre.
    EXPECT_NEAR(hit->point.x, turned.x - 0.5f, 1e-3f);
}

TEST_F(PhysicsBodies, ProjectileStuckInAUnitMovesWithIt) {
    Phys().SetGravity({0.f, 0.f, 0.f});
    Object& unit = Unit("unit", {0.f, 0.f, 0.f});
    Object& arrow = Make("arrow", {-5.f, 1.f, 0.f});
    arrow.AddComponent<engine::BoxCollider>().SetSize({0.05f, 0.05f, 0.6f});
    // As a trigger the arrow reports the contact without being pushed back by the unit.
    arrow.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    auto& body = arrow.AddComponent<Rigidbody>();
    body.SetVelocity({50.f, 0.f, 0.f});
    auto& log = arrow.AddComponent<ContactLog>();
    // At 50 m/s the arrow covers 1 m per step and starts 5 m away, so 20 steps are ample and a
    // missed contact ends the loop.
    for (int i = 0; i < 20 && log.entries.empty(); ++i) {
        Steps(1);
    }
    ASSERT_FALSE(log.entries.empty());
    // What the game does on a hit: stop, turn kinematic and stick.
    body.SetVelocity({0.f, 0.f, 0.f});
    body.SetKinematic(true);
    arrow.GetTransform().SetParent(&unit.GetTransform(), true);
    // Measured after the reparenting, so the check below concerns only whether the arrow keeps its
    // place on the unit. The unit is moved but never turned, which keeps this world-space offset
    // constant.
    const glm::vec3 offset = arrow.GetTransform().Position() - unit.GetTransform().Position();

    for (int i = 1; i <= 5; ++i) {
        unit.GetTransform().SetPosition({0.f, 0.f, 3.f * static_cast<float>(i)});
        Step();
    }
    const glm::vec3 expected = unit.GetTransform().Position() + offset;
    EXPECT_NEAR(glm::distance(arrow.GetTransform().Position(), expected), 0.f, 1e-4f);
    // The unit's layer is masked out so its own collider cannot stop the ray before it reaches the
    // arrow.
    auto hit =
        Phys().Raycast(Ray{expected + glm::vec3(0.f, 5.f, 0.f), {0.f, -1.f, 0.f}},
                       engine::kInfinity, Physics::kDefaultRaycastLayers & ~(1u << kUnitLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &arrow);
}

// ---------------------------------------------------------------- raycasts

class PhysicsRaycast : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +x from the origin: a skipped box, a unit trigger, a wall, a far wall.
        Object& skipped = Make("skipped", {2.f, 0.f, 0.f});
        skipped.SetLayer(Physics::kIgnoreRaycastLayer);
        Box(skipped, {1.f, 4.f, 4.f});
        // Placed 1 m down so that rays along y = 0 meet the side of the capsule, 0.5 m before its
        // axis, at x = 4.5.
        Unit("unit", {5.f, -1.f, 0.f}, 0.5f);
        Box(Make("near", {10.f, 0.f, 0.f}), {1.f, 4.f, 4.f});
        // The boxes are 1 m thick, so their near faces lie half a metre before their centres: 1.5,
        // 9.5 and 19.5.
        Box(Make("far", {20.f, 0.f, 0.f}), {1.f, 4.f, 4.f});
    }
};

TEST_F(PhysicsRaycast, HitsTheNearestRespectingLengthLayersAndTriggers) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const uint32_t all = Physics::kAllLayers, def = Physics::kDefaultRaycastLayers;
    const Case cases[] = {
        {"skips layer 2, hits the unit trigger",
         {0, 0, 0},
         engine::kInfinity,
         def,
         true,
         "unit",
         4.5f},
        {"ignoring triggers", {0, 0, 0}, engine::kInfinity, def, false, "near", 9.5f},
        {"layer 2 when asked for", {0, 0, 0}, engine::kInfinity, all, true, "skipped", 1.5f},
        {"stops short", {0, 0, 0}, 4.4f, def, true, nullptr, 0.f},
        {"just reaches", {0, 0, 0}, 4.6f, def, true, "unit", 4.5f},
        {"from between the walls", {15, 0, 0}, engine::kInfinity, def, true, "far", 4.5f},
        {"past everything", {21, 0, 0}, engine::kInfinity, all, true, nullptr, 0.f},
        {"unit layer masked out",
         {0, 0, 0},
         engine::kInfinity,
         def & ~(1u << kUnitLayer),
         true,
         "near",
         9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit =
            Phys().Raycast(Ray{c.origin, {1.f, 0.f, 0.f}}, c.maxDistance, c.mask, c.triggers);
        // A miss has no hit to inspect, so the row ends here, before anything is dereferenced.
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->point, c.origin + glm::vec3(c.distance, 0, 0)), 0.f, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
        ASSERT_NE(hit->collider, nullptr);
        EXPECT_EQ(&hit->collider->GetObject(), hit->object);
    }
    // The two-argument form is the default one.
    auto hit = Phys().Raycast(Ray{{0, 0, 0}, {1, 0, 0}}, 4.4f);
    // The unit's surface is at 4.5, just beyond this ray's 4.4. The same ray without a limit then
    // finds the unit, which shows that the defaults include triggers and pass over the skipped
    // box.
    EXPECT_FALSE(hit);
    hit = Phys().Raycast(Ray{{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "unit");
}

TEST_F(PhysicsRaycast, MissesWhatIsGoneOrSwitchedOff) {
    Object* unit = World().Find("unit");
    // Each removal uncovers the next object along the ray, using a different way of taking it out:
    // a disabled collider, an inactive object, then a destroyed one. No step runs before the first
    // three rays, so each change must count immediately.
    unit->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    EXPECT_EQ(Phys().Raycast(Ray{{0, 0, 0}, {1, 0, 0}})->object->Name(), "near");
    World().Find("near")->SetActive(false);
    EXPECT_EQ(Phys().Raycast(Ray{{0, 0, 0}, {1, 0, 0}})->object->Name(), "far");
    Object* far = World().Find("far");
    World().Destroy(*far);
    EXPECT_FALSE(Phys().Raycast(Ray{{0, 0, 0}, {1, 0, 0}})) << "being destroyed";
    Step();
    EXPECT_FALSE(Phys().Raycast(Ray{{0, 0, 0}, {1, 0, 0}}));
    unit->GetComponent<engine::CapsuleCollider>()->SetEnabled(true);
    // Enabling the collider again brings it back into queries, also without a step.
    EXPECT_EQ(Phys().Raycast(Ray{{0, 0, 0}, {1, 0, 0}})->object, unit);
}

TEST_F(PhysicsRaycast, AllHitsComeNearestFirst) {
    auto hits = Phys().RaycastAll(Ray{{0, 0, 0}, {1, 0, 0}});
    // The box on the ignored layer is left out by the default mask, so three of the four objects
    // remain.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->Name(), "unit");
    EXPECT_EQ(hits[1].object->Name(), "near");
    EXPECT_EQ(hits[2].object->Name(), "far");
}

TEST_F(PhysicsBodies, RaysMeetEachShapeOnItsSurface) {
    // Three shapes 100 m apart; each ray is given relative to its shape's centre.
    Object& sphere = Make("sphere", {0.f, 0.f, 0.f});
    Sphere(sphere, 0.5f);
    sphere.GetTransform().SetLocalScale(glm::vec3(2.f));  // radius 1
    Object& capsule = Make("capsule", {100.f, 0.f, 0.f});
    auto& cap = capsule.AddComponent<engine::CapsuleCollider>();  // radius 0.5
    cap.SetHeight(4.f);
    // The height of 4 includes the caps. With radius 0.5 the cap centres lie at z = ±1.5 and the
    // tips at ±2, which is why the end-on ray from z = 9 travels 7.
    cap.SetDirection(engine::CapsuleCollider::Axis::Z);
    Object& box = Make("box", {200.f, 0.f, 0.f});
    Box(box, glm::vec3(2.f));
    box.GetTransform().SetEulerAngles({0.f, 45.f, 0.f});

    // Keeps the slanted directions at unit length. It also serves the box turned by 45°, whose
    // faces then look along the diagonals, while its vertical edges lie √2 from the centre on the
    // x axis.
    const float diag = 1.f / std::sqrt(2.f);
    struct Case {
        const char* name;
        Object* target;
        glm::vec3 origin, direction;
        float distance;  // negative: no hit
        glm::vec3 normal;
    };
    const Case cases[] = {
        {"sphere side", &sphere, {-5, 0, 0}, {1, 0, 0}, 4.f, {-1, 0, 0}},
        {"sphere slanted",
         &sphere,
         {-5, 5, 0},
         {diag, -diag, 0},
         5.f * std::sqrt(2.f) - 1.f,
         {-diag, diag, 0}},
        {"sphere grazed",
         &sphere,
         {-5, 0.99f, 0},
         {1, 0, 0},
         5.f - std::sqrt(1.f - 0.9801f),
         {-std::sqrt(1.f - 0.9801f), 0.99f, 0}},
        {"sphere missed", &sphere, {-5, 1.01f, 0}, {1, 0, 0}, -1.f, {}},
        {"capsule side", &capsule, {-5, 0, 1}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        {"capsule end cap", &capsule, {0, 0, 9}, {0, 0, -1}, 7.f, {0, 0, 1}},
        {"capsule cap off its centre",
         &capsule,
         {0, 0.3f, 9},
         {0, 0, -1},
         7.1f,  // meets the cap sphere (centre z = 1.5) at z = 1.5 + 0.4
         {0, 0.6f, 0.8f}},
        {"capsule passed beside", &capsule, {-5, 0, 2.6f}, {1, 0, 0}, -1.f, {}},
        {"box onto its edge", &box, {-5, 0, 0}, {1, 0, 0}, 5.f - std::sqrt(2.f), {}},
        {"box face on the diagonal",
         &box,
         {-5 * diag, 0, -5 * diag},
         {diag, 0, diag},
         4.f,
         {-diag, 0, -diag}},
        {"box top", &box, {0.2f, 5, 0}, {0, -1, 0}, 4.f, {0, 1, 0}},
        {"box from inside", &box, {0, 0, 0}, {1, 0, 0}, -1.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 at = c.target->GetTransform().Position();
        // The 20 m limit exceeds any distance in the table yet stays well short of the
        // neighbouring shapes, 100 m away.
        auto hit = Phys().Raycast(Ray{at + c.origin, c.direction}, 20.f);
        if (c.distance < 0.f) {
            EXPECT_TRUE(!hit || hit->object != c.target);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, c.target);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        if (c.normal != glm::vec3(0.f)) {  // an edge has no single normal
            EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.f, 1e-3f);
        }
    }
}

TEST_F(PhysicsBodies, RayOnABodyOfSeveralCollidersNamesThePartHit) {
    Phys().SetGravity({0.f, 0.f, 0.f});
    Object& o = Make("o", {0.f, 0.f, 0.f});
    auto& core = Box(o, {1.f, 1.f, 1.f});
    auto& nose = Sphere(o, 0.25f);
    nose.SetCenter({0.f, 0.f, 1.f});
    o.AddComponent<Rigidbody>();
    auto front = Phys().Raycast(Ray{{0.f, 0.f, 5.f}, {0.f, 0.f, -1.f}});
    ASSERT_TRUE(front);
    EXPECT_EQ(front->collider, &nose);
    // The nose reaches z = 1 + 0.25, so the ray from 5 travels 3.75. The core's front face at 0.5
    // lies behind it.
    EXPECT_NEAR(front->distance, 3.75f, 1e-3f);
    auto side = Phys().Raycast(Ray{{5.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, &core);
    // At z = 0 the ray passes the nose, which starts at z = 0.75, and meets the core's face at x =
    // 0.5.
    EXPECT_NEAR(side->distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsBodies, OverlapSphereFindsTouchingCollidersOnce) {
    Ground();
    Object& a = Make("a", {3.f, 0.5f, 0.f});
    Box(a, {1.f, 1.f, 1.f});
    Object& u = Unit("u", {0.f, 0.f, 4.f});
    Object& out = Make("out", {7.f, 0.5f, 0.f});
    Sphere(out, 0.5f);
    // A body with two colliders is reported per collider.
    Object& pair = Make("pair", {-3.f, 0.5f, 0.f});
    auto& p1 = Box(pair, {1.f, 1.f, 1.f});
    auto& p2 = Sphere(pair, 0.4f);
    p2.SetCenter({0.f, 0.f, 0.8f});
    pair.AddComponent<Rigidbody>();

    auto found = Phys().OverlapSphere({0.f, 1.f, 0.f}, 5.f);
    // Demands exactly one occurrence, so a collider reported twice fails just as a missing one
    // does.
    auto has = [&](engine::Collider* c) { return std::count(found.begin(), found.end(), c) == 1; };
    EXPECT_TRUE(has(a.GetComponent<engine::Collider>()));
    EXPECT_TRUE(has(u.GetComponent<engine::Collider>())) << "triggers count";
    EXPECT_TRUE(has(World().Find("ground")->GetComponent<engine::Collider>()));
    EXPECT_TRUE(has(&p1));
    EXPECT_TRUE(has(&p2));
    // Its nearest point is about 6.5 m from the query's centre, outside the radius of 5.
    EXPECT_FALSE(has(out.GetComponent<engine::Collider>()));
    // Together with the five checks above, this rules out any further collider in the result.
    EXPECT_EQ(found.size(), 5u);

    auto masked = Phys().OverlapSphere({0.f, 1.f, 0.f}, 5.f, 1u << kUnitLayer);
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(&masked[0]->GetObject(), &u);
}

}  // namespace
