// The small scene behaviours: facing the camera or the way an agent walks, spinning and moving,
// the one-time random looks, the timers, and the sprite animation's looping and ping-pong steps.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.h"
#include "battle/GameController.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "fx/ActivateAfterTime.h"
#include "fx/AnimatedSprite.h"
#include "fx/Billboard.h"
#include "fx/BillboardA.h"
#include "fx/DeactivateAfterTime.h"
#include "fx/DeleteParticles.h"
#include "fx/LateRotate.h"
#include "fx/LookAtCamera2D.h"
#include "fx/MoveTransform.h"
#include "fx/OrientOnDirection.h"
#include "fx/RandomFlipX.h"
#include "fx/RandomTranslateY.h"
#include "fx/RotateOnStart.h"
#include "fx/RotateTransformLocal.h"
#include "fx/SetRandomHeight.h"
#include "fx/SetRandomMesh.h"
#include "fx/SetRandomScale.h"
#include "fx/SimpleRotation.h"
#include "fx/SortingOrderScript.h"

namespace {

using engine::Object;
using glm::vec3;

// One default step; sixty of them make a second, which the step counts below rely on.
constexpr float kFrame = testsupport::WorldHarness::kFrame;

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(const vec3& a, const vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class SmallBehaviours : public testsupport::WorldTest {
protected:
    Object& Make(const char* name, const vec3& at = vec3(0.f)) {
        Object& o = World().CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    // The behaviours under test are given no camera, so they have to find this one themselves; the
    // tag marks it as the main one.
    Object& MainCamera(const vec3& at) {
        Object& o = Make("Main Camera", at);
        o.SetTag(engine::Camera::kMainCameraTag);
        o.AddComponent<engine::Camera>();
        return o;
    }
};

// ---- facing

TEST_F(SmallBehaviours, BillboardsPointTheirForwardAtTheCameraWithTheirOwnUpHint) {
    // Above and behind the origin, so the direction to it has a vertical part and the objects'
    // tops are tilted but still clearly up or down.
    MainCamera({0.f, 10.f, -20.f});
    Object& down = Make("Down", {0.f, 0.f, 0.f});
    down.AddComponent<game::Billboard>();
    Object& up = Make("Up", {0.f, 0.f, 0.f});
    up.AddComponent<game::BillboardA>();
    Step(2);
    const vec3 toCamera = glm::normalize(vec3(0.f, 10.f, -20.f));
    ExpectNear(down.GetTransform().Forward(), toCamera);
    ExpectNear(up.GetTransform().Forward(), toCamera);
    // The hint decides which way the object's top points: down for one, up for the other.
    EXPECT_LT(down.GetTransform().Up().y, 0.f);
    EXPECT_GT(up.GetTransform().Up().y, 0.f);
}

TEST_F(SmallBehaviours, LookAtCamera2DTurnsOnlyAboutTheVertical) {
    // Equal offsets in x and z give a yaw of 45°. The height of 30 would show as pitch if it were
    // not ignored.
    MainCamera({10.f, 30.f, 10.f});
    Object& o = Make("Sign");
    o.AddComponent<game::LookAtCamera2D>();
    Step(2);
    const vec3 e = o.GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.z, 0.f, 1e-3f);
    EXPECT_NEAR(e.y, 45.f, 1e-2f);
}

TEST_F(SmallBehaviours, OrientOnDirectionLooksBackAtThePreviousTickPosition) {
    Object& mover = Make("Shell", {0.f, 0.f, 0.f});
    Object& body = Make("Body", {0.f, 0.f, 0.f});
    auto& orient = mover.AddComponent<game::OrientOnDirection>();
    orient._objectToOrient = &body;
    Step(1);  // starts; the first tick is at once and leaves the look unchanged
    // On the first tick the old and the new place are the same, and a zero direction, if
    // normalised, would give NaN.
    EXPECT_FALSE(std::isnan(body.GetTransform().Forward().x));
    // Moving along +x between ticks: the body then faces the old place, towards -x.
    mover.GetTransform().SetPosition({5.f, 0.f, 0.f});
    body.GetTransform().SetPosition({5.f, 0.f, 0.f});
    // Slightly more than one tick, so that a tick falls inside the wait.
    StepSeconds(game::OrientOnDirection::kTick + 0.02);
    ExpectNear(body.GetTransform().Forward(), {-1.f, 0.f, 0.f});
    // The tick also stores the new place, so the next one compares with x = 5 and not with the
    // start.
    EXPECT_FLOAT_EQ(orient._oldPos.x, 5.f);
}

// ---- motion

TEST_F(SmallBehaviours, SimpleRotationTurnsAgainstItsSpeedPerSecond) {
    Object& o = Make("Fan");
    o.AddComponent<game::SimpleRotation>().speed = 90.f;
    // The turn is measured from after the first frame, which keeps the object's start out of the
    // comparison.
    Step(1);
    const vec3 before = o.GetTransform().Forward();
    Step(30);
    // Half a second at 90°/s the other way: -45° of yaw.
    const glm::quat turn = glm::angleAxis(glm::radians(-45.f), vec3(0.f, 1.f, 0.f));
    ExpectNear(o.GetTransform().Forward(), turn * before, 2e-3f);
}

TEST_F(SmallBehaviours, RotateTransformLocalTurnsAboutWorldAxesScaledByTime) {
    Object& parent = Make("Tilted");
    // Tilted by 90°, the child's own up lies along world -x, so a turn about the local axis would
    // end somewhere else.
    parent.GetTransform().SetEulerAngles({0.f, 0.f, 90.f});
    Object& o = World().CreateObject("Crystal", &parent.GetTransform());
    o.AddComponent<game::RotateTransformLocal>()._rotation = {0.f, 60.f, 0.f};
    Step(1);
    const vec3 before = o.GetTransform().Forward();
    Step(60);  // one second: 60° about the world's up, whatever the parent's tilt
    const vec3 after = o.GetTransform().Forward();
    const glm::quat turn = glm::angleAxis(glm::radians(60.f), vec3(0.f, 1.f, 0.f));
    ExpectNear(after, turn * before, 2e-3f);
}

// The second frame is four times as long as the first, yet both add 10°, 20° in all. A step scaled
// by time would make the two unequal.
TEST_F(SmallBehaviours, LateRotateTurnsTheSameStepEveryFrameWhateverTheFrameTime) {
    Object& o = Make("Wheel");
    o.AddComponent<game::LateRotate>()._rotation = {0.f, 10.f, 0.f};
    Step(1);
    const float start = o.GetTransform().EulerAngles().y;
    Step(1, kFrame);
    Step(1, 4 * kFrame);
    EXPECT_NEAR(o.GetTransform().EulerAngles().y - start, 20.f, 1e-2f);
}

TEST_F(SmallBehaviours, MoveTransformMovesPerSecondInItsSpaceAndSetSpeedChangesIt) {
    // Both objects are turned the same way and get the same direction; they differ in the space
    // alone. The first leaves the space at its default, which is the object's own.
    Object& self = Make("Self");
    self.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // its forward is world +x
    auto& selfMove = self.AddComponent<game::MoveTransform>();
    selfMove._direction = {0.f, 0.f, 2.f};
    Object& world = Make("World");
    world.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
    auto& worldMove = world.AddComponent<game::MoveTransform>();
    worldMove._direction = {0.f, 0.f, 2.f};
    worldMove._space = engine::Space::World;
    Step(1);
    const vec3 a = self.GetTransform().Position();
    const vec3 b = world.GetTransform().Position();
    Step(60);
    // Sixty frames at 2 units a second give 2 units, along world +x for the turned object and
    // along world +z for the other.
    ExpectNear(self.GetTransform().Position() - a, {2.f, 0.f, 0.f}, 2e-3f);
    ExpectNear(world.GetTransform().Position() - b, {0.f, 0.f, 2.f}, 2e-3f);
    // The new speed replaces the direction outright, so zero stops the object where it is.
    selfMove.SetSpeed({0.f, 0.f, 0.f});
    const vec3 stopped = self.GetTransform().Position();
    Step(10);
    ExpectNear(self.GetTransform().Position(), stopped);
}

// ---- one-time random looks

TEST_F(SmallBehaviours, RotateOnStartTurnsByAWholeNumberOfDegreesOnce) {
    std::vector<Object*> props;
    for (int i = 0; i < 20; ++i) {
        props.push_back(&Make("Rock"));
        props.back()->AddComponent<game::RotateOnStart>();
    }
    Step(1);
    int turned = 0;
    for (Object* o : props) {
        const float yaw = o->GetTransform().EulerAngles().y;
        // The yaw may be any whole degree from 0 up to but not including 360.
        EXPECT_NEAR(yaw, std::round(yaw), 1e-2f);
        EXPECT_LT(yaw, 360.f);
        turned += std::abs(yaw) > 0.5f ? 1 : 0;
    }
    // A draw of 0° counts as not turned. The limit leaves room for a few of those among the 20
    // while still failing if the turn is missing.
    EXPECT_GT(turned, 15);
    const float first = props[0]->GetTransform().EulerAngles().y;
    // More frames must not draw again, so the yaw stays as it was.
    Step(10);
    EXPECT_FLOAT_EQ(props[0]->GetTransform().EulerAngles().y, first);
}

// With an even chance, 400 objects give about 200 flips with a standard deviation of 10. The
// allowed 50 either way is five of those, so a chance failure is very unlikely.
TEST_F(SmallBehaviours, RandomFlipXMirrorsAboutHalfOfItsObjects) {
    constexpr int kTrials = 400;
    std::vector<Object*> props;
    for (int i = 0; i < kTrials; ++i) {
        props.push_back(&Make("Car"));
        // The starting scale is uneven, so the test sees that x changes its sign but not its size,
        // and that y is left as it was.
        props.back()->GetTransform().SetLocalScale({2.f, 3.f, 4.f});
        props.back()->AddComponent<game::RandomFlipX>();
    }
    Step(1);
    int flipped = 0;
    for (Object* o : props) {
        const vec3 s = o->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(std::abs(s.x), 2.f);
        EXPECT_FLOAT_EQ(s.y, 3.f);
        flipped += s.x < 0.f ? 1 : 0;
    }
    EXPECT_NEAR(flipped, kTrials / 2, kTrials / 8);
}

TEST_F(SmallBehaviours, RandomTranslateYLiftsAlongItsOwnUpWithinItsRange) {
    Object& o = Make("Lamp", {1.f, 0.f, 1.f});
    auto& lift = o.AddComponent<game::RandomTranslateY>();
    lift._min = 3.f;
    lift._max = 5.f;
    Object& sideways = Make("Sideways", {0.f, 0.f, 0.f});
    // Moving along its own up takes this object towards -x, with y unchanged. It keeps the default
    // range, which the bounds below put at 1 to 2.
    sideways.GetTransform().SetEulerAngles({0.f, 0.f, 90.f});  // its up is world -x
    sideways.AddComponent<game::RandomTranslateY>();
    Step(1);
    const vec3 p = o.GetTransform().Position();
    EXPECT_GE(p.y, 3.f);
    EXPECT_LE(p.y, 5.f);
    EXPECT_FLOAT_EQ(p.x, 1.f);
    const vec3 q = sideways.GetTransform().Position();
    EXPECT_NEAR(q.y, 0.f, 1e-4f);
    EXPECT_LE(q.x, -1.f + 1e-4f);
    EXPECT_GE(q.x, -2.f - 1e-4f);
}

TEST_F(SmallBehaviours, SetRandomHeightStretchesOnlyYAfterItsShortDelay) {
    Object& o = Make("Building");
    o.GetTransform().SetLocalScale({2.f, 1.f, 3.f});
    o.AddComponent<game::SetRandomHeight>();
    Step(1);  // starts and schedules
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().y, 1.f);
    // The extra frame carries the clock past the delay, so the scheduled change has happened by
    // the next line.
    StepSeconds(game::SetRandomHeight::kDelay + kFrame);
    const vec3 s = o.GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(s.x, 2.f);
    EXPECT_FLOAT_EQ(s.z, 3.f);
    EXPECT_GE(s.y, 1.f);
    EXPECT_LE(s.y, 4.f);
}

TEST_F(SmallBehaviours, SetRandomScaleIsEvenWithinItsRangeAndLeavesTheDefaultAlone) {
    Object& plain = Make("Plain");
    // Starting from 2 tells setting from multiplying: with the default range of 1 to 1 the scale
    // ends at 1, where a product would have stayed at 2.
    plain.GetTransform().SetLocalScale({2.f, 2.f, 2.f});
    plain.AddComponent<game::SetRandomScale>();
    Object& ranged = Make("Ranged");
    auto& scale = ranged.AddComponent<game::SetRandomScale>();
    scale._minScale = 0.5f;
    scale._maxScale = 1.5f;
    Step(1);
    // With 1 and 1 the scale becomes (1, 1, 1), as the defaults say.
    ExpectNear(plain.GetTransform().LocalScale(), {1.f, 1.f, 1.f});
    const vec3 s = ranged.GetTransform().LocalScale();
    // One draw serves all three axes; separate draws would stretch the object.
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.y, s.z);
    EXPECT_GE(s.x, 0.5f);
    EXPECT_LE(s.x, 1.5f);
}

TEST_F(SmallBehaviours, SetRandomMeshPicksEveryListedShapeAndSkipsAnEmptyList) {
    std::vector<engine::MeshRenderer*> meshes;
    // Over 60 draws each shape is expected about 30 times, with a standard deviation near 4, so
    // the limit of 10 is hardly ever missed by chance.
    for (int i = 0; i < 60; ++i) {
        Object& o = Make("Rock");
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        auto& pick = o.AddComponent<game::SetRandomMesh>();
        pick._meshFilter = &mesh;
        pick._meshes = {engine::MeshKind::Cone, engine::MeshKind::Cylinder};
        meshes.push_back(&mesh);
    }
    // With nothing to pick from, the mesh has to keep the kind it had, here a capsule.
    Object& empty = Make("Empty");
    auto& keep = empty.AddComponent<engine::MeshRenderer>();
    keep.SetKind(engine::MeshKind::Capsule);
    empty.AddComponent<game::SetRandomMesh>()._meshFilter = &keep;
    Step(1);
    int cones = 0, cylinders = 0;
    for (auto* m : meshes) {
        cones += m->Kind() == engine::MeshKind::Cone ? 1 : 0;
        cylinders += m->Kind() == engine::MeshKind::Cylinder ? 1 : 0;
    }
    // The two counts cover all objects only if no renderer kept another kind.
    EXPECT_EQ(cones + cylinders, 60);
    EXPECT_GT(cones, 10);
    EXPECT_GT(cylinders, 10);
    EXPECT_EQ(keep.Kind(), engine::MeshKind::Capsule);
}

TEST_F(SmallBehaviours, SortingOrderFollowsXTruncatedTowardZero) {
    struct Case {
        float x;
        int order;
    };
    // The order is x cut to a whole number plus the base of 3: 12.9 gives 12 + 3 = 15 and -12.9
    // gives -12 + 3 = -9, where rounding down would give -10. Both 0.4 and -0.4 give 0 + 3.
    for (const Case& c : {Case{12.9f, 15}, Case{-12.9f, -9}, Case{0.4f, 3}, Case{-0.4f, 3}}) {
        SCOPED_TRACE(c.x);
        Object& o = Make("Decal", {c.x, 0.f, 0.f});
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        o.AddComponent<game::SortingOrderScript>().sortingOrder = 3;
        Step(2);
        EXPECT_EQ(sprite.SortingOrder(), c.order);
    }
}

// ---- timers

TEST_F(SmallBehaviours, ActivateAfterTimeHidesItsTargetThenShowsItOnTime) {
    Object& effect = Make("Effect");
    Object& flash = Make("Flash");
    auto& later = effect.AddComponent<game::ActivateAfterTime>();
    later._objectToActivate = &flash;
    later._time = 0.2f;
    // The target starts out visible; the first frame hides it.
    Step(1);
    EXPECT_FALSE(flash.ActiveSelf());
    // With the first frame this comes to about 0.17 s, still short of 0.2 s. The next wait brings
    // it to about 0.27 s.
    StepSeconds(0.15);
    EXPECT_FALSE(flash.ActiveSelf());
    StepSeconds(0.1);
    EXPECT_TRUE(flash.ActiveSelf());
}

TEST_F(SmallBehaviours, ActivateAfterTimeSkipsATargetDestroyedMeanwhile) {
    Object& effect = Make("Effect");
    Object& flash = Make("Flash");
    auto& later = effect.AddComponent<game::ActivateAfterTime>();
    later._objectToActivate = &flash;
    Step(1);
    // The behaviour still has its reference and its pending call when the target goes, so the call
    // must notice that the target is no longer there.
    World().Destroy(flash);
    StepSeconds(0.2);  // the call comes and finds nothing: no crash, nothing shown
    EXPECT_EQ(CountNamed("Flash"), 0);
}

TEST_F(SmallBehaviours,
       DeactivateAfterTimeTimesOutOnTheFirstFramePastItsTimeAndAgainWhenReenabled) {
    Object& mark = Make("Hit mark");
    auto& timeout = mark.AddComponent<game::DeactivateAfterTime>();
    // Frames of 0.03 s: 0.09 s after three, past 0.1 s on the fourth.
    int frames = 0;
    // The limit of 20 turns a timeout that never comes into a failed count instead of an endless
    // loop.
    while (mark.ActiveSelf() && frames < 20) {
        Step(1, 0.03f);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    // The timer is back at zero as soon as the object is switched off, not first when it is
    // switched on again.
    EXPECT_FLOAT_EQ(timeout._timer, 0.f);
    // Re-enabled, it counts from zero again.
    Step(1, 0.03f);
    // The frame spent inactive must not count: three more frames reach 0.09 s and leave the mark
    // on, and the fourth passes 0.1 s.
    mark.SetActive(true);
    Step(3, 0.03f);
    EXPECT_TRUE(mark.ActiveSelf());
    Step(1, 0.03f);
    EXPECT_FALSE(mark.ActiveSelf());
}

TEST_F(SmallBehaviours, DeleteParticlesDestroysItsObjectAfterItsLifetime) {
    Object& puff = Make("Puff");
    puff.AddComponent<game::DeleteParticles>().lifetime = 0.5f;
    Step(1);
    // About 0.42 s with the first frame, so the object is still there; the next wait goes past the
    // lifetime of 0.5 s.
    StepSeconds(0.4);
    EXPECT_EQ(CountNamed("Puff"), 1);
    StepSeconds(0.2);
    EXPECT_EQ(CountNamed("Puff"), 0);
}

// ---- sprite animation

class AnimatedSpriteSteps : public SmallBehaviours {
protected:
    // Each sprite is named after its index, so the name itself is what gets written down. Up to
    // ten sprites keep one character per step.
    std::vector<engine::SpriteRef> Sprites(int n) {
        std::vector<engine::SpriteRef> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(engine::MakeSprite(std::to_string(i), {8.f, 8.f}, {}));
        }
        return out;
    }
    // The sprite shown after each of `steps` animation steps, as its index ("-" for none).
    std::string Run(int count, bool pingPong, int steps) {
        // Each call makes a new object, and everything is set before its first frame, so the
        // animation starts from its initial index.
        Object& o = Make("Flag");
        auto& renderer = o.AddComponent<engine::SpriteRenderer>();
        auto& anim = o.AddComponent<game::AnimatedSprite>();
        anim._sprites = Sprites(count);
        anim._spriteRenderer = &renderer;
        anim._pingPong = pingPong;
        anim._timePerFrame = 0.1f;
        std::string seen;
        // Frames of 0.06 s: a step falls on every second frame (0.12 > 0.1), never two at once.
        for (int s = 0; s < steps; ++s) {
            Step(2, 0.06f);
            // Reads what the renderer shows, not the animation's index, so a step that changes
            // nothing repeats the last character.
            const engine::SpriteRef& shown = renderer.GetSprite();
            seen += shown ? shown->name : "-";
        }
        return seen;
    }
};

// A full cycle of four sprites is therefore four steps, "1233", and sprite 0 is passed over each
// time.
TEST_F(AnimatedSpriteSteps, LoopingSkipsTheFirstSpriteAfterTheFirstCycleWithAHeldStep) {
    // Steps: 1, 2, 3, then the index wraps with nothing shown (3 held), then 1 again.
    EXPECT_EQ(Run(4, false, 9), "123312331");
}

// The two ends are not alike: the top sprite is shown, held for the turn and shown again, so 3
// stands three times, while 0 is shown and held and then gives way to 1.
TEST_F(AnimatedSpriteSteps, PingPongShowsTheLastSpriteOnTwoStepsAndTurnsBackAtZero) {
    // 1, 2, 3, turn (3 held), 3, 2, 1, 0, turn (0 held), 1 ...
    EXPECT_EQ(Run(4, true, 10), "1233321001");
}

TEST_F(AnimatedSpriteSteps, ASingleSpriteWithoutPingPongNeverChangesTheShownSprite) {
    Object& o = Make("Still");
    auto& renderer = o.AddComponent<engine::SpriteRenderer>();
    const engine::SpriteRef own = engine::MakeSprite("own", {8.f, 8.f}, {});
    // The renderer gets a sprite that is not in the animation's list, so any write by the
    // animation would be noticed.
    renderer.SetSprite(own);
    auto& anim = o.AddComponent<game::AnimatedSprite>();
    anim._sprites = Sprites(1);
    anim._spriteRenderer = &renderer;
    for (int i = 0; i < 40; ++i) {
        Step(1, 0.06f);
        EXPECT_EQ(renderer.GetSprite(), own);
    }
    // Without ping-pong the direction must not turn either, although a list of one has its first
    // and last sprite in the same place.
    EXPECT_FALSE(anim.Decreasing());
}

TEST_F(AnimatedSpriteSteps, AStepNeedsStrictlyMoreThanTheTimePerFrame) {
    Object& o = Make("Exact");
    auto& renderer = o.AddComponent<engine::SpriteRenderer>();
    auto& anim = o.AddComponent<game::AnimatedSprite>();
    anim._sprites = Sprites(3);
    anim._spriteRenderer = &renderer;
    anim._timePerFrame = 0.25f;
    // 0.125 and 0.25 are exact in binary, so two frames add up to the limit with no rounding and
    // the test tells "more than" from "at least".
    Step(2, 0.125f);  // the start frame and one more: exactly 0.25 s, no step yet
    EXPECT_EQ(renderer.GetSprite(), nullptr);
    // The third frame brings the time to 0.375 s, past the limit, and the first step shows index
    // 1, not 0.
    Step(1, 0.125f);
    ASSERT_NE(renderer.GetSprite(), nullptr);
    EXPECT_EQ(renderer.GetSprite()->name, "1");
}

}  // namespace
