// The battle camera's framing in the real Game scene: the formation view holds the whole grid
// clear of the unit panel on wide and square screens, BATTLE moves the camera in until a
// front-row figure stands tall, the wheel zooms and the arrow keys pan only within their limits,
// and the view can look over the opponent's half before the battle and come back.

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/CameraFraming.h"
#include "battle/Inertia.h"
#include "campaign/UnitsSelectUI.h"
#include "content/FieldLayout.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

namespace {

using game::CameraFraming;
using game::GameModel;

class CameraFramingTest : public testsupport::GameSceneTest {
protected:
    CameraFraming& Framing() { return *CameraFraming::Instance; }
    engine::Camera& Cam() { return *Scene().camera; }
    float ViewX() { return Cam().GetTransform().Position().x; }
    // Into the battle with a few units on the front markers, the camera moved in.
    void IntoBattle() {
        PlaceUnits("MeleeA", 4);
        PressBattle();
        StepSeconds(1.0);
        ASSERT_EQ(Framing().CurrentMode(), CameraFraming::Mode::Battle);
        ASSERT_FALSE(Framing().Moving());
    }
    void Wheel(float notches) {
        World().GetInput().FeedScroll(notches);
        Step();
    }
};

struct ScreenCase {
    const char* name;
    glm::ivec2 size;
};

class FormationView : public CameraFramingTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FormationView, EveryMarkerShowsLeftOfTheUnitPanelAndBelowTheTopBar) {
    h.backend.SetScreenSize(GetParam().size);
    Load(1);
    Step();
    const engine::Rect panel = RectOf(Ui().unitsSelect->GetObject());
    const glm::vec2 screen = glm::vec2(GetParam().size);
    float left = screen.x, right = 0.f;
    for (const auto& ref : TheGrid().Buttons) {
        const glm::vec2 p = ScreenPointOf(*ref.Get());
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        EXPECT_GT(p.x, 0.f);
        EXPECT_LT(p.x, panel.x) << "a marker under the unit panel";
        EXPECT_GT(p.y, 0.f);
        EXPECT_LT(p.y, screen.y - 90.f) << "a marker under the gold and level boxes";
    }
    // Not a speck either: the grid takes most of the room it has.
    EXPECT_GT(right - left, 0.6f * panel.x);
}

INSTANTIATE_TEST_SUITE_P(Screens, FormationView,
                         ::testing::Values(ScreenCase{"Wide16x9", {1280, 720}},
                                           ScreenCase{"Wide16x10", {1280, 800}},
                                           ScreenCase{"Square4x3", {1024, 768}},
                                           ScreenCase{"Small4x3", {800, 600}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CameraFramingTest, BattleMovesTheCameraInUntilAFrontRowFigureIsSixtyPixelsTall) {
    h.backend.SetScreenSize({1280, 720});
    Load(1);
    const float formationFov = Cam().FieldOfView();
    IntoBattle();
    EXPECT_LT(Cam().FieldOfView(), formationFov);
    EXPECT_FLOAT_EQ(Cam().FieldOfView(), content::field::kBattleFieldOfView);
    // The drawn height of each placed unit, feet to the top of its figure.
    int tall = 0;
    for (const auto& ref : GameModel::PlayerTroops) {
        engine::Object* unit = ref.Get();
        ASSERT_NE(unit, nullptr);
        const auto* figure = unit->GetComponentInChildren<engine::StickFigureRenderer>();
        ASSERT_NE(figure, nullptr);
        const glm::vec3 feet = unit->GetTransform().Position();
        const float height = 1.8f * figure->Scale();
        const float pixels =
            ScreenPointOf(feet + glm::vec3(0.f, height, 0.f)).y - ScreenPointOf(feet).y;
        tall += pixels >= 60.f ? 1 : 0;
    }
    EXPECT_EQ(tall, static_cast<int>(GameModel::PlayerTroops.size()));
}

TEST_F(CameraFramingTest, TheWheelZoomsBetweenItsTwoLimits) {
    Load(1);
    IntoBattle();
    const float start = Cam().FieldOfView();
    Wheel(1.f);
    EXPECT_LT(Cam().FieldOfView(), start);
    for (int i = 0; i < 40; ++i) {
        Wheel(1.f);
    }
    EXPECT_FLOAT_EQ(Cam().FieldOfView(), Framing().minFieldOfView);
    for (int i = 0; i < 80; ++i) {
        Wheel(-1.f);
    }
    EXPECT_FLOAT_EQ(Cam().FieldOfView(), Framing().maxFieldOfView);
    // A special mode comes back to the zoom the player chose.
    EXPECT_FLOAT_EQ(Framing().BattleFieldOfView(), Framing().maxFieldOfView);
}

TEST_F(CameraFramingTest, ArrowKeysPanBothWaysAndStopAtThePanBounds) {
    Load(1);
    IntoBattle();
    const float start = ViewX();
    h.PressKey(engine::Key::Right);
    StepSeconds(0.5);
    EXPECT_NEAR(ViewX(), start + 0.5f * Framing().panSpeed, 2.f);
    // Faster, so the field is crossed long before the battle can end.
    Framing().panSpeed = 600.f;
    StepSeconds(1.5);
    EXPECT_LT(ViewX(), content::field::kCameraMaxX);
    EXPECT_GT(ViewX(), content::field::kCameraMaxX - 1.f);
    h.ReleaseKey(engine::Key::Right);
    h.PressKey(engine::Key::Left);
    StepSeconds(1.5);
    EXPECT_GT(ViewX(), content::field::kCameraMinX);
    EXPECT_LT(ViewX(), content::field::kCameraMinX + 1.f);
    h.ReleaseKey(engine::Key::Left);
}

TEST_F(CameraFramingTest, WhilePausedNeitherTheWheelNorTheKeysMoveTheView) {
    Load(1);
    IntoBattle();
    TapOn(Ui().pauseButton);
    const float x = ViewX();
    const float fov = Cam().FieldOfView();
    Wheel(3.f);
    h.PressKey(engine::Key::Left);
    StepSeconds(0.5);
    h.ReleaseKey(engine::Key::Left);
    EXPECT_FLOAT_EQ(ViewX(), x);
    EXPECT_FLOAT_EQ(Cam().FieldOfView(), fov);
}

TEST_F(CameraFramingTest, BeforeTheBattleTheViewLooksOverTheOpponentsHalfAndComesBack) {
    Load(1);
    const float home = ViewX();
    // The keys do nothing on the formation screen.
    h.PressKey(engine::Key::Right);
    StepSeconds(0.3);
    h.ReleaseKey(engine::Key::Right);
    EXPECT_FLOAT_EQ(ViewX(), home);

    Framing().Scout(true);
    StepSeconds(0.8);
    const float middle = 0.5f * (Framing().opponentMinX + Framing().opponentMaxX);
    const glm::vec2 shown = ScreenPointOf(glm::vec3(middle, 0.f, content::field::kGridCenter.z));
    EXPECT_NEAR(shown.x, 0.5f * static_cast<float>(World().ScreenSize().x), 40.f);
    Framing().Scout(false);
    StepSeconds(0.8);
    EXPECT_NEAR(ViewX(), home, 0.01f);
}

}  // namespace
