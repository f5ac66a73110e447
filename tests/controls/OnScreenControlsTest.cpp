// The castle battle's on-screen controls (Mobile) through the real scene: the four held camera
// buttons, deploy mode, the selection-mode switch, the production's selection mode and how the
// two modes exclude each other, and the rule that hides the button group while a panel covers
// the battle.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Settings.h"
#include "controls/CamController.h"
#include "controls/Mobile.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameFactory.h"

namespace {

using game::CharacterManager;
using game::Mobile;

constexpr float kDt = testsupport::WorldHarness::kFrame;
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};
const engine::Color kWhite{1.f, 1.f, 1.f, 1.f};

class OnScreenControls : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadCastle("0_1");
        ASSERT_TRUE(CastleScene().controls);
        game::CamController::movespeed = 15.f;
    }
    Mobile& Controls() { return *CastleScene().controls; }
    engine::Transform& CameraT() { return engine::Camera::Main(World())->GetTransform(); }
    static engine::Color ColorOf(const engine::Ref<engine::UiButton>& b) {
        return b->GetObject().GetComponent<engine::UiImage>()->GetColor();
    }
    static void ExpectColor(const engine::Ref<engine::UiButton>& b, const engine::Color& c) {
        const engine::Color got = ColorOf(b);
        EXPECT_TRUE(got.r == c.r && got.g == c.g && got.b == c.b && got.a == c.a)
            << b->GetObject().Name() << ": " << got.r << " " << got.g << " " << got.b;
    }
    // Holds a button down for `frames` frames after the press and returns the camera's movement
    // over them; the button is let go afterwards.
    glm::vec3 Hold(const engine::Ref<engine::UiButton>& b, int frames) {
        const glm::vec2 at = CenterOf(b->GetObject());
        h.Press(at);
        Step();
        const glm::vec3 from = CameraT().Position();
        Step(frames);
        const glm::vec3 moved = CameraT().Position() - from;
        h.Release(at);
        Step();
        return moved;
    }
    // The scene as a touch screen has it: the controls' object carries the touch name.
    void AsTouchControls() { Controls().GetObject().SetName("Mobile"); }
};

TEST_F(OnScreenControls, EachHeldButtonMovesTheCameraAlongItsOwnAxisUntilLetGo) {
    struct Case {
        const char* direction;
        float right;
        float up;
    };
    const Case cases[4] = {
        {"right", 1.f, 0.f}, {"left", -1.f, 0.f}, {"up", 0.f, 1.f}, {"down", 0.f, -1.f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].direction);
        const glm::vec3 right = CameraT().Right();
        const glm::vec3 up = CameraT().Up();
        constexpr int kFrames = 20;
        const glm::vec3 moved = Hold(CastleScene().cameraButtons[i], kFrames);
        const float unit = kDt * game::CamController::movespeed * kFrames;
        EXPECT_NEAR(glm::dot(moved, right), cases[i].right * unit, 1e-3f);
        EXPECT_NEAR(glm::dot(moved, up), cases[i].up * unit, 1e-3f);
        // Let go: the camera stays.
        EXPECT_FALSE(Controls().moveRight || Controls().moveLeft || Controls().moveUp ||
                     Controls().moveDown);
        const glm::vec3 still = CameraT().Position();
        Step(10);
        EXPECT_NEAR(glm::length(CameraT().Position() - still), 0.f, 1e-5f);
    }
}

TEST_F(OnScreenControls, OnlyTheFourDirectionNamesHoldAButton) {
    for (const char* text : {"forward", "", "Right", "up "}) {
        Controls().moveCameraButtonDown(text);
    }
    EXPECT_FALSE(Controls().moveRight || Controls().moveLeft || Controls().moveUp ||
                 Controls().moveDown);
    Controls().moveCameraButtonDown("up");
    Controls().moveCameraButtonUp("down");
    EXPECT_TRUE(Controls().moveUp) << "letting go of another direction keeps this one";
    Controls().moveCameraButtonUp("up");
    EXPECT_FALSE(Controls().moveUp);
}

TEST_F(OnScreenControls, DeployModeTurnsItsButtonRedAndHoldsTheCameraButtons) {
    ExpectColor(CastleScene().deployButton, kWhite);
    TapOn(CastleScene().deployButton);
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_FALSE(Mobile::camEnabled);
    ExpectColor(CastleScene().deployButton, kRed);
    EXPECT_NEAR(glm::length(Hold(CastleScene().cameraButtons[0], 20)), 0.f, 1e-5f);

    TapOn(CastleScene().deployButton);
    EXPECT_FALSE(Mobile::deployMode);
    EXPECT_TRUE(Mobile::camEnabled);
    ExpectColor(CastleScene().deployButton, kWhite);
    EXPECT_GT(glm::length(Hold(CastleScene().cameraButtons[0], 20)), 1.f);
}

TEST_F(OnScreenControls, TheModesKeepTheirValuesAcrossASceneLoad) {
    TapOn(CastleScene().deployButton);
    TapOn(CastleScene().switchSelectionModeButton);
    LoadCastle("0_2");
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_TRUE(Mobile::selectionModeMove);
    EXPECT_FALSE(Mobile::camEnabled);
    // The fresh scene shows them as they are.
    ExpectColor(CastleScene().deployButton, kRed);
    EXPECT_EQ(CastleScene()
                  .switchSelectionModeButton->GetObject()
                  .GetComponent<engine::UiImage>()
                  ->GetSprite(),
              Controls().moveUnits);
}

TEST_F(OnScreenControls, TheSelectionSwitchShowsTheModeItSwitchedTo) {
    auto picture = [&] {
        return CastleScene()
            .switchSelectionModeButton->GetObject()
            .GetComponent<engine::UiImage>()
            ->GetSprite();
    };
    ASSERT_TRUE(Controls().moveUnits && Controls().selectUnits);
    EXPECT_EQ(picture(), Controls().selectUnits);
    TapOn(CastleScene().switchSelectionModeButton);
    EXPECT_TRUE(Mobile::selectionModeMove);
    EXPECT_EQ(picture(), Controls().moveUnits);
    TapOn(CastleScene().switchSelectionModeButton);
    EXPECT_FALSE(Mobile::selectionModeMove);
    EXPECT_EQ(picture(), Controls().selectUnits);
    EXPECT_TRUE(Mobile::camEnabled) << "the switch holds no camera button";
}

TEST_F(OnScreenControls, WithTouchControlsSelectionAndDeployModeExcludeEachOther) {
    AsTouchControls();
    const auto& scene = CastleScene();
    TapOn(scene.deployButton);
    ASSERT_TRUE(Mobile::deployMode);

    // Selection on: deploy goes off (its button white) and the camera buttons stay held.
    TapOn(scene.characterSelectionButton);
    EXPECT_TRUE(CharacterManager::selectionMode);
    ExpectColor(scene.characterSelectionButton, kRed);
    EXPECT_FALSE(Mobile::deployMode);
    ExpectColor(scene.deployButton, kWhite);
    EXPECT_FALSE(Mobile::camEnabled);
    EXPECT_NEAR(glm::length(Hold(scene.cameraButtons[2], 20)), 0.f, 1e-5f);

    // Deploy on again: selection goes off, the camera buttons still held.
    TapOn(scene.deployButton);
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_FALSE(CharacterManager::selectionMode);
    ExpectColor(scene.characterSelectionButton, kWhite);
    EXPECT_FALSE(Mobile::camEnabled);

    // Both off: the camera buttons move the camera again.
    TapOn(scene.deployButton);
    EXPECT_TRUE(Mobile::camEnabled);
    TapOn(scene.characterSelectionButton);
    EXPECT_FALSE(Mobile::camEnabled);
    TapOn(scene.characterSelectionButton);
    EXPECT_TRUE(Mobile::camEnabled);
    EXPECT_GT(glm::length(Hold(scene.cameraButtons[2], 20)), 1.f);
}

TEST_F(OnScreenControls, WithoutTouchControlsSelectionModeLeavesTheCameraButtonsAlone) {
    // The desktop scene's controls carry another name: selection mode does without the link.
    ASSERT_EQ(Named("Mobile"), nullptr);
    TapOn(CastleScene().deployButton);
    TapOn(CastleScene().characterSelectionButton);
    EXPECT_TRUE(CharacterManager::selectionMode);
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_FALSE(Mobile::camEnabled) << "still held by deploy mode";
    TapOn(CastleScene().deployButton);
    EXPECT_TRUE(Mobile::camEnabled);
    // Deploy mode on turns selection mode off through the production either way.
    TapOn(CastleScene().deployButton);
    EXPECT_FALSE(CharacterManager::selectionMode);
}

TEST_F(OnScreenControls, SelectionModeOffClearsTheKnightsSelectionAndHidesTheTarget) {
    CharacterManager& production = *CastleScene().characterManager;
    engine::Object* a = game::GameFactory::CreateSceneObject("Units/MeleeA", {-600.f, 0, 10.f});
    engine::Object* b = game::GameFactory::CreateSceneObject("Units/MeleeA", {-600.f, 0, 14.f});
    ASSERT_TRUE(a && b);
    Step();  // units clear their selection when they start
    production.knights = {a, b};
    for (engine::Object* o : {a, b}) {
        o->GetComponent<game::Character>()->selected = true;
    }
    engine::Object& marker = World().CreateObject("Target marker");
    CharacterManager::target = &marker;
    World().Destroy(*b);  // a knight that no longer exists is passed over
    Step();

    TapOn(CastleScene().characterSelectionButton);
    EXPECT_TRUE(a->GetComponent<game::Character>()->selected) << "turning on selects nobody";
    EXPECT_TRUE(marker.ActiveSelf());
    TapOn(CastleScene().characterSelectionButton);
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_FALSE(a->GetComponent<game::Character>()->selected);
    EXPECT_FALSE(marker.ActiveSelf());
}

struct CoverCase {
    const char* name;
    std::function<void()> cover;
};

class ButtonGroup : public OnScreenControls, public ::testing::WithParamInterface<CoverCase> {};

TEST_F(OnScreenControls, TheButtonGroupIsHiddenWhileTheStartPanelShows) {
    LoadCastle("0_1", false);
    engine::Object* group = Named("Buttons");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->ActiveSelf());
    StepSeconds(1.0);
    EXPECT_FALSE(Shows(game::Manager::StartMenu));
    EXPECT_TRUE(group->ActiveSelf());
}

TEST_P(ButtonGroup, HidesWhileAPanelCoversTheBattleAndLetsGoOfAHeldButton) {
    engine::Object* group = Named("Buttons");
    ASSERT_TRUE(group && group->ActiveSelf());
    // A camera button held when the panel comes up is let go with the group.
    const glm::vec2 at = CenterOf(CastleScene().cameraButtons[0]->GetObject());
    h.Press(at);
    Step();
    ASSERT_TRUE(Controls().moveRight);
    GetParam().cover();
    Step();
    EXPECT_FALSE(group->ActiveSelf());
    EXPECT_FALSE(Controls().moveRight);
    h.Release(at);
    Step();
}

// The panel of a settings menu, as a scene with one publishes it (the castle battle has none).
engine::Object& SettingsPanel(bool shown) {
    engine::Object& panel = engine::World::Current()->CreateObject("Settings Menu");
    panel.SetActive(shown);
    game::Settings::settingsMenuStatic = &panel;
    return panel;
}

INSTANTIATE_TEST_SUITE_P(
    Covers, ButtonGroup,
    ::testing::Values(CoverCase{"Victory", [] { game::Manager::victory = true; }},
                      CoverCase{"GameOver", [] { game::Manager::gameOver = true; }},
                      CoverCase{"SettingsMenu", [] { SettingsPanel(true); }},
                      CoverCase{"StartPanelBack",
                                [] { game::Manager::StartMenu->SetActive(true); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(OnScreenControls, AClosedSettingsMenuDoesNotHideTheGroup) {
    engine::Object& panel = SettingsPanel(false);
    Step();
    EXPECT_TRUE(Named("Buttons")->ActiveSelf());
    panel.SetActive(true);
    Step();
    EXPECT_FALSE(Named("Buttons")->ActiveSelf());
    panel.SetActive(false);
    Step();
    EXPECT_TRUE(Named("Buttons")->ActiveSelf());
}

TEST_F(OnScreenControls, SurrenderHidesTheGroup) {
    TapOn(CastleScene().surrenderButton);
    Step();
    EXPECT_FALSE(Named("Buttons")->ActiveSelf());
}

}  // namespace
