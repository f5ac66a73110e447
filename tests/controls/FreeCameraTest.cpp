// The free camera (CamController): on the castle battle's main camera, keys move it along its own
// axes, the wheel along its view, the middle mouse button turns it within the pitch limit; with the
// touch controls' object in the scene one finger turns it at a fifth of the rate and two fingers
// move it forward or back; with only the no-input object it stays put. Also how it takes its
// starting angles, on a bare camera.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "controls/CamController.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

using game::CamController;
using Kind = CamController::InputKind;

constexpr float kDt = testsupport::WorldHarness::kFrame;

class FreeCamera : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadCastle("0_1");
        ASSERT_TRUE(CastleScene().freeCamera);
        CamController::movespeed = 12.f;
        CamController::zoomSpeed = 6.f;
        CamController::mouseSensitivity = 90.f;
        CamController::clampAngle = 60.f;
    }
    CamController& Cam() { return *CastleScene().freeCamera; }
    engine::Transform& T() { return Cam().GetTransform(); }
    engine::Input& In() { return World().GetInput(); }
};

TEST_F(FreeCamera, TheCastleBattleStartsWithTheSettingsMenusSpeedsWhenNoneAreStored) {
    // Built before this test's speeds were set: the sliders' start values, not 0.
    LoadCastle("0_1");
    EXPECT_FLOAT_EQ(CamController::movespeed, 30.f);
    EXPECT_FLOAT_EQ(CamController::zoomSpeed, 30.f);
    EXPECT_FLOAT_EQ(CamController::mouseSensitivity, 120.f);
    EXPECT_FLOAT_EQ(CamController::clampAngle, 80.f);
    // Stored speeds win, within the settings menu's ranges.
    Prefs().SetFloat("camMoveSpeed", 44.f);
    Prefs().SetFloat("camClampAngle", 500.f);
    LoadCastle("0_1");
    EXPECT_FLOAT_EQ(CamController::movespeed, 44.f);
    EXPECT_FLOAT_EQ(CamController::clampAngle, 89.f);
}

struct KeyCase {
    std::string name;
    std::vector<engine::Key> keys;
    float right;  // expected movement along the camera's right axis, in units of dt × movespeed
    float up;
};

class FreeCameraKeys : public FreeCamera, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FreeCameraKeys, MoveAlongTheCamerasOwnAxes) {
    const KeyCase& c = GetParam();
    ASSERT_EQ(Cam().CurrentInput(), Kind::KeysAndMouse);
    const glm::vec3 right = T().Right();
    const glm::vec3 up = T().Up();
    const glm::vec3 before = T().Position();
    for (engine::Key k : c.keys) {
        h.PressKey(k);
    }
    constexpr int kFrames = 30;
    Step(kFrames);
    for (engine::Key k : c.keys) {
        h.ReleaseKey(k);
    }
    const glm::vec3 moved = T().Position() - before;
    const float unit = kDt * CamController::movespeed * kFrames;
    EXPECT_NEAR(glm::dot(moved, right), c.right * unit, 1e-3f);
    EXPECT_NEAR(glm::dot(moved, up), c.up * unit, 1e-3f);
    EXPECT_NEAR(glm::length(moved - right * c.right * unit - up * c.up * unit), 0.f, 1e-3f);
    // Let go, it stops.
    const glm::vec3 released = T().Position();
    Step(5);
    EXPECT_NEAR(glm::length(T().Position() - released), 0.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FreeCameraKeys,
    ::testing::Values(KeyCase{"A", {engine::Key::A}, -1.f, 0.f},
                      KeyCase{"D", {engine::Key::D}, 1.f, 0.f},
                      KeyCase{"W", {engine::Key::W}, 0.f, 1.f},
                      KeyCase{"S", {engine::Key::S}, 0.f, -1.f},
                      KeyCase{"AAndDTogether", {engine::Key::A, engine::Key::D}, 0.f, 0.f},
                      KeyCase{"DAndW", {engine::Key::D, engine::Key::W}, 1.f, 1.f},
                      KeyCase{"ArrowKeysAreNotItsKeys", {engine::Key::Right}, 0.f, 0.f}),
    [](const auto& c) { return c.param.name; });

TEST_F(FreeCamera, TheWheelMovesAlongTheView) {
    const glm::vec3 forward = T().Forward();
    const glm::vec3 before = T().Position();
    In().FeedScroll(3.f);
    Step();
    EXPECT_NEAR(glm::length(T().Position() - (before + forward * (3.f * kDt * 6.f))), 0.f, 1e-4f);
    In().FeedScroll(-3.f);
    Step();
    EXPECT_NEAR(glm::length(T().Position() - before), 0.f, 1e-4f);
}

TEST_F(FreeCamera, TheMiddleButtonTurnsWithTheMouseWithinThePitchLimit) {
    const float yaw = Cam().rotationY;
    const float pitch = Cam().rotationX;
    EXPECT_NEAR(pitch, T().EulerAngles().x, 1e-3f) << "starts from the camera's own pitch";
    In().FeedPointerMove({600.f, 400.f});
    Step();
    // Without the middle button the mouse only points.
    In().FeedPointerMove({630.f, 390.f});
    Step();
    EXPECT_FLOAT_EQ(Cam().rotationY, yaw);
    EXPECT_FLOAT_EQ(Cam().rotationX, pitch);

    In().FeedMouseButton(engine::MouseButton::Middle, true);
    In().FeedPointerMove({660.f, 385.f});  // 30 right, 5 down (screen y grows upwards)
    Step();
    EXPECT_NEAR(Cam().rotationY, yaw + 30.f * 90.f * kDt, 1e-3f);
    EXPECT_NEAR(Cam().rotationX, pitch + 5.f * 90.f * kDt, 1e-3f);
    const glm::vec3 e = T().EulerAngles();
    EXPECT_NEAR(e.y, Cam().rotationY, 1e-2f);
    EXPECT_NEAR(e.x, Cam().rotationX, 1e-2f);
    EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0.f, 1e-2f) << "never rolls";

    // A long pull down stops at the limit below level, a long push up at the limit above.
    for (float y : {285.f, 185.f, 85.f}) {
        In().FeedPointerMove({660.f, y});
        Step();
    }
    EXPECT_FLOAT_EQ(Cam().rotationX, 60.f);
    for (float y : {300.f, 500.f, 700.f, 900.f, 1100.f}) {
        In().FeedPointerMove({660.f, y});
        Step();
    }
    EXPECT_FLOAT_EQ(Cam().rotationX, -60.f);
    EXPECT_NEAR(T().EulerAngles().x, 300.f, 1e-2f);
    In().FeedMouseButton(engine::MouseButton::Middle, false);
}

struct ModeCase {
    std::string name;
    std::vector<std::string> objects;
    Kind kind;
};

class FreeCameraModes : public FreeCamera, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FreeCameraModes, TheSceneObjectsNamesChooseTheInput) {
    const ModeCase& c = GetParam();
    for (const std::string& name : c.objects) {
        World().CreateObject(name).SetActive(false);  // shown or hidden, the name counts
    }
    EXPECT_EQ(Cam().CurrentInput(), c.kind);
    const glm::vec3 before = T().Position();
    h.PressKey(engine::Key::D);
    Step(10);
    h.ReleaseKey(engine::Key::D);
    const bool moved = glm::length(T().Position() - before) > 1e-3f;
    EXPECT_EQ(moved, c.kind == Kind::KeysAndMouse);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FreeCameraModes,
    ::testing::Values(ModeCase{"Neither", {}, Kind::KeysAndMouse},
                      ModeCase{"Mobile", {"Mobile"}, Kind::Touch},
                      ModeCase{"MobileMultiplayerAlone", {"Mobile multiplayer"}, Kind::None},
                      ModeCase{"Both", {"Mobile multiplayer", "Mobile"}, Kind::Touch}),
    [](const auto& c) { return c.param.name; });

TEST_F(FreeCamera, OneFingerTurnsAtAFifthOfTheMouseRate) {
    World().CreateObject("Mobile");
    const float yaw = Cam().rotationY;
    const float pitch = Cam().rotationX;
    const glm::vec2 from{640.f, 300.f};
    h.Press(from);
    Step();
    h.Drag(from + glm::vec2{40.f, -10.f});
    Step();
    EXPECT_NEAR(Cam().rotationY, yaw + 40.f * 90.f * kDt * 0.2f, 1e-3f);
    EXPECT_NEAR(Cam().rotationX, pitch + 10.f * 90.f * kDt * 0.2f, 1e-3f);
    h.Release(from + glm::vec2{40.f, -10.f});
    Step();
}

TEST_F(FreeCamera, TwoFingersSpreadingMoveForwardAndPinchingMoveBack) {
    World().CreateObject("Mobile");
    CamController::zoomSpeed = 1.f;
    const glm::vec3 forward = T().Forward();
    const glm::vec3 start = T().Position();
    h.Press({590.f, 300.f}, 0);
    h.Press({690.f, 300.f}, 1);
    Step();
    EXPECT_NEAR(glm::length(T().Position() - start), 0.f, 1e-5f) << "fingers down, no movement";
    // 100 pixels apart to 200 in one frame: 0.5 forward.
    h.Drag({540.f, 300.f}, 0);
    h.Drag({740.f, 300.f}, 1);
    Step();
    EXPECT_NEAR(glm::length(T().Position() - (start + forward * 0.5f)), 0.f, 1e-4f);
    // Back to 100 apart: back where it was.
    h.Drag({590.f, 300.f}, 0);
    h.Drag({690.f, 300.f}, 1);
    Step();
    EXPECT_NEAR(glm::length(T().Position() - start), 0.f, 1e-4f);
    // A third finger: nothing.
    h.Press({640.f, 200.f}, 2);
    Step();
    h.Drag({500.f, 300.f}, 0);
    h.Drag({780.f, 300.f}, 1);
    Step();
    EXPECT_NEAR(glm::length(T().Position() - start), 0.f, 1e-4f);
    h.Release({500.f, 300.f}, 0);
    h.Release({780.f, 300.f}, 1);
    h.Release({640.f, 200.f}, 2);
    Step();
}

// ---- starting angles, on a bare camera ----

class FreeCameraStart : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game::FreeCameraSpeeds::Live() = {};  // as before any settings menu started
    }
    CamController& MakeCamera(const glm::vec3& at, const glm::vec3& euler, bool multiplayer) {
        engine::Object& o = World().CreateObject("Main Camera");
        o.SetTag(engine::Camera::kMainCameraTag);
        o.AddComponent<engine::Camera>();
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalEulerAngles(euler);
        auto& cam = o.AddComponent<CamController>();
        cam.multiplayer = multiplayer;
        Step();
        return cam;
    }
};

TEST_F(FreeCameraStart, TakesItsAnglesFromTheCamera) {
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec3 euler;
        bool multiplayer;
        float yaw;
        float pitch;
    };
    for (const Case& c :
         {Case{"plain", {5.f, 0.f, 0.f}, {20.f, 30.f, 0.f}, false, 30.f, 20.f},
          Case{"low x, alone", {-5.f, 0.f, 0.f}, {20.f, 30.f, 0.f}, false, 30.f, 20.f},
          Case{"low x, multiplayer", {-5.f, 0.f, 0.f}, {20.f, 30.f, 0.f}, true, 210.f, 20.f},
          Case{"high x, multiplayer", {5.f, 0.f, 0.f}, {20.f, 30.f, 0.f}, true, 30.f, 20.f},
          Case{"pitched up", {5.f, 0.f, 0.f}, {-10.f, 0.f, 0.f}, false, 0.f, -10.f}}) {
        SCOPED_TRACE(c.name);
        CamController& cam = MakeCamera(c.at, c.euler, c.multiplayer);
        EXPECT_NEAR(cam.rotationY, c.yaw, 1e-3f);
        EXPECT_NEAR(cam.rotationX, c.pitch, 1e-3f);
        World().Destroy(cam.GetObject());
        Step();
    }
}

TEST_F(FreeCameraStart, ACameraPitchedUpKeepsItsPitchAtTheFirstTurn) {
    // Read back as 350 degrees; the limit must not turn that into a look straight down.
    CamController::mouseSensitivity = 60.f;
    CamController::clampAngle = 80.f;
    CamController& cam = MakeCamera({0.f, 10.f, 0.f}, {-10.f, 0.f, 0.f}, false);
    World().GetInput().FeedPointerMove({100.f, 100.f});
    Step();
    World().GetInput().FeedMouseButton(engine::MouseButton::Middle, true);
    World().GetInput().FeedPointerMove({106.f, 100.f});
    Step();
    EXPECT_NEAR(cam.rotationX, -10.f, 1e-3f);
    EXPECT_NEAR(cam.rotationY, 6.f, 1e-3f);
    EXPECT_NEAR(cam.GetTransform().EulerAngles().x, 350.f, 1e-2f);
}

TEST_F(FreeCameraStart, AtZeroSpeedsItStaysPut) {
    // The speeds are 0 before any settings menu has set them.
    CamController& cam = MakeCamera({1.f, 2.f, 3.f}, {20.f, 0.f, 0.f}, false);
    World().GetInput().FeedKeyDown(engine::Key::D);
    World().GetInput().FeedScroll(5.f);
    Step(5);
    EXPECT_NEAR(glm::length(cam.GetTransform().Position() - glm::vec3{1.f, 2.f, 3.f}), 0.f, 1e-6f);
}

}  // namespace
