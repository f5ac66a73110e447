/*
 * Builds small worlds and checks the RenderFrame that BuildRenderFrame makes from them: which
 * meshes, sprites, figures and UI elements are listed, in what order, and with what placement,
 * colour and settings. A frame describes the world at the moment it was built, so tests that
 * change something build a new one before looking again. The RenderFrames fixture adds helpers
 * that create meshes and find draws; the camera and canvas come from UiWorldTest. The final tests
 * cover quality presets and frames drawn between two fixed steps.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "UiFixture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"

using engine::MeshRenderer;
using engine::Object;
using engine::RenderFrame;
using engine::UiDraw;
using engine::UiDrawKind;
using uitest::UiWorldTest;

namespace {

// The fixture's main camera sits at z = -10 looking along +z.
class RenderFrames : public UiWorldTest {
protected:
    MeshRenderer& Mesh(const char* name, glm::vec3 at, Object* parent = nullptr) {
        Object& o = World().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<MeshRenderer>();
    }

    // Sorted by name, so comparisons do not depend on the order of meshes in the frame.
    std::vector<std::string> MeshNames(const RenderFrame& f) {
        std::vector<std::string> names;
        for (const auto& m : f.meshes) {
            names.push_back(m.object->Name());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Matches the kind as well as the object, and gives null when there is no such draw. The
    // pointer leads into the frame's own list, so it must be fetched again once that frame is
    // assigned anew.
    const UiDraw* UiDrawOf(const RenderFrame& f, const Object& o, UiDrawKind kind) {
        for (const UiDraw& d : f.ui) {
            if (d.object == &o && d.kind == kind) {
                return &d;
            }
        }
        return nullptr;
    }
};

// Each mesh but two is left out for a different reason: an inactive parent, a disabled renderer,
// an inactive object, lying outside the view, or being destroyed. "Reaching" is centred at x = 30
// but 50 wide, so it spans 5 to 55 and its near end is in view.
TEST_F(RenderFrames, ListsVisibleMeshesAndSkipsTheRest) {
    Mesh("Visible", {0.f, 0.f, 10.f});
    Object& hiddenParent = World().CreateObject("HiddenParent");
    Mesh("UnderInactiveParent", {0.f, 0.f, 10.f}, &hiddenParent);
    hiddenParent.SetActive(false);
    Mesh("Disabled", {1.f, 0.f, 10.f}).SetEnabled(false);
    Mesh("Inactive", {2.f, 0.f, 10.f}).GetObject().SetActive(false);
    // The camera stands at z = -10, so this mesh is 20 units behind it and the one at z = 2000 is
    // 2010 units in front.
    Mesh("Behind", {0.f, 0.f, -30.f});
    Mesh("FarOff", {500.f, 0.f, 10.f});
    Mesh("BeyondFarPlane", {0.f, 0.f, 2000.f});
    // A big mesh whose centre is out of view but which reaches into it.
    Mesh("Reaching", {30.f, 0.f, 10.f}).SetSize({50.f, 1.f, 1.f});
    MeshRenderer& dying = Mesh("Destroyed", {0.f, 1.f, 10.f});
    Step();
    // The mesh has already been through one step, so a renderer that was part of the world has to
    // disappear from the list again.
    World().Destroy(dying.GetObject());
    Step();

    RenderFrame frame = engine::BuildRenderFrame(World());
    EXPECT_EQ(MeshNames(frame), (std::vector<std::string>{"Reaching", "Visible"}));

    // Turning the camera round brings the one behind into view.
    camera->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
    // Facing -z, the camera has the mesh at z = -30 twenty units ahead and the others at its back.
    frame = engine::BuildRenderFrame(World());
    EXPECT_EQ(MeshNames(frame), std::vector<std::string>{"Behind"});

    // Re-enabling brings a renderer back.
    camera->GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
    hiddenParent.SetActive(true);
    frame = engine::BuildRenderFrame(World());
    EXPECT_EQ(MeshNames(frame),
              (std::vector<std::string>{"Reaching", "UnderInactiveParent", "Visible"}));
}

// One draw must combine the renderer's centre and size with the object's position and scale.
// Colours are read when the frame is built, so a change to a shared material made after it was
// assigned still shows.
TEST_F(RenderFrames, MeshDrawsCarryPlacementAndMaterial) {
    MeshRenderer& a = Mesh("A", {1.f, 2.f, 10.f});
    a.SetKind(engine::MeshKind::Capsule);
    a.SetCenter({0.f, 1.f, 0.f});
    a.SetSize({0.5f, 2.f, 0.5f});
    a.GetTransform().SetLocalScale({2.f, 2.f, 2.f});
    MeshRenderer& b = Mesh("B", {-1.f, 0.f, 10.f});
    auto shared = engine::MakeMaterial({1.f, 0.f, 0.f, 1.f}, "Red");
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    shared->color = {0.f, 1.f, 0.f, 1.f};               // both follow a shared material
    b.MaterialInstance().color = {0.f, 0.f, 1.f, 1.f};  // b alone

    RenderFrame frame = engine::BuildRenderFrame(World());
    ASSERT_EQ(frame.meshes.size(), 2u);
    // Looks the draw up by object rather than by position in the list, and returns a copy. The
    // renderer asked for must be in the frame, as the end of the list is not checked.
    auto drawOf = [&](const MeshRenderer& r) {
        return *std::find_if(frame.meshes.begin(), frame.meshes.end(),
                             [&](const auto& d) { return d.object == &r.GetObject(); });
    };
    engine::MeshDraw da = drawOf(a);
    EXPECT_EQ(da.kind, engine::MeshKind::Capsule);
    EXPECT_EQ(da.color, engine::Color(0.f, 1.f, 0.f, 1.f));
    // Taking its own material instance freed b from the shared one, whose colour is green by now.
    EXPECT_EQ(drawOf(b).color, engine::Color(0.f, 0.f, 1.f, 1.f));
    // The capsule's top (local y 0.5 of the unit shape) ends up at 2 + 2 × (1 + 0.5 × 2).
    glm::vec4 top = da.world * glm::vec4(0.f, 0.5f, 0.f, 1.f);
    EXPECT_NEAR(top.y, 6.f, 1e-5f);
    EXPECT_NEAR(top.x, 1.f, 1e-5f);
}

// Sprites are created with orders 5, -2 and 1 and must come out as -2, 1, 5. Figures name their
// shape by text, and the name is looked up when a frame is built.
TEST_F(RenderFrames, SpritesAreSortedAndFiguresCarryTheirPose) {
    auto sprite = engine::MakeSprite("Dot", {50.f, 100.f}, {{engine::SpriteShape::Circle}});
    auto addSprite = [&](const char* name, int order, bool flip) {
        Object& o = World().CreateObject(name);
        o.GetTransform().SetPosition({0.f, 0.f, 5.f});
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetSprite(sprite);
        s.SetSortingOrder(order);
        s.SetFlipX(flip);
        return &s;
    };
    addSprite("Top", 5, true);
    addSprite("Bottom", -2, false);
    addSprite("Middle", 1, false);
    Object& figureObject = World().CreateObject("Unit");
    figureObject.GetTransform().SetPosition({0.f, 0.f, 20.f});
    auto& figure = figureObject.AddComponent<engine::StickFigureRenderer>();
    figure.SetShape("RenderFrameTest/Crawler");
    figure.SetScale(1.5f);
    figure.SetPose("Run", 0.25f);
    // A shape that nobody registered draws nothing, until it is registered.
    Object& lateObject = World().CreateObject("Late");
    lateObject.GetTransform().SetPosition({0.f, 0.f, 20.f});
    lateObject.AddComponent<engine::StickFigureRenderer>().SetShape("RenderFrameTest/Late");
    engine::FigureShape crawler;
    crawler.name = "RenderFrameTest/Crawler";
    // Registered after the renderer was given the name, yet in time for the first frame. "Late" is
    // still unknown then, so that frame holds one figure.
    engine::FigureShapeLibrary::Add(crawler);

    RenderFrame frame = engine::BuildRenderFrame(World());
    ASSERT_EQ(frame.sprites.size(), 3u);
    EXPECT_EQ(frame.sprites[0].object->Name(), "Bottom");
    EXPECT_EQ(frame.sprites[1].object->Name(), "Middle");
    EXPECT_EQ(frame.sprites[2].object->Name(), "Top");
    // The 50 × 100 sprite measures 0.5 × 1 in the world, and flipping in x turns the first matrix
    // entry into -0.5. The unflipped sprite's y entry stays at 1.
    EXPECT_FLOAT_EQ(frame.sprites[2].world[0][0], -0.5f) << "flipped and sized by the sprite";
    EXPECT_FLOAT_EQ(frame.sprites[0].world[1][1], 1.f);
    ASSERT_EQ(frame.figures.size(), 1u);
    EXPECT_EQ(frame.figures[0].shape->Name(), "RenderFrameTest/Crawler");
    EXPECT_EQ(frame.figures[0].pose, "Run");
    EXPECT_FLOAT_EQ(frame.figures[0].poseTime, 0.25f);
    // The figure's scale of 1.5 ends up in its world matrix.
    EXPECT_FLOAT_EQ(frame.figures[0].world[0][0], 1.5f);

    engine::FigureShape late;
    late.name = "RenderFrameTest/Late";
    engine::FigureShapeLibrary::Add(late);
    // Neither object was touched in between: registering the shape is enough for the second figure
    // to appear.
    frame = engine::BuildRenderFrame(World());
    ASSERT_EQ(frame.figures.size(), 2u);
    EXPECT_EQ(frame.figures[1].shape->Name(), "RenderFrameTest/Late");
}

// Sets distinctive values on the camera, a light and the render system, then expects the same
// values in the frame.
TEST_F(RenderFrames, CameraLightAndSceneSettingsAreCopied) {
    camera->SetClearMode(engine::CameraClear::SolidColor);
    camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.f});
    Object& sun = World().CreateObject("Directional Light");
    sun.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetColor({1.f, 0.9f, 0.8f, 1.f});
    light.SetIntensity(1.3f);
    auto& render = World().GetSystem<engine::RenderSystem>();
    render.Settings().ambientLight = {0.7f, 0.7f, 0.7f, 1.f};
    render.Settings().fog = true;
    render.Settings().fogEnd = 250.f;
    render.Quality().shadowDistance = 77.f;

    RenderFrame frame = engine::BuildRenderFrame(World());
    ASSERT_TRUE(frame.camera.present);
    EXPECT_EQ(frame.camera.clear, engine::CameraClear::SolidColor);
    EXPECT_EQ(frame.camera.background, engine::Color(0.1f, 0.2f, 0.3f, 1.f));
    EXPECT_EQ(frame.camera.view, camera->ViewMatrix());
    ASSERT_NE(frame.MainLight(), nullptr);
    EXPECT_FLOAT_EQ(frame.MainLight()->intensity, 1.3f);
    // The light shines along its object's forward axis; the length of the difference allows for
    // rounding in any component.
    EXPECT_NEAR(glm::length(frame.MainLight()->direction - sun.GetTransform().Forward()), 0.f,
                1e-6f);
    EXPECT_EQ(frame.settings.ambientLight, engine::Color(0.7f, 0.7f, 0.7f, 1.f));
    EXPECT_TRUE(frame.settings.fog);
    EXPECT_FLOAT_EQ(frame.settings.fogEnd, 250.f);
    EXPECT_FLOAT_EQ(frame.quality.shadowDistance, 77.f);

    light.SetEnabled(false);
    // With its one light disabled the frame has no main light, so callers must expect null here.
    EXPECT_EQ(engine::BuildRenderFrame(World()).MainLight(), nullptr);
}

// Covers a canvas at scale 2 with a half transparent group on the panel. Sizes in the frame are
// scaled and alphas are multiplied by the group's, also for the button and label nested inside it.
TEST_F(RenderFrames, TheUiListIsInDrawOrderWithStateAndGroupColours) {
    canvas->GetComponent<engine::UiCanvas>()->SetScaleFactor(2.f);
    Object& panel = Element(*canvas, {0.f, 0.f}, {300.f, 200.f}, "Panel");
    panel.AddComponent<engine::UiImage>().SetColor({0.f, 0.f, 0.f, 0.8f});
    panel.AddComponent<engine::UiCanvasGroup>().SetAlpha(0.5f);
    engine::UiButton& button = Button(panel, {10.f, 10.f}, {100.f, 40.f}, "Start");
    button.SetInteractable(false);
    Object& label = Element(button.GetObject(), {0.f, 0.f}, {100.f, 40.f}, "Label");
    auto& text = label.AddComponent<engine::UiText>();
    text.SetText("Start");
    text.SetFontSize(20.f);
    auto& outline = label.AddComponent<engine::UiOutline>();
    outline.SetColor({0.f, 0.f, 0.f, 1.f});
    Object& health = Element(*canvas, {400.f, 10.f}, {100.f, 10.f}, "Health");
    health.AddComponent<engine::UiSlider>().SetValue(0.25f);
    Object& hidden = Element(*canvas, {0.f, 0.f}, {10.f, 10.f}, "Hidden");
    hidden.AddComponent<engine::UiImage>();
    hidden.SetActive(false);
    Step();

    RenderFrame frame = engine::BuildRenderFrame(World());
    std::vector<std::string> order;
    for (const UiDraw& d : frame.ui) {
        order.push_back(d.object->Name());
    }
    // There is one name per draw, with parents before their children and then the next sibling.
    // The outline adds no draw of its own, the slider gives a single one, and the inactive element
    // gives none.
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Start", "Label", "Health"}));

    const UiDraw* panelDraw = UiDrawOf(frame, panel, UiDrawKind::Image);
    ASSERT_NE(panelDraw, nullptr);
    // The image's alpha 0.8 times the group's 0.5.
    EXPECT_FLOAT_EQ(panelDraw->color.a, 0.4f);
    EXPECT_FLOAT_EQ(panelDraw->rect.width, 600.f) << "laid out at the canvas's scale";

    const UiDraw* buttonDraw = UiDrawOf(frame, button.GetObject(), UiDrawKind::Image);
    ASSERT_NE(buttonDraw, nullptr);
    engine::Color disabled = button.Colors().disabled;
    EXPECT_FLOAT_EQ(buttonDraw->color.r, disabled.r);
    // The disabled tint replaces the normal one, and the group's alpha is applied on top of it.
    EXPECT_FLOAT_EQ(buttonDraw->color.a, disabled.a * 0.5f);

    const UiDraw* labelDraw = UiDrawOf(frame, label, UiDrawKind::Text);
    ASSERT_NE(labelDraw, nullptr);
    ASSERT_EQ(labelDraw->runs.size(), 1u);
    EXPECT_EQ(labelDraw->runs[0].text, "Start");
    // Font size 20 at canvas scale 2.
    EXPECT_FLOAT_EQ(labelDraw->runs[0].size, 40.f);
    EXPECT_FLOAT_EQ(labelDraw->runs[0].color.a, 0.5f);
    EXPECT_TRUE(labelDraw->outlined);
    EXPECT_EQ(labelDraw->outlineDistance, glm::vec2(2.f, 2.f));

    const UiDraw* fill = UiDrawOf(frame, health, UiDrawKind::SliderFill);
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fill, 0.25f);

    // Enabling the button shows its normal tint; pressing it the pressed one.
    button.SetInteractable(true);
    h.Press({50.f, 50.f});
    Step();
    frame = engine::BuildRenderFrame(World());
    // The old pointer led into the frame that was just replaced, so the draw is looked up again.
    buttonDraw = UiDrawOf(frame, button.GetObject(), UiDrawKind::Image);
    ASSERT_NE(buttonDraw, nullptr);
    EXPECT_FLOAT_EQ(buttonDraw->color.r, button.Colors().pressed.r);
    h.Release({50.f, 50.f});
    Step();
    frame = engine::BuildRenderFrame(World());
    EXPECT_FLOAT_EQ(UiDrawOf(frame, button.GetObject(), UiDrawKind::Image)->color.r, 1.f);
}

// Levels out of range are clamped rather than refused: 99 becomes the last level and -4 becomes 0.
// The antialiasing and cascade values show that the preset is loaded, not just the number.
TEST(QualityLevels, PresetsLoadAndLevelsClamp) {
    engine::QualitySettings q;
    q.SetQualityLevel(0);
    EXPECT_EQ(q.qualityLevel, 0);
    EXPECT_EQ(q.antiAliasing, 0);
    EXPECT_EQ(q.shadowCascades, 1);
    q.SetQualityLevel(99);
    EXPECT_EQ(q.qualityLevel, engine::QualitySettings::LevelCount() - 1);
    EXPECT_EQ(q.shadowCascades, 4);
    q.SetQualityLevel(-4);
    EXPECT_EQ(q.qualityLevel, 0);
}

}  // namespace

namespace {

// Frames shown between two fixed steps draw moving things, and the view, part of the way from
// where they stood before the step to where they stand now; what did not move, or is new since
// the capture, stays where it is.
TEST_F(RenderFrames, FramesBetweenStepsDrawPartOfTheLastMove) {
    auto& render = World().GetSystem<engine::RenderSystem>();
    MeshRenderer& moving = Mesh("Moving", {0.f, 0.f, 10.f});
    Mesh("Still", {1.f, 0.f, 10.f});
    // The capture must come after the first two meshes exist and before anything moves. It records
    // "Moving" and the camera at x = 0; "New" is made later and so has no earlier place to start
    // from.
    render.CapturePrevious();
    moving.GetTransform().SetPosition({4.f, 0.f, 10.f});
    camera->GetTransform().SetPosition({2.f, 0.f, -10.f});
    Mesh("New", {-1.f, 0.f, 10.f});

    const auto drawnX = [](const RenderFrame& f, const char* name) {
        for (const auto& m : f.meshes) {
            if (m.object->Name() == name) {
                // The fourth column of the matrix holds the translation.
                return m.world[3].x;
            }
        }
        // Matches none of the expected positions, so a mesh missing from the frame fails the
        // comparison.
        return -999.f;
    };
    struct Case {
        float alpha;
        float moving, camera;
    };
    // At 0.25 the mesh, moved from 0 to 4, is drawn at 1 and the camera, moved from 0 to 2, at
    // 0.5. An alpha of 1 gives the present places and 0 the captured ones.
    for (const Case c : {Case{0.25f, 1.f, 0.5f}, Case{1.f, 4.f, 2.f}, Case{0.f, 0.f, 0.f}}) {
        render.SetInterpolation(c.alpha);
        const RenderFrame f = engine::BuildRenderFrame(World());
        EXPECT_FLOAT_EQ(drawnX(f, "Moving"), c.moving) << c.alpha;
        EXPECT_FLOAT_EQ(drawnX(f, "Still"), 1.f) << c.alpha;
        EXPECT_FLOAT_EQ(drawnX(f, "New"), -1.f) << c.alpha;
        EXPECT_FLOAT_EQ(f.camera.position.x, c.camera) << c.alpha;
        // The view moves with the camera: the world origin lies at minus the camera's x.
        EXPECT_NEAR((f.camera.view * glm::vec4(0.f, 0.f, 0.f, 1.f)).x, -c.camera, 1e-5f);
    }
}

}  // namespace
