// Ragdolls: a figure of jointed bodies that falls, is pushed by explosions, settles and is cleared;
// and the ball joints it is made of.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "WeaponTestSupport.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "model/PhysicsLayers.h"
#include "units/RagdollController.h"

namespace {

using engine::Object;
using game::RagdollController;

// Builds ragdolls in a stepped physics world and measures how they fall, fly, settle and vanish,
// then tests ball joints on plain balls. The ragdoll tests lay the ground first, advance time with
// Step or StepSeconds, and read limbs back by name through Part. Joints are judged by their gap,
// the distance between the two anchors that should coincide; MaxGap takes a figure's worst.
// Settling strips a figure of its bodies and joints, so a test that measures those must do it
// earlier or hold settling off.
class RagdollTest : public weapontest::WeaponWorldTest {
protected:
    // Yaw turns the figure about the vertical axis. The world owns the object and destroys it when
    // the figure is cleared, so a test that runs past that point holds an engine::Ref, not this
    // reference.
    RagdollController& Ragdoll(const glm::vec3& at, float yawDegrees = 0.f) {
        Object* o = World().Instantiate(
            "Game/Ragdoll", at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        return *o->GetComponent<RagdollController>();
    }
    // The name must exist under the figure's root, as the result of Find is used at once.
    static Object& Part(RagdollController& r, const char* name) {
        return r.GetTransform().Find(name)->GetObject();
    }
    // Gives 0 for a figure without joints, so a settled figure would look perfectly joined;
    // callers measure while the joints are still there.
    static float MaxGap(RagdollController& r) {
        float gap = 0.f;
        for (auto* j : r.GetObject().GetComponentsInChildren<engine::PhysicsJoint>()) {
            gap = std::max(gap, j->Gap());
        }
        return gap;
    }
};

TEST_F(RagdollTest, FigureFallsOverAndStaysInOnePiece) {
    Ground();
    RagdollController& r = Ragdoll({0.f, 0.f, 0.f});
    Object& head = Part(r, "Head");
    const float headStart = head.GetTransform().Position().y;
    EXPECT_GT(headStart, 1.6f);
    // The joints form a tree: each limb but one hangs from another, so 7 bodies need 7 - 1 = 6
    // joints.
    ASSERT_EQ(r._bodies.size(), 7u);
    ASSERT_EQ(r.GetObject().GetComponentsInChildren<engine::PhysicsJoint>().size(), 6u);

    float worstGap = 0.f;
    float lastGap = 0.f;  // in the last frame the joints were there
    float lowest = 1e9f;
    for (int f = 0; f < 180; ++f) {
        Step();
        // After settling MaxGap would return 0 and hide the true resting gap, so lastGap keeps the
        // value from the last frame before it.
        if (!r.Settled()) {
            lastGap = MaxGap(r);
            worstGap = std::max(worstGap, lastGap);
        }
        for (const auto& b : r._bodies) {
            // The list keeps its seven entries when the figure settles, but each reference then
            // reads as empty and must be tested before use.
            if (b) {
                lowest = std::min(lowest, b->GetTransform().Position().y);
            }
        }
    }
    EXPECT_LT(head.GetTransform().Position().y, 0.5f) << "the figure lies on the ground";
    EXPECT_LT(worstGap, 0.15f) << "the limbs stay on, stretching a little as it hits the ground";
    EXPECT_LT(lastGap, 0.05f) << "and close up at rest";
    EXPECT_GT(lowest, -0.05f) << "nothing sinks into the floor";
}

TEST_F(RagdollTest, ExplosionThrowsTheFigureAlongTheDiagonal) {
    Ground();
    RagdollController& pushed = Ragdoll({0.f, 0.f, 0.f});
    // The control: it stands 30 m off along z and gets no push, so what it does is plain falling
    // over.
    RagdollController& still = Ragdoll({0.f, 0.f, 30.f});
    pushed.AddExplosiveForce();  // right after creation, as a unit killed by a blast does
    Step();
    const glm::vec3 startPushed = Part(pushed, "Torso").GetTransform().Position();
    const glm::vec3 startStill = Part(still, "Torso").GetTransform().Position();
    float peak = 0.f;
    for (int f = 0; f < 60; ++f) {
        Step();
        peak = std::max(peak, Part(pushed, "Torso").GetTransform().Position().y);
    }
    const glm::vec3 moved = Part(pushed, "Torso").GetTransform().Position() - startPushed;
    const glm::vec3 movedStill = Part(still, "Torso").GetTransform().Position() - startStill;
    // The push has to show on x and z alike; a throw along one axis alone would fail one of the
    // two checks.
    EXPECT_GT(moved.x, 2.f);
    EXPECT_GT(moved.z, 2.f);
    EXPECT_GT(peak, startPushed.y + 1.f) << "it flies up as well";
    // A figure that merely topples also shifts its torso, hence the 1.5 m allowance, still below
    // the 2 m asked of the pushed one.
    EXPECT_LT(std::abs(movedStill.x), 1.5f);
    EXPECT_LT(MaxGap(pushed), 0.3f) << "the figure holds together in flight";
}

TEST_F(RagdollTest, WithoutForcePointThePushDoesNothing) {
    Ground();
    RagdollController& r = Ragdoll({0.f, 0.f, 0.f});
    // With the reference emptied, AddExplosiveForce must neither crash nor move the figure; it may
    // only topple, which the 1.5 m below leaves room for.
    r._forceAddPoint.Reset();
    r.AddExplosiveForce();
    StepSeconds(1.0);
    EXPECT_LT(std::abs(Part(r, "Torso").GetTransform().Position().x), 1.5f);
}

TEST_F(RagdollTest, SettledFigureFreezesAndIsClearedAfterAWhile) {
    Ground();
    RagdollController& r = Ragdoll({0.f, 0.f, 0.f});
    // Taken while the object lives: the reference turns false once the object is destroyed,
    // whereas r may no longer be touched by then.
    engine::Ref<Object> root = r.GetObject();
    StepSeconds(5.0);
    ASSERT_TRUE(root);
    EXPECT_TRUE(r.Settled());
    for (const auto& b : r._bodies) {
        EXPECT_FALSE(b) << "a frozen figure has no bodies left";
    }
    EXPECT_TRUE(r.GetObject().GetComponentsInChildren<engine::PhysicsJoint>().empty());
    EXPECT_TRUE(r.GetObject().GetComponentsInChildren<engine::Collider>().empty());
    // The seven meshes outlive the bodies and joints, so the frozen figure stays visible until it
    // is cleared.
    EXPECT_EQ(r.GetObject().GetComponentsInChildren<engine::MeshRenderer>().size(), 7u);
    // Frozen means still: nothing moves any more.
    const glm::vec3 head = Part(r, "Head").GetTransform().Position();
    StepSeconds(1.0);
    EXPECT_NEAR(glm::distance(Part(r, "Head").GetTransform().Position(), head), 0.f, 1e-5f);

    // 5 s and 1 s have already passed, so this runs to 0.1 s beyond ClearAfter: a value of 20
    // would give 14.1 s more. ClearAfter is read before the step, while the figure still exists.
    StepSeconds(r.ClearAfter - 6.0 + 0.1);
    EXPECT_FALSE(root);
    EXPECT_EQ(RagdollController::LiveCount(), 0u);
}

TEST_F(RagdollTest, TheOldestFiguresMakeRoomBeyondTheLimit) {
    Ground();
    std::vector<engine::Ref<Object>> all;
    // Five more than the limit, so figures 0 to 4, the first made, must be gone and those from 5
    // on must remain.
    const int n = RagdollController::kMaxRagdolls + 5;
    for (int i = 0; i < n; ++i) {
        all.push_back(Ragdoll({3.f * static_cast<float>(i), 0.f, 0.f}).GetObject());
    }
    Step();
    EXPECT_EQ(RagdollController::LiveCount(), static_cast<size_t>(RagdollController::kMaxRagdolls));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(static_cast<bool>(all[static_cast<size_t>(i)]), i >= 5) << i;
    }
}

TEST_F(RagdollTest, RagdollsNeitherMeetUnitsNorEachOther) {
    Ground();
    Ragdoll({0.f, 0.f, 0.f});
    const int layer = RagdollController::kRagdollLayer;
    EXPECT_FALSE(Physics().LayersCollide(layer, layer));
    EXPECT_FALSE(Physics().LayersCollide(layer, game::PhysicsLayers::kUnitLayer));
    EXPECT_TRUE(Physics().LayersCollide(layer, game::PhysicsLayers::kGroundLayer));
}

// Counts what a projectile or a grenade meets.
struct Meetings : engine::Component {
    // Names are kept in order of contact and with repeats, so front() is the first thing touched.
    // The shot is a trigger and fills the first list; the grenade is solid and fills the second.
    std::vector<std::string> triggers, collisions;
    void OnTriggerEnter(engine::Collider& other) override {
        triggers.push_back(other.GetObject().Name());
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c.object->Name());
    }
};

// Nothing of a battle may depend on how a body fell: a shot flies through a fallen body and a
// grenade dropped on it falls through to the ground, straight below.
TEST_F(RagdollTest, ShotsAndGrenadesPassThroughAFallenBody) {
    Ground();
    RagdollController& r = Ragdoll({0.f, 0.f, 0.f});
    // A settled figure has no colliders left, and passing through it would then prove nothing.
    r.SettleSeconds = 1e9f;  // it keeps its bodies while it lies there
    StepSeconds(3.0);
    const glm::vec3 torso = Part(r, "Torso").GetTransform().Position();
    ASSERT_LT(torso.y, 0.4f) << "the body lies on the ground";

    engine::Object& shot = World().CreateObject("Shot");
    // Starts 3 m to the side at the torso's height; at 60 m/s it reaches the torso after 0.05 s.
    shot.GetTransform().SetPosition(torso - glm::vec3(3.f, 0.f, 0.f));
    auto& shotBody = shot.AddComponent<engine::Rigidbody>();
    shotBody.SetUseGravity(false);
    // In a sixtieth of a second the shot covers 1 m, over three times its 0.3 m width, so checks
    // at its end positions alone could step over a limb.
    shotBody.SetContinuous(true);
    shotBody.SetVelocity({60.f, 0.f, 0.f});
    auto& shotShape = shot.AddComponent<engine::SphereCollider>();
    shotShape.SetRadius(0.15f);
    shotShape.SetTrigger(true);
    auto& shotMet = shot.AddComponent<Meetings>();

    // Dropped from 1.5 m above a torso lying under 0.4 m, it falls less than 1.9 m, which takes
    // about 0.6 s and fits in the 0.9 s below.
    Object& grenade =
        *World().Instantiate("Game/GrenadeExplosive", torso + glm::vec3(0.f, 1.5f, 0.f));
    auto& grenadeMet = grenade.AddComponent<Meetings>();
    StepSeconds(0.9);  // it lands before its fuse runs out

    // The ground is allowed because the torso lies low and the shot is 0.15 m in radius; an empty
    // list passes too.
    for (const std::string& met : shotMet.triggers) {
        EXPECT_EQ(met, "Ground") << "the shot passes through the body";
    }
    // Must stop the test when it fails, since front() on an empty vector is undefined.
    ASSERT_FALSE(grenadeMet.collisions.empty()) << "the grenade reaches the ground";
    EXPECT_EQ(grenadeMet.collisions.front(), "Ground");
    const glm::vec3 landed = grenade.GetTransform().Position();
    EXPECT_LT(landed.y, 0.2f) << "it lies on the ground, not on the body";
    // A bounce off a limb would push the grenade sideways, so staying within 5 cm of the drop line
    // shows that nothing deflected it.
    EXPECT_NEAR(landed.x, torso.x, 0.05f);
    EXPECT_NEAR(landed.z, torso.z, 0.05f);
}

// The player's placed units keep the layer rays skip through the battle; a body falling among
// them must not have each limb tested against each of them every step.
TEST_F(RagdollTest, AFallenBodyAmongThePlayersPlacedUnitsMeetsOnlyTheGround) {
    Ground();
    // As in the battle: placed units pair neither with each other nor with the ground.
    const int placed = engine::Physics::kIgnoreRaycastLayer;
    Physics().SetLayerCollision(placed, placed, false);
    Physics().SetLayerCollision(placed, game::PhysicsLayers::kGroundLayer, false);
    // Six units in a three by two grid close around the spot where the figure will fall.
    for (float x : {-1.2f, 0.f, 1.2f}) {
        for (float z : {-0.6f, -1.8f}) {
            game::Character& u = Unit(weapontest::Side::Player, {x, 0.3f, z}, false, true);
            u.GetObject().SetLayer(placed);
        }
    }
    Step();
    // Counted after a step with the units in place, so only pairs added by the figure count later.
    // The subtraction below is unsigned and relies on this baseline not shrinking.
    const size_t before = Physics().BroadphasePairCount();  // the units' own, if any
    RagdollController& r = Ragdoll({0.f, 0.f, 0.f});
    size_t most = 0;
    for (int f = 0; f < 60; ++f) {
        Step();
        most = std::max(most, Physics().BroadphasePairCount() - before);
    }
    EXPECT_GT(most, 0u) << "it lands on the ground";
    // Seven limbs give at most 7 pairs with the ground; pairing with the six units as well could
    // add up to 42.
    EXPECT_LE(most, r._bodies.size()) << "each limb pairs with the ground at most";
}

// The whole road: a grenade kills a unit, the unit leaves its ragdoll, the blast throws it.
TEST_F(RagdollTest, UnitKilledByAGrenadeLeavesAThrownRagdoll) {
    Ground();
    Unit(weapontest::Side::Player, {50.f, 0.f, 0.f});
    game::Character& victim = Unit(weapontest::Side::Enemy, {2.f, 0.f, 0.f}, true);
    victim.lives = 1.05f;  // any blast but the faintest kills it
    victim._ragdollTemplate = std::string(game::kRagdollTemplate);
    victim._useBlood = false;
    Object& g = *World().Instantiate("Game/GrenadeExplosive", {0.f, 0.f, 0.f});
    // Kinematic, it stays at the origin until it goes off, 2 m from the victim along x.
    g.GetComponent<engine::Rigidbody>()->SetKinematic(true);
    // Long enough for the fuse to run out and the unit to die; the throw is then measured over a
    // further 0.8 s.
    StepSeconds(1.4);
    ASSERT_EQ(RagdollController::LiveCount(), 1u) << "the unit died and left its ragdoll";
    Object* ragdoll = World().Find("Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    const glm::vec3 start = ragdoll->GetTransform().Find("Torso")->Position();
    StepSeconds(0.8);
    const glm::vec3 moved = ragdoll->GetTransform().Find("Torso")->Position() - start;
    EXPECT_GT(moved.x, 1.5f);
    // Grenade and victim share the x axis, so a push straight away from the blast would give no z
    // at all. Movement on both axes shows the figure's own diagonal push at work.
    EXPECT_GT(moved.z, 1.5f);
}

// ---- the joints themselves ----

class JointTest : public weapontest::WeaponWorldTest {
protected:
    engine::Rigidbody& Ball(const glm::vec3& at, float mass = 1.f) {
        engine::World::BuildScope scope(World());
        Object& o = World().CreateObject("Ball");
        o.GetTransform().SetPosition(at);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetMass(mass);
        // Kept awake so that a slow ball, such as a pendulum near its turning point, goes on being
        // simulated.
        rb.SetNeverSleep(true);
        o.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
        return rb;
    }
};

TEST_F(JointTest, PendulumKeepsItsLengthAndSwingsBelowItsPin) {
    engine::Rigidbody& bob = Ball({1.f, 5.f, 0.f});
    auto& joint = bob.GetObject().AddComponent<engine::PhysicsJoint>();
    // Anchors are local to their body: the bob at (1, 5, 0) plus (-1, 0, 0) is (0, 5, 0), exactly
    // the pin, so the joint starts with no gap. With no connected body set, the other anchor is a
    // point in the world.
    joint.SetAnchor({-1.f, 0.f, 0.f});          // a rod of length 1 to …
    joint.SetConnectedAnchor({0.f, 5.f, 0.f});  // … a pin in the world
    float lowest = 10.f;
    float worstGap = 0.f;
    for (int f = 0; f < 240; ++f) {
        Step();
        const glm::vec3 p = bob.GetTransform().Position();
        lowest = std::min(lowest, p.y);
        worstGap = std::max(worstGap, joint.Gap());
    }
    EXPECT_LT(worstGap, 0.05f);
    // The bob starts level with the pin at height 5 on a rod of length 1, so the bottom of the arc
    // is 5 - 1 = 4.
    EXPECT_NEAR(lowest, 4.f, 0.06f) << "it swings down to the bottom of its arc, no further";
}

TEST_F(JointTest, JointedPairFallsTogetherAndAPushMovesBoth) {
    engine::Rigidbody& a = Ball({0.f, 10.f, 0.f}, 2.f);
    engine::Rigidbody& b = Ball({0.5f, 10.f, 0.f}, 1.f);
    auto& joint = b.GetObject().AddComponent<engine::PhysicsJoint>();
    joint.SetConnectedBody(&a);
    // Both anchors meet halfway between the balls: 0.5 - 0.25 on one side and 0 + 0.25 on the
    // other, so the pair starts without strain.
    joint.SetAnchor({-0.25f, 0.f, 0.f});
    joint.SetConnectedAnchor({0.25f, 0.f, 0.f});
    Step();
    a.AddForce({0.f, 0.f, 300.f});  // 6 N·s over one step on the heavier ball
    StepSeconds(1.0);
    // The push carries the other ball along (the pair also spins, being pushed off its centre):
    // momentum is shared, 6 N·s over 3 kg is 2 m/s, about 2 m in a second.
    const float za = a.GetTransform().Position().z;
    const float zb = b.GetTransform().Position().z;
    EXPECT_GT(zb, 1.f);
    // The pair's centre of mass, weighted 2 to 1. Neither the spin nor the joint's inner forces
    // can move it, so it shows the push alone.
    EXPECT_NEAR((2.f * za + zb) / 3.f, 2.f, 0.15f);
    EXPECT_LT(joint.Gap(), 0.05f);
    // Free fall for a second is about 4.9 m, from 10 down to roughly 5.1.
    EXPECT_LT(a.GetTransform().Position().y, 6.f) << "and both still fall";
}

// Every limb's position and rotation, as raw bits, after figures thrown in all directions have
// tumbled for a second in a world of their own, solved with vector registers or plain floats.
std::vector<uint32_t> TumbledLimbBits(bool plainMath) {
    engine::World world;
    world.MakeCurrent();
    // The same seed for both runs, so that any random draws agree and only the solver's arithmetic
    // can differ.
    engine::Random::Seed(7);
    world.GetSystem<engine::JointSolver>().SetPlainMath(plainMath);
    {
        engine::World::BuildScope scope(world);
        Object& g = world.CreateObject("Ground");
        g.SetTag("Battle ground");
        g.SetLayer(game::PhysicsLayers::kGroundLayer);
        // A box 1 m thick centred at -0.5 has its top at height 0, where the figures stand.
        g.GetTransform().SetPosition({0.f, -0.5f, 0.f});
        g.AddComponent<engine::BoxCollider>().SetSize({600.f, 1.f, 600.f});
    }
    std::vector<RagdollController*> figures;
    // Six headings, 0 to 300 degrees in steps of 60, with every other figure pushed, so thrown and
    // merely falling ones are both solved.
    for (int i = 0; i < 6; ++i) {
        Object* o = world.Instantiate(
            "Game/Ragdoll", {static_cast<float>(i) * 3.f, 0.f, 0.f},
            glm::angleAxis(glm::radians(60.f * static_cast<float>(i)), glm::vec3(0, 1, 0)));
        figures.push_back(o->GetComponent<RagdollController>());
        if (i % 2 == 0) {
            figures.back()->AddExplosiveForce();
        }
    }
    for (int f = 0; f < 60; ++f) {
        world.Step(1.f / 60.f);
    }
    std::vector<uint32_t> bits;
    for (RagdollController* r : figures) {
        for (const auto& ref : r->_bodies) {
            // Needs every body still present, so the run has to end before a figure settles.
            const engine::Transform& t = ref.Get()->GetTransform();
            const glm::vec3 p = t.Position();
            const glm::quat q = t.Rotation();
            const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
            for (float v : values) {
                uint32_t u = 0;
                // Copying the bytes is the defined way to read a float's bits. Comparing these is
                // stricter than comparing floats, where 0 and -0 count as equal.
                std::memcpy(&u, &v, sizeof u);
                bits.push_back(u);
            }
        }
    }
    return bits;
}

TEST_F(JointTest, VectorSolveGivesThePlainFloatsBitForBit) {
    const std::vector<uint32_t> plain = TumbledLimbBits(true);
    const std::vector<uint32_t> lanes = TumbledLimbBits(false);
    // Each run made its own world the current one, so the fixture's must be put back before the
    // test goes on.
    World().MakeCurrent();
    // Seven numbers a limb, three for position and four for rotation: 6 * 7 * 7 = 294.
    ASSERT_EQ(plain.size(), 6u * 7u * 7u) << "six figures of seven limbs, still jointed";
    EXPECT_EQ(lanes, plain);
}

TEST_F(JointTest, JointBetweenImmovableBodiesDoesNothing) {
    engine::Rigidbody& a = Ball({0.f, 0.f, 0.f});
    engine::Rigidbody& b = Ball({3.f, 0.f, 0.f});
    a.SetKinematic(true);
    b.SetKinematic(true);
    auto& joint = b.GetObject().AddComponent<engine::PhysicsJoint>();
    joint.SetConnectedBody(&a);
    Step(10);
    // Compared exactly: the solver must not shift an immovable body even slightly, and a NaN would
    // fail too, as it equals nothing.
    EXPECT_EQ(b.GetTransform().Position(), glm::vec3(3.f, 0.f, 0.f));
    // With no anchors set, the gap is the distance between the two centres, and it must stay open.
    EXPECT_NEAR(joint.Gap(), 3.f, 1e-5f);
}

}  // namespace
