// Trigger and collision calls: when they arrive, to whom, and what a callback may do.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

using engine::Collider;
using engine::Object;
using engine::Physics;
using engine::Rigidbody;
using physicstest::Call;
using physicstest::ContactLog;

namespace {

// Builds small scenes in a headless world, moves or drops objects through fixed physics steps, and
// checks the calls that ContactLog records on the two sides of a pair. An entry keeps the step it
// arrived in, so the tests can check timing as well as kind and order. Tables of cases build a
// fresh world per row, so bodies and logs from one row can't touch the next. The callback tests
// use two small components that count or destroy from inside a call and write to counters owned by
// the test, which stay readable once the objects are gone.
class PhysicsContacts : public physicstest::PhysicsTest {};

// The calls one side got, as (call, other's name, step) in order.
std::vector<std::tuple<Call, std::string, uint64_t>> Calls(const ContactLog& log) {
    // The collider reference and the collision data are left out, so one equality check on the
    // lists covers kind, partner, step and order.
    std::vector<std::tuple<Call, std::string, uint64_t>> out;
    for (const auto& e : log.entries) {
        out.emplace_back(e.call, e.otherName, e.step);
    }
    return out;
}

// Walks a unit through a trigger box and predicts the log from geometry alone: an enter in the
// first overlapping step, a stay in the later ones, and the same steps on both sides.
TEST_F(PhysicsContacts, TriggerEnterThenStayOncePerStepToBothSides) {
    Object& zone = Make("zone", {0.f, 1.f, 0.f});
    Box(zone, {2.f, 2.f, 2.f}, true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    // A second log on the same object, switched off, shows that the enabled state counts per
    // component: its sibling goes on recording.
    auto& switchedOff = zone.AddComponent<ContactLog>();
    switchedOff.SetEnabled(false);
    Object& unit = Unit("unit", {-5.f, 0.f, 0.f});
    auto& unitLog = unit.AddComponent<ContactLog>();

    // Half a metre per step: the capsule (radius 0.3) overlaps the 2 m box at x = -1 … 1.
    std::vector<uint64_t> overlapSteps;
    // 21 positions from x = -5 to 5, so the walk starts and ends well clear of the box.
    for (int i = 0; i <= 20; ++i) {
        const float x = -5.f + 0.5f * static_cast<float>(i);
        unit.GetTransform().SetPosition({x, 0.f, 0.f});
        Steps(1);
        // 1.3 is the box's half width of 1 plus the capsule's radius of 0.3. The overlapping stops
        // are -1, -0.5, 0, 0.5 and 1; the next ones out, at ±1.5, miss by 0.2 m, so no stop sits
        // on the edge.
        if (std::abs(x) < 1.3f) {
            // Read after the step has run, this must equal the count a callback saw during it, or
            // the comparison below fails.
            overlapSteps.push_back(Phys().StepCount());
        }
    }
    ASSERT_EQ(overlapSteps.size(), 5u);
    std::vector<std::tuple<Call, std::string, uint64_t>> expectZone, expectUnit;
    for (size_t i = 0; i < overlapSteps.size(); ++i) {
        const Call call = i == 0 ? Call::TriggerEnter : Call::TriggerStay;
        expectZone.emplace_back(call, "unit", overlapSteps[i]);
        expectUnit.emplace_back(call, "zone", overlapSteps[i]);
    }
    EXPECT_EQ(Calls(zoneLog), expectZone);
    EXPECT_EQ(Calls(unitLog), expectUnit);
    EXPECT_TRUE(switchedOff.entries.empty()) << "a disabled component gets no contact calls";
    EXPECT_EQ(zoneLog.entries[0].other.Get(), unit.GetComponent<Collider>());

    // Coming back is a new entry; an inactive object hears nothing.
    zoneLog.entries.clear();
    unitLog.entries.clear();
    // The walk left the unit at x = 5, outside the zone, so this jump is a second entry and not a
    // stay.
    unit.GetTransform().SetPosition({0.f, 0.f, 0.f});
    Steps(1);
    EXPECT_EQ(zoneLog.Count(Call::TriggerEnter), 1u);
    // Both logs hold one entry here. The unit stays active and inside, yet its log must stop
    // growing too, because its partner is gone.
    zone.SetActive(false);
    Steps(3);
    EXPECT_EQ(zoneLog.entries.size(), 1u);
    EXPECT_EQ(unitLog.entries.size(), 1u);
}

// A single 0.1 s frame holds five 0.02 s steps. One enter and four stays show that contacts are
// reported per step, not merged per frame.
TEST_F(PhysicsContacts, SeveralStepsInOneFrameEachReport) {
    Object& zone = Make("zone", {0.f, 1.f, 0.f});
    Box(zone, {2.f, 2.f, 2.f}, true);
    auto& log = zone.AddComponent<ContactLog>();
    Unit("unit", {0.f, 0.f, 0.f});
    Step(1, 0.1f);  // five fixed steps
    ASSERT_EQ(Phys().StepCount(), 5u);
    EXPECT_EQ(log.Count(Call::TriggerEnter), 1u);
    EXPECT_EQ(log.Count(Call::TriggerStay), 4u);
}

// A table of which pairs report, by trigger flag, kind of body and layer. Silent rows matter as
// much as the others: both logs must stay empty for the whole run.
TEST_F(PhysicsContacts, PairKindsDecideWhatIsReported) {
    struct Side {
        bool trigger;
        enum { Static, Kinematic, Dynamic } body;
        int layer;
    };
    struct Case {
        const char* name;
        Side a, b;
        // Compared only when reported is true; in silent rows it is just a filler.
        Call expected;
        bool reported;
    };
    const int def = Physics::kDefaultLayer, unitL = kUnitLayer, ground = kGroundLayer;
    const Case cases[] = {
        {"falling trigger meets the ground",
         {true, Side::Dynamic, def},
         {false, Side::Static, ground},
         Call::TriggerEnter,
         true},
        {"falling solid meets a unit",
         {false, Side::Dynamic, def},
         {true, Side::Kinematic, unitL},
         Call::TriggerEnter,
         true},
        {"falling solid meets the ground",
         {false, Side::Dynamic, def},
         {false, Side::Static, ground},
         Call::CollisionEnter,
         true},
        {"obstacle trigger over scenery",
         {true, Side::Static, def},
         {false, Side::Static, def},
         Call::TriggerEnter,
         true},
        {"kinematic solid on static solid",
         {false, Side::Kinematic, def},
         {false, Side::Static, def},
         Call::CollisionEnter,
         false},
        {"unit on unit",
         {true, Side::Kinematic, unitL},
         {true, Side::Kinematic, unitL},
         Call::TriggerEnter,
         false},
        {"unit on the ground",
         {true, Side::Kinematic, unitL},
         {false, Side::Static, ground},
         Call::TriggerEnter,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's world isn't used here, so the layer rules for units and ground reach this
        // one through the defaults that SetUp registers.
        testsupport::WorldHarness fresh;
        engine::World& world = fresh.world;
        // Stands in for the fixture's helpers, which build in the fixture's own world. A static
        // side is one that gets no Rigidbody at all.
        auto make = [&](const char* name, const Side& side, glm::vec3 at) -> ContactLog& {
            Object& o = world.CreateObject(name);
            o.SetLayer(side.layer);
            o.GetTransform().SetPosition(at);
            auto& box = o.AddComponent<engine::BoxCollider>();
            box.SetTrigger(side.trigger);
            if (side.body != Side::Static) {
                o.AddComponent<Rigidbody>().SetKinematic(side.body == Side::Kinematic);
            }
            return o.AddComponent<ContactLog>();
        };
        // a falls (when dynamic) onto b, or overlaps it from the start.
        ContactLog& la = make("a", c.a, {0.f, c.a.body == Side::Dynamic ? 2.f : 0.5f, 0.f});
        ContactLog& lb = make("b", c.b, {0.f, 0.f, 0.f});
        // 60 steps are 1.2 s, time enough for a dynamic side to fall from y = 2 to b and, if
        // nothing stops it, below y = -1.
        for (int i = 0; i < 60; ++i) {
            world.Step(world.FixedDeltaTime());
        }
        if (!c.reported) {
            EXPECT_TRUE(la.entries.empty());
            EXPECT_TRUE(lb.entries.empty());
            continue;
        }
        ASSERT_FALSE(la.entries.empty());
        ASSERT_FALSE(lb.entries.empty());
        // Only the first entry is checked, since stays may follow an enter.
        EXPECT_EQ(la.entries[0].call, c.expected);
        EXPECT_EQ(lb.entries[0].call, c.expected);
        EXPECT_EQ(la.entries[0].otherName, "b");
        EXPECT_EQ(lb.entries[0].otherName, "a");
        if (c.a.body == Side::Dynamic && (c.a.trigger || c.b.trigger)) {
            EXPECT_LT(la.GetTransform().Position().y, -1.f) << "a trigger stops nothing";
        }
    }
}

TEST_F(PhysicsContacts, LayerMatrixCanBeChanged) {
    // The fixture forbids (unit, ground); asking for (ground, unit) below checks that the order of
    // the layers makes no difference. Layer 5 was left alone and shows the default.
    EXPECT_FALSE(Phys().LayersCollide(kUnitLayer, kUnitLayer));
    EXPECT_FALSE(Phys().LayersCollide(kGroundLayer, kUnitLayer));
    EXPECT_TRUE(Phys().LayersCollide(kUnitLayer, Physics::kDefaultLayer));
    EXPECT_TRUE(Phys().LayersCollide(5, 5));

    Object& a = Unit("a", {0.f, 0.f, 0.f});
    // 0.2 m apart with radii of 0.3, the capsules overlap from the start, so the layer rule is all
    // that keeps them quiet.
    Unit("b", {0.2f, 0.f, 0.f});
    auto& log = a.AddComponent<ContactLog>();
    Steps(3);
    EXPECT_TRUE(log.entries.empty());
    // Neither unit moves, so the pair must be picked up from the rule change alone: an enter in
    // the next step, then two stays.
    Phys().SetLayerCollision(kUnitLayer, kUnitLayer, true);
    Steps(3);
    EXPECT_EQ(log.Count(Call::TriggerEnter), 1u);
    EXPECT_EQ(log.Count(Call::TriggerStay), 2u);
    // Moving an object to another layer takes effect at once.
    a.SetLayer(kGroundLayer);
    // On the ground layer a may not pair with b, so the count stays at the 1 + 2 entries from
    // before.
    Steps(2);
    EXPECT_EQ(log.entries.size(), 3u);
}

TEST_F(PhysicsContacts, BouncingBodyReportsEachImpactToBothSides) {
    Object& ground = Ground(0.9f);
    auto& groundLog = ground.AddComponent<ContactLog>();
    Object& ball = Make("ball", {0.f, 3.f, 0.f});
    Sphere(ball, 0.25f).SetBounciness(0.9f);
    ball.AddComponent<Rigidbody>();
    auto& ballLog = ball.AddComponent<ContactLog>();

    // Stops right after the step of the first impact, so the checks below see that impact and no
    // later one. The limit of 100 steps ends the loop if the ball never lands.
    for (int i = 0; i < 100 && ballLog.entries.empty(); ++i) {
        Steps(1);
    }
    ASSERT_EQ(ballLog.entries.size(), 1u);
    ASSERT_EQ(groundLog.entries.size(), 1u);
    // These refer into the logs' vectors, which may reallocate when an entry is added, so they
    // must not be used once more steps run.
    const engine::Collision& onBall = ballLog.entries[0].collision;
    const engine::Collision& onGround = groundLog.entries[0].collision;
    EXPECT_EQ(onBall.object, &ground);
    // A collision describes the other side: the ground has no Rigidbody, so the ball gets null
    // here.
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onGround.object, &ball);
    EXPECT_EQ(onGround.rigidbody, ball.GetComponent<Rigidbody>());
    ASSERT_FALSE(onBall.contacts.empty());
    ASSERT_FALSE(onGround.contacts.empty());
    EXPECT_GT(onBall.contacts[0].normal.y, 0.99f) << "from the ground towards the ball";
    EXPECT_LT(onGround.contacts[0].normal.y, -0.99f);
    EXPECT_NEAR(onBall.contacts[0].point.y, 0.f, 0.3f);
    // The velocity is the receiver's relative to the other side, from before the bounce: negative
    // y for the falling ball, the opposite for the ground.
    EXPECT_LT(onBall.relativeVelocity.y, -5.f) << "falling onto the ground";
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);

    Steps(5);
    EXPECT_GT(ball.GetComponent<Rigidbody>()->Velocity().y, 3.f) << "it bounced";
    Steps(100);
    ASSERT_GE(ballLog.Count(Call::CollisionEnter), 2u);
    EXPECT_EQ(groundLog.Count(Call::CollisionEnter), ballLog.Count(Call::CollisionEnter));
    // More than 20 steps, or 0.4 s, must lie between the calls; a contact reported again while it
    // lasts would put them closer together.
    EXPECT_GT(ballLog.entries[1].step - ballLog.entries[0].step, 20u) << "one call per impact";
}

TEST_F(PhysicsContacts, RestingBodyCollidesOnce) {
    Ground();
    Object& box = Make("box", {0.f, 1.f, 0.f});
    Box(box, {1.f, 1.f, 1.f});
    auto& body = box.AddComponent<Rigidbody>();
    auto& log = box.AddComponent<ContactLog>();
    // The box drops 0.5 m and then has the rest of 5 s to settle and fall asleep. Repeated contact
    // while it rests must add no further enter.
    Steps(250);
    EXPECT_EQ(log.Count(Call::CollisionEnter), 1u);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_TRUE(body.IsSleeping());
    // A push wakes it.
    body.AddForce({0.f, 10.f, 0.f}, engine::ForceMode::Impulse);
    Steps(5);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(box.GetTransform().Position().y, 1.f);
}

TEST_F(PhysicsContacts, FastProjectileCrossingAThinUnitBetweenStepsReportsIt) {
    struct Case {
        const char* name;
        bool trigger;
        bool continuous;
    };
    const Case cases[] = {
        {"trigger, continuous", true, true},
        {"trigger, swept for its speed", true, false},
        {"solid, swept for its speed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WorldHarness fresh;
        engine::World& world = fresh.world;
        // Without gravity the bullet keeps to the line y = 0, and its positions follow from its
        // speed alone.
        world.GetSystem<Physics>().SetGravity({0.f, 0.f, 0.f});
        // 200 m/s is 4 m a step: the ends of the steps are x = -6, -2, 2, 6 … and never inside
        // the 0.6 m unit at x = 0.
        Object& unit = world.CreateObject("unit");
        unit.SetLayer(kUnitLayer);
        unit.AddComponent<Rigidbody>().SetKinematic(true);
        auto& capsule = unit.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        // With a trigger on this side even the solid bullet gets a trigger call and isn't stopped.
        capsule.SetTrigger(true);
        auto& unitLog = unit.AddComponent<ContactLog>();

        Object& bullet = world.CreateObject("bullet");
        bullet.GetTransform().SetPosition({-10.f, 0.f, 0.f});
        auto& sphere = bullet.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.05f);
        sphere.SetTrigger(c.trigger);
        auto& body = bullet.AddComponent<Rigidbody>();
        body.SetContinuous(c.continuous);
        body.SetVelocity({200.f, 0.f, 0.f});
        auto& bulletLog = bullet.AddComponent<ContactLog>();

        for (int i = 0; i < 6; ++i) {
            world.Step(world.FixedDeltaTime());
        }
        // Six steps of 4 m take it from -10 to 14.
        EXPECT_GT(bullet.GetTransform().Position().x, 10.f) << "flew on";
        // Exactly one entry: the bullet is already past the unit when the crossing step ends, so
        // no stay follows.
        ASSERT_EQ(bulletLog.entries.size(), 1u);
        ASSERT_EQ(unitLog.entries.size(), 1u);
        EXPECT_EQ(bulletLog.entries[0].call, Call::TriggerEnter);
        EXPECT_EQ(bulletLog.entries[0].otherName, "unit");
        EXPECT_EQ(unitLog.entries[0].call, Call::TriggerEnter);
        EXPECT_EQ(unitLog.entries[0].otherName, "bullet");
        // The third step runs from x = -2 to 2 and so contains the crossing at 0.
        EXPECT_EQ(unitLog.entries[0].step, 3u) << "in the step it crossed";
    }
}

// Counts contact calls somewhere that outlives the object it sits on.
struct Counter : engine::Component {
    // Must be set before the first contact, as the callbacks write through it unchecked. Enters
    // and stays add to the same number, so zero means neither came.
    int* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerStay(Collider&) override { ++*count; }
};

// Destroys the other side's object when a unit touches it, or its own.
struct Destroyer : engine::Component {
    bool own = false;
    int* calls = nullptr;
    void Hit(Collider& other) {
        // Zones can touch each other as well; the tag keeps them from being destroyed or counted.
        if (!other.GetObject().CompareTag("Unit")) {
            return;
        }
        ++*calls;
        GetWorld().Destroy(own ? GetObject() : other.GetObject());
    }
    void OnTriggerEnter(Collider& other) override { Hit(other); }
    // Stays destroy and count too, so a doomed object that was still reported in a later step of
    // the same frame would push the count above one.
    void OnTriggerStay(Collider& other) override { Hit(other); }
};

TEST_F(PhysicsContacts, DestroyingInACallbackIsSafe) {
    // Three zones over one spot, created in this order, so their pairs with a unit are dispatched
    // in this order too.
    Object& killer = Make("killer", {0.f, 1.f, 0.f});
    Box(killer, {2.f, 2.f, 2.f}, true);
    int killCalls = 0, selfCalls = 0;
    killer.AddComponent<Destroyer>().calls = &killCalls;
    Object& witness = Make("witness", {0.f, 1.f, 0.f});
    Box(witness, {2.f, 2.f, 2.f}, true);
    auto& witnessLog = witness.AddComponent<ContactLog>();
    // This box spans x = 4 … 6, clear of the two at -1 … 1, so the visitor meets this zone and no
    // other.
    Object& suicide = Make("suicide", {5.f, 1.f, 0.f});
    Box(suicide, {2.f, 2.f, 2.f}, true);
    auto& self = suicide.AddComponent<Destroyer>();
    self.own = true;
    self.calls = &selfCalls;
    int afterSelf = 0;
    // Added after the Destroyer, so its turn comes once the object is already marked for
    // destruction.
    suicide.AddComponent<Counter>().count = &afterSelf;

    Object& victim = Unit("victim", {0.f, 0.f, 0.f});
    victim.SetTag("Unit");
    int victimCalls = 0;
    victim.AddComponent<Counter>().count = &victimCalls;
    Unit("visitor", {5.f, 0.f, 0.f}).SetTag("Unit");
    // Brings the new bodies into the count without running a step, which would already set off the
    // callbacks.
    Phys().SyncTransforms();
    const size_t bodies = Phys().BodyCount();

    Step(1, 0.1f);  // five physics steps before the frame's destroys are carried out
    EXPECT_EQ(killCalls, 1);
    EXPECT_EQ(victimCalls, 0) << "destroyed before its turn";
    for (const auto& e : witnessLog.entries) {
        EXPECT_NE(e.otherName, "victim") << "no contacts with an object being destroyed";
    }
    // Proves that the witness does get calls, so the missing victim above isn't just an empty log.
    EXPECT_FALSE(witnessLog.entries.empty()) << "overlapping the killer zone";
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(afterSelf, 0) << "its object went away in the previous call";
    EXPECT_EQ(World().Find("victim"), nullptr);
    EXPECT_EQ(World().Find("suicide"), nullptr);
    // The victim and the suicide zone are gone; the visitor stays, because that zone destroys
    // itself and not its partner.
    EXPECT_EQ(Phys().BodyCount(), bodies - 2);

    // The survivors carry on.
    Unit("next", {0.f, 0.f, 0.f}).SetTag("Unit");
    // Here a frame holds one step, so the new unit is removed after the first one and the killer's
    // count rises by just one.
    Steps(3);
    EXPECT_EQ(killCalls, 2);
    EXPECT_EQ(World().Find("next"), nullptr);
}

}  // namespace
