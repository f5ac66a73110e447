// The battle camera: the swipe pan (zone, scale, coasting, bounds), the re-attach to the pan root
// on a scene press, and the placement by aspect ratio.

#include <cmath>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "battle/CameraAspect.h"
#include "battle/Inertia.h"
#include "battle/MoveCamera.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace {

constexpr float kMinX = -500.f;
constexpr float kMaxX = 0.f;
constexpr glm::vec2 kMiddle{640.f, 360.f};

class CameraPan : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::World& w = World();
        engine::Object& minMarker = w.CreateObject("Camera min X");
        minMarker.GetTransform().SetPosition({kMinX, 0.f, 0.f});
        engine::Object& maxMarker = w.CreateObject("Camera max X");
        maxMarker.GetTransform().SetPosition({kMaxX, 0.f, 0.f});
        camera = &w.CreateObject("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->GetTransform().SetPosition({-250.f, 28.f, -26.f});
        camera->AddComponent<engine::Camera>();
        inertia = &camera->AddComponent<game::Inertia>();
        inertia->refObject = camera;
        inertia->_minXPos = &minMarker;
        inertia->_maxXPos = &maxMarker;
        Step();
    }

    float ViewX() const { return camera->GetTransform().Position().x; }
    void PlaceView(float x) { camera->GetTransform().SetPosition({x, 28.f, -26.f}); }

    // Finger down at `from`, then `frames` frames each moving it `perFrame` pixels.
    glm::vec2 Swipe(glm::vec2 from, glm::vec2 perFrame, int frames) {
        h.Press(from);
        Step();
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += perFrame;
            h.Drag(at);
            Step();
        }
        return at;
    }
    // Lifts the finger and returns how far the view moves in the next `frames` frames.
    float LiftAndCoast(glm::vec2 at, int frames) {
        h.Release(at);
        Step();
        const float before = ViewX();
        Step(frames);
        return std::abs(ViewX() - before);
    }

    engine::Object* camera = nullptr;
    game::Inertia* inertia = nullptr;
};

TEST_F(CameraPan, TheFieldFollowsTheFingerAtATenthOfAUnitPerPixel) {
    struct Case {
        float pixelsPerFrame;
        float expectedMove;
    };
    for (Case c : {Case{10.f, -10.f}, Case{-10.f, 10.f}, Case{4.f, -4.f}}) {
        SCOPED_TRACE(c.pixelsPerFrame);
        PlaceView(-250.f);
        const glm::vec2 end = Swipe(kMiddle, {c.pixelsPerFrame, 0.f}, 10);
        EXPECT_NEAR(ViewX(), -250.f + c.expectedMove, 1e-3f);
        LiftAndCoast(end, 600);
    }
}

TEST_F(CameraPan, SwipesFromTheLeftTenthOrTheTopOfTheScreenDoNotPan) {
    struct Case {
        glm::vec2 start;
        bool pans;
    };
    const Case cases[] = {
        {{128.f, 360.f}, false},  // exactly a tenth from the left
        {{60.f, 200.f}, false},  {{141.f, 360.f}, true},
        {{640.f, 612.f}, false},  // exactly 15 % from the top
        {{640.f, 700.f}, false}, {{640.f, 604.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y);
        PlaceView(-250.f);
        // Small steps, so the finger stays on its side of the zone's edge.
        const glm::vec2 end = Swipe(c.start, {-0.5f, -0.4f}, 8);
        EXPECT_EQ(ViewX() != -250.f, c.pans);
        LiftAndCoast(end, 600);
    }
}

TEST_F(CameraPan, AFingerLeavingThePanZoneEndsTheDrag) {
    glm::vec2 at = Swipe({640.f, 560.f}, {10.f, 0.f}, 20);
    ASSERT_TRUE(inertia->dragging);
    at.y = 700.f;
    h.Drag(at);
    Step();
    EXPECT_FALSE(inertia->dragging);
    // Moving the finger up there no longer pans; only the coast goes on, slowing down.
    const float before = ViewX();
    at.x += 100.f;
    h.Drag(at);
    Step();
    EXPECT_LT(std::abs(ViewX() - before), 1.f);
}

TEST_F(CameraPan, AReleasedSwipeCoastsAndSlowsDownExceptNearABound) {
    struct Case {
        float startX;
        float minCoast;
        float maxCoast;
    };
    // Swiping leftwards moves the view to higher x: far from both bounds it coasts a long way,
    // within 100 units of the high bound it hardly coasts.
    for (Case c : {Case{-300.f, 10.f, 40.f}, Case{-60.f, 0.f, 2.f}}) {
        SCOPED_TRACE(c.startX);
        PlaceView(c.startX);
        const glm::vec2 end = Swipe(kMiddle, {-10.f, 0.f}, 30);
        h.Release(end);
        Step();
        float last = ViewX();
        float firstStep = 0.f;
        float total = 0.f;
        for (int i = 0; i < 600; ++i) {
            Step();
            const float moved = ViewX() - last;
            last = ViewX();
            if (i == 0) {
                firstStep = moved;
            }
            // Never speeding up, never turning back.
            EXPECT_GE(moved, 0.f);
            EXPECT_LE(moved, firstStep + 1e-4f);
            total += moved;
        }
        EXPECT_GE(total, c.minCoast);
        EXPECT_LE(total, c.maxCoast);
    }
}

TEST_F(CameraPan, TheViewNeverPassesABound) {
    struct Case {
        float startX;
        float pixelsPerFrame;  // positive moves the view to lower x
        float expectedX;
    };
    const Case cases[] = {
        {kMinX + 0.5f, 10.f, kMinX + 0.5f},  // the step would cross: skipped whole
        {kMaxX - 0.5f, -10.f, kMaxX - 0.5f},
        {kMinX - 5.f, 10.f, kMinX},  // found beyond while moving outwards: put back on it
        {kMaxX + 5.f, -10.f, kMaxX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        PlaceView(c.startX);
        const glm::vec2 end = Swipe(kMiddle, {c.pixelsPerFrame, 0.f}, 10);
        EXPECT_FLOAT_EQ(ViewX(), c.expectedX);
        LiftAndCoast(end, 120);
        EXPECT_FLOAT_EQ(ViewX(), c.expectedX);
    }
}

TEST_F(CameraPan, TwoFingersPauseTheDragAndOneFingerResumesIt) {
    glm::vec2 at = Swipe(kMiddle, {10.f, 0.f}, 5);
    h.Press({900.f, 300.f}, 1);
    Step();
    const float before = ViewX();
    at.x += 50.f;
    h.Drag(at);
    Step();
    // The finger's 50 pixels count for nothing: only the last drag frame's speed, decaying.
    const float decay = 1.f - testsupport::WorldHarness::kFrame;
    EXPECT_NEAR(ViewX() - before, -1.f * decay * decay, 1e-3f);
    h.Release({900.f, 300.f}, 1);
    Step(2);
    const float resumed = ViewX();
    at.x += 10.f;
    h.Drag(at);
    Step();
    EXPECT_NEAR(ViewX(), resumed - 1.f, 1e-3f);
}

TEST_F(CameraPan, WhileDisabledItDoesNothingAndThenCoastsOnFromItsSpeed) {
    const glm::vec2 end = Swipe(kMiddle, {-10.f, 0.f}, 30);
    h.Release(end);
    Step(2);
    const float speedBefore = inertia->speed.x;
    ASSERT_LT(speedBefore, -1.f);
    inertia->SetEnabled(false);
    const float frozenAt = ViewX();
    Step(60);
    EXPECT_FLOAT_EQ(ViewX(), frozenAt);
    EXPECT_FLOAT_EQ(inertia->speed.x, speedBefore);
    inertia->SetEnabled(true);
    Step();
    EXPECT_GT(ViewX(), frozenAt + 0.1f);
}

TEST_F(CameraPan, NearTheCastlesMeansWithinSevenOfTheHighBoundAndTenOfTheLowOne) {
    struct Case {
        float x;
        bool nearEnemy;
        bool nearPlayer;
    };
    const Case cases[] = {
        {kMaxX - 6.9f, true, false},   {kMaxX - 7.1f, false, false}, {kMinX + 9.9f, false, true},
        {kMinX + 10.1f, false, false}, {-250.f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        PlaceView(c.x);
        EXPECT_EQ(inertia->CameraNearEnemyCastle(), c.nearEnemy);
        EXPECT_EQ(inertia->CameraNearPlayerCastle(), c.nearPlayer);
    }
}

// MoveCamera: a press on the scene hands the pan the root, with the camera under it.
class CameraReattach : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::World& w = World();
        root = &w.CreateObject("Pan root");
        root->GetTransform().SetPosition({-200.f, 30.f, 16.f});
        camera = &w.CreateObject("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->GetTransform().SetPosition({-150.f, 20.f, -20.f});
        camera->GetTransform().SetEulerAngles({10.f, 0.f, 0.f});
        camera->AddComponent<engine::Camera>();
        inertia = &camera->AddComponent<game::Inertia>();
        inertia->refObject = camera;
        move = &camera->AddComponent<game::MoveCamera>();
        move->inertia = inertia;
        move->_root = root;
        // Something to press on, straight ahead of the camera.
        engine::Object& ground = w.CreateObject("Ground");
        ground.GetTransform().SetPosition({-150.f, 20.f, 10.f});
        ground.AddComponent<engine::BoxCollider>().SetSize({60.f, 40.f, 1.f});
        Step();
    }

    engine::Object* root = nullptr;
    engine::Object* camera = nullptr;
    game::Inertia* inertia = nullptr;
    game::MoveCamera* move = nullptr;
};

TEST_F(CameraReattach, APressOnTheSceneParentsTheCameraToTheRootKeepingItsLocalValues) {
    const glm::vec3 local = camera->GetTransform().LocalPosition();
    const glm::quat rotation = camera->GetTransform().LocalRotation();
    h.Press(kMiddle);
    Step();
    EXPECT_EQ(camera->GetTransform().Parent(), &root->GetTransform());
    EXPECT_EQ(camera->GetTransform().LocalPosition(), local);
    EXPECT_EQ(camera->GetTransform().LocalRotation(), rotation);
    EXPECT_TRUE(inertia->refObject == root);
    EXPECT_EQ(move->hit.object->Name(), "Ground");
}

TEST_F(CameraReattach, APressOnNothingOrAPointerWithoutAPressChangesNothing) {
    // Far to the side of the ground.
    h.Press({5.f, 5.f});
    Step();
    EXPECT_EQ(camera->GetTransform().Parent(), nullptr);
    h.Release({5.f, 5.f});
    Step();
    // Over the ground, but no press begins.
    World().GetInput().FeedPointerMove(kMiddle);
    Step(3);
    EXPECT_EQ(camera->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(inertia->refObject == camera);
    // Disabled (pause), a press does nothing either.
    move->SetEnabled(false);
    h.Press(kMiddle);
    Step();
    EXPECT_EQ(camera->GetTransform().Parent(), nullptr);
}

TEST(CameraAspectTest, AWideScreenGetsTheDefaultPlacementAndASquarerOneTheFarOne) {
    struct Case {
        glm::ivec2 screen;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{1280, 720}, {-112.2f, -2.2f, -42.4f}},   // 16:9
        {{1024, 768}, {-111.9f, 2.07f, -46.85f}},  // 4:3
        {{1080, 720}, {-111.9f, 2.07f, -46.85f}},  // exactly 3:2
        {{2400, 1080}, {-112.2f, -2.2f, -42.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        testsupport::WorldHarness h;
        h.backend.SetScreenSize(c.screen);
        h.world.SetScreenSize(c.screen);
        engine::Object& rig = h.world.CreateObject("Pan root");
        engine::Object& cam = h.world.CreateObject("Main Camera", &rig.GetTransform());
        auto& aspect = cam.AddComponent<game::CameraAspect>();
        aspect._defaultPos = {1.f, 2.f, 3.f};  // the component's own values win
        h.Step();
        EXPECT_EQ(cam.GetTransform().LocalPosition(), c.expected);
        EXPECT_EQ(game::CameraAspect::CameraStartPos, c.expected);
    }
}

}  // namespace
