/*
 * Builds a demo battle out of engine parts and registers it as a scene. Build sets the lighting,
 * camera and ground, places two sides of figures, then adds dust and the UI. After that the
 * components do the work: each figure's DemoMarcher moves it a step per update and picks its pose,
 * DemoQuit watches for Escape, and DemoCounter is called by the button. Clips and poses meet by
 * name, so AddClips runs before any figure is made.
 */
#include "content/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;

// These names link the clips that AddClips registers to the poses that Figure and DemoMarcher ask
// for, so both sides must use the same constants.
constexpr const char* kRunClip = "Demo/Run";
constexpr const char* kSwingClip = "Demo/Swing";
constexpr const char* kIdleClip = "Demo/Idle";

const Color kPlayerBlue = ColorFromHex(0x2f6fd6);
const Color kEnemyRed = ColorFromHex(0xd63a2f);

// Runs at the other side's line and swings once it gets there; Escape leaves the demo.
class DemoMarcher : public engine::Component {
public:
    float targetX = 0.f;
    float speed = 3.f;

    void OnUpdate() override {
        auto* figure = GetObject().GetComponent<engine::StickFigureRenderer>();
        engine::Transform& t = GetTransform();
        const float dt = GetWorld().DeltaTime();
        _time += dt;
        glm::vec3 p = t.Position();
        // The gap is signed: copysign turns the step towards the target, and min keeps it from
        // overshooting. With a gap of -0.5, speed 3 and a frame of 0.1 s, the step is -0.3; the
        // next is -0.2 and lands on the target. Only x changes, so a figure keeps its lane and
        // height.
        const float gap = targetX - p.x;
        if (std::abs(gap) > 0.05f) {
            p.x += std::copysign(std::min(std::abs(gap), speed * dt), gap);
            t.SetPosition(p);
            if (figure) {
                figure->SetPose(kRunClip, _time);
            }
        } else if (figure) {
            // The time is not reset on arrival, so the swing is entered at whatever point the
            // walking time has reached. Figures updated since the same frame therefore share one
            // time, however far apart they arrive.
            figure->SetPose(kSwingClip, _time);
        }
    }

private:
    float _time = 0.f;
};

// Sits on an object of its own, so leaving the demo does not depend on any figure.
class DemoQuit : public engine::Component {
public:
    void OnUpdate() override {
        if (GetWorld().GetInput().KeyPressedThisFrame(engine::Key::Escape)) {
            GetWorld().Quit();
        }
    }
};

// Counts the button's clicks on its label, so a scripted click shows in a screenshot.
class DemoCounter : public engine::Component {
public:
    // Set by BuildUi. When there is no label to reach, clicks are still counted, just not shown.
    engine::Ref<engine::UiText> label;
    void OnButtonCount() {
        ++_count;
        if (auto* text = label.Get()) {
            text->SetText("Clicked " + std::to_string(_count));
        }
    }
    static void DescribeMethods(engine::MethodTable<DemoCounter> m) {
        // BindClick names the handler by this string, so it must match the one BuildUi passes.
        m.Add("OnButtonCount", &DemoCounter::OnButtonCount);
    }

private:
    int _count = 0;
};

void AddClips() {
    engine::ClipLibrary::Add(engine::AnimationClip(kRunClip, 0.7f, true, engine::PoseKind::Run));
    engine::ClipLibrary::Add(
        engine::AnimationClip(kSwingClip, 0.9f, true, engine::PoseKind::AttackSwing));
    engine::ClipLibrary::Add(engine::AnimationClip(kIdleClip, 2.f, true, engine::PoseKind::Idle));
}

engine::Object& MeshObject(engine::World& world, const char* name, engine::MeshKind kind,
                           glm::vec3 position, glm::vec3 size, Color color) {
    engine::Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(engine::MakeMaterial(color, name));
    return o;
}

engine::SpriteRef HealthBarSprite() {
    // Five segments on a dark back, the last one spent.
    std::vector<engine::SpritePart> parts = {
        {engine::SpriteShape::Rectangle, {0, 0, 1, 1}, ColorFromHex(0x202020), 0.f, 0.f}};
    // Positions are fractions of the sprite: segments 0.18 wide placed every 0.196 leave gaps of
    // 0.016, and the last runs from 0.804 to 0.984, just inside the back's edge.
    for (int i = 0; i < 5; ++i) {
        parts.push_back({engine::SpriteShape::Rectangle,
                         {0.02f + 0.196f * static_cast<float>(i), 0.15f, 0.18f, 0.7f},
                         i < 4 ? ColorFromHex(0x4cd137) : ColorFromHex(0x555555),
                         0.f,
                         0.f});
    }
    // A function-local static: the sprite is made on the first call, and later calls return that
    // same one.
    static engine::SpriteRef sprite = engine::MakeSprite("Demo/HealthBar", {100, 14}, parts);
    return sprite;
}

// The object's name follows from the colour: kPlayerBlue gives a player unit, any other colour an
// enemy one. The target decides both the facing and the walk, and the idle pose holds until the
// marcher's first update.
engine::Object& Figure(engine::World& world, const char* shape, Color color, glm::vec3 at,
                       float targetX, float scale = 1.f) {
    engine::Object& o = world.CreateObject(color == kPlayerBlue ? "Player unit" : "Enemy unit");
    o.GetTransform().SetPosition(at);
    // Facing the other side: +x for the player, -x for the opponent.
    o.GetTransform().SetEulerAngles({0.f, targetX > at.x ? 90.f : -90.f, 0.f});
    auto& figure = o.AddComponent<engine::StickFigureRenderer>();
    figure.SetShape(shape);
    figure.SetBodyColor(color);
    figure.SetScale(scale);
    figure.SetPose(kIdleClip, 0.f);
    auto& marcher = o.AddComponent<DemoMarcher>();
    marcher.targetX = targetX;
    return o;
}

// One white shape serves the panel, the button and the controls box, and each sets a colour of its
// own on its image.
engine::SpriteRef PanelSprite() {
    static engine::SpriteRef sprite = engine::MakeSprite(
        "Demo/Panel", {256, 128},
        {{engine::SpriteShape::RoundedRectangle, {0, 0, 1, 1}, engine::colors::kWhite, 0.f, 0.1f}});
    return sprite;
}

engine::SpriteRef StarSprite() {
    static engine::SpriteRef sprite = engine::MakeSprite(
        "Demo/Star", {64, 64},
        {{engine::SpriteShape::Circle, {0, 0, 1, 1}, ColorFromHex(0x3a2a10), 0.f, 0.2f},
         {engine::SpriteShape::Star, {0.1f, 0.1f, 0.8f, 0.8f}, ColorFromHex(0xffd23f), 0.f, 0.2f}});
    return sprite;
}

// Each object is created under its parent's transform, so parents come first. In Place the first
// pair picks a point of the parent, with {0, 0} the lower left and {0.5, 1} the top centre; the
// second is an offset from it, with y upwards, and the third is the size.
void BuildUi(engine::World& world) {
    engine::Object& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::UiCanvas>();
    canvas.SetReferenceResolution({1280, 720});
    canvas.SetMatchWidthOrHeight(0.5f);
    engine::EnsureUiRect(canvasObject);

    engine::Object& panel = world.CreateObject("Panel", &canvasObject.GetTransform());
    engine::EnsureUiRect(panel).Place({0.5f, 1.f}, {0.f, -90.f}, {520.f, 150.f});
    auto& panelImage = panel.AddComponent<engine::UiImage>();
    panelImage.SetSprite(PanelSprite());
    panelImage.SetColor({0.08f, 0.1f, 0.16f, 0.8f});

    engine::Object& title = world.CreateObject("Title", &panel.GetTransform());
    engine::EnsureUiRect(title).Place({0.5f, 1.f}, {0.f, -18.f}, {500.f, 50.f});
    auto& titleText = title.AddComponent<engine::UiText>();
    titleText.SetFontSize(34.f);
    titleText.SetBold(true);
    titleText.SetRichText(true);
    titleText.SetText("<color=#7fb2ff>Blue</color> against <color=#ff7f70>Red</color>");

    engine::Object& button = world.CreateObject("Button", &panel.GetTransform());
    engine::EnsureUiRect(button).Place({0.5f, 0.f}, {0.f, 18.f}, {220.f, 56.f});
    auto& buttonImage = button.AddComponent<engine::UiImage>();
    buttonImage.SetSprite(PanelSprite());
    buttonImage.SetColor(ColorFromHex(0x3cb043));
    button.AddComponent<engine::UiOutline>().SetDistance({2.f, 2.f});
    auto& clicker = button.AddComponent<engine::UiButton>();

    engine::Object& label = world.CreateObject("Label", &button.GetTransform());
    engine::EnsureUiRect(label).Stretch();
    auto& labelText = label.AddComponent<engine::UiText>();
    labelText.SetFontSize(26.f);
    labelText.SetText("Clicked 0");

    // The counter lives on the canvas object, not on the button, and is joined to both ends here:
    // it gets the label to write to, and the button gets its method by name. The label's first
    // text, "Clicked 0", matches the counter's starting value.
    auto& counter = canvasObject.AddComponent<DemoCounter>();
    counter.label = &labelText;
    clicker.BindClick(counter, "OnButtonCount");

    // The other controls, lower left: a slider, a toggle and a dropdown.
    engine::Object& controls = world.CreateObject("Controls", &canvasObject.GetTransform());
    engine::EnsureUiRect(controls).Place({0.f, 0.f}, {20.f, 20.f}, {300.f, 150.f});
    auto& controlsImage = controls.AddComponent<engine::UiImage>();
    controlsImage.SetSprite(PanelSprite());
    controlsImage.SetColor({0.08f, 0.1f, 0.16f, 0.7f});

    engine::Object& slider = world.CreateObject("Slider", &controls.GetTransform());
    engine::EnsureUiRect(slider).Place({0.5f, 1.f}, {0.f, -22.f}, {260.f, 24.f});
    slider.AddComponent<engine::UiImage>().SetColor({0.f, 0.f, 0.f, 0.45f});
    engine::Object& fill = world.CreateObject("Fill", &slider.GetTransform());
    auto& fillRect = engine::EnsureUiRect(fill);
    fillRect.Stretch();  // the slider moves its right anchor; the offsets stay 0
    fill.AddComponent<engine::UiImage>().SetColor(ColorFromHex(0xffb000));
    auto& sliderControl = slider.AddComponent<engine::UiSlider>();
    sliderControl.SetTargetGraphic(nullptr);
    sliderControl.SetFillRect(&fillRect);
    sliderControl.SetValue(0.7f);

    engine::Object& toggle = world.CreateObject("Toggle", &controls.GetTransform());
    engine::EnsureUiRect(toggle).Place({0.f, 0.5f}, {20.f, 0.f}, {36.f, 36.f});
    toggle.AddComponent<engine::UiImage>().SetColor(engine::colors::kWhite);
    engine::Object& check = world.CreateObject("Checkmark", &toggle.GetTransform());
    engine::EnsureUiRect(check).Stretch({4.f, 4.f}, {4.f, 4.f});
    auto& checkImage = check.AddComponent<engine::UiImage>();
    checkImage.SetSprite(engine::MakeSprite(
        "Demo/Check", {32, 32},
        {{engine::SpriteShape::Check, {0, 0, 1, 1}, ColorFromHex(0x2e7d32), 0.f, 0.12f}}));
    auto& toggleControl = toggle.AddComponent<engine::UiToggle>();
    toggleControl.SetCheckmark(&checkImage);
    toggleControl.SetIsOn(true);

    engine::Object& dropdown = world.CreateObject("Dropdown", &controls.GetTransform());
    engine::EnsureUiRect(dropdown).Place({1.f, 0.5f}, {-20.f, 0.f}, {180.f, 36.f});
    dropdown.AddComponent<engine::UiImage>().SetColor(engine::colors::kWhite);
    engine::Object& caption = world.CreateObject("Caption", &dropdown.GetTransform());
    engine::EnsureUiRect(caption).Stretch({10.f, 0.f}, {10.f, 0.f});
    auto& captionText = caption.AddComponent<engine::UiText>();
    captionText.SetColor(engine::colors::kBlack);
    captionText.SetFontSize(20.f);
    captionText.SetAlignment(engine::TextAlignment::MiddleLeft);
    auto& dropdownControl = dropdown.AddComponent<engine::UiDropdown>();
    dropdownControl.SetCaptionText(&captionText);
    dropdownControl.SetOptions({"Low", "Medium", "High"});
    dropdownControl.SetValue(2);

    engine::Object& note = world.CreateObject("Note", &controls.GetTransform());
    engine::EnsureUiRect(note).Place({0.5f, 0.f}, {0.f, 8.f}, {280.f, 30.f});
    auto& noteText = note.AddComponent<engine::UiText>();
    noteText.SetFontSize(16.f);
    noteText.SetRichText(true);
    // The Esc hint describes what DemoQuit does, so the two have to change together.
    noteText.SetText("<i>Esc</i> quits, <b>F3</b> shows frame times");

    engine::Object& star = world.CreateObject("Star", &canvasObject.GetTransform());
    engine::EnsureUiRect(star).Place({0.f, 1.f}, {60.f, -60.f}, {80.f, 80.f});
    star.AddComponent<engine::UiImage>().SetSprite(StarSprite());
}

void Build(engine::World& world) {
    AddClips();
    auto& render = world.GetSystem<engine::RenderSystem>();
    engine::RenderSettings& settings = render.Settings();
    settings.ambientLight = {0.45f, 0.47f, 0.5f, 1.f};
    settings.fog = true;
    settings.fogColor = {0.75f, 0.85f, 0.95f, 1.f};
    // The ground reaches 200 units to either side of x = 0, well past the end of the fog at 140,
    // so its far ends fade into the fog colour instead of showing as a cut.
    settings.fogStart = 30.f;
    settings.fogEnd = 140.f;

    engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    // Stands in front of the nearest lane and looks along +z, tipped 14 degrees down; the lanes
    // lie at z 5 to 13.8.
    cameraObject.GetTransform().SetPosition({0.f, 4.5f, -6.f});
    cameraObject.GetTransform().SetEulerAngles({14.f, 0.f, 0.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClipPlanes(0.3f, 400.f);

    engine::Object& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetIntensity(0.9f);
    light.SetColor({1.f, 0.96f, 0.88f, 1.f});

    world.CreateObject("Quit").AddComponent<DemoQuit>();

    // The strip: grass the length of the field, a road band across it, a few trees and crates.
    MeshObject(world, "Ground", engine::MeshKind::Box, {0.f, -0.5f, 12.f}, {400.f, 1.f, 60.f},
               ColorFromHex(0x6aa84f));
    // As thick as the ground but 0.01 higher, so the two top faces do not share a plane, which
    // would make them flicker.
    MeshObject(world, "Road", engine::MeshKind::Box, {0.f, -0.49f, 12.5f}, {400.f, 1.f, 21.5f},
               ColorFromHex(0xb8a77a));
    // Eight trees, 10 apart from x = -35 to 35. Their z of 28 lies beyond the road's far edge at
    // 12.5 + 10.75 = 23.25.
    for (int i = 0; i < 8; ++i) {
        const float x = -35.f + 10.f * static_cast<float>(i);
        MeshObject(world, "Trunk", engine::MeshKind::Cylinder, {x, 1.f, 28.f}, {0.5f, 2.f, 0.5f},
                   ColorFromHex(0x6b4a2b));
        MeshObject(world, "Crown", engine::MeshKind::Cone, {x, 3.5f, 28.f}, {2.6f, 3.5f, 2.6f},
                   ColorFromHex(0x2e6b2e));
    }
    MeshObject(world, "Crate", engine::MeshKind::Box, {-9.f, 0.5f, 2.5f}, {1.f, 1.f, 1.f},
               ColorFromHex(0x9c6b30));
    MeshObject(world, "Rock", engine::MeshKind::Sphere, {8.f, 0.3f, 3.f}, {1.4f, 0.8f, 1.2f},
               ColorFromHex(0x8a8a8a));

    // Two small armies in five lanes.
    for (int lane = 0; lane < 5; ++lane) {
        // Each further lane starts 0.7 farther back, so the lines arrive one after another: at
        // speed 3, lane 0 covers 10.3 units in about 3.4 s and lane 4 covers 13.1 in about 4.4 s.
        // The sides stop at -0.7 and 0.7, 1.4 apart.
        const float z = 5.f + 2.2f * static_cast<float>(lane);
        Figure(world, "StickFigure", kPlayerBlue, {-11.f - lane * 0.7f, 0.f, z}, -0.7f);
        Figure(world, "StickFigure", kEnemyRed, {11.f + lane * 0.7f, 0.f, z}, 0.7f);
    }
    engine::Object& giant = Figure(world, "Giant", kEnemyRed, {15.f, 0.f, 9.f}, 2.f, 1.6f);
    // A health bar over the giant: a world sprite, turned back to face the camera.
    engine::Object& bar = world.CreateObject("Health bar", &giant.GetTransform());
    // As a child of the giant, the bar moves along with it. DemoMarcher changes position but not
    // rotation, so setting the bar's angles once is enough.
    bar.GetTransform().SetLocalPosition({0.f, 3.6f, 0.f});
    bar.GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
    bar.AddComponent<engine::SpriteRenderer>().SetSprite(HealthBarSprite());

    // Dust where the lines meet.
    engine::Object& dust = world.CreateObject("Dust");
    dust.GetTransform().SetPosition({0.f, 0.2f, 9.f});
    // A turn of -90 about x points the forward axis straight up, just as the camera's +14 tips it
    // down.
    dust.GetTransform().SetEulerAngles({-90.f, 0.f, 0.f});
    auto& effect = dust.AddComponent<engine::ParticleEffect>();
    engine::ParticleSettings puff;
    // At 40 particles a second, each living 0.6 to 1.2 s, roughly 24 to 48 are in the air at a
    // time.
    puff.rate = 40.f;
    puff.lifetimeMin = 0.6f;
    puff.lifetimeMax = 1.2f;
    puff.speedMin = 1.f;
    puff.speedMax = 3.f;
    puff.sizeMin = 0.2f;
    puff.sizeMax = 0.5f;
    puff.endSize = 2.f;
    puff.coneAngle = 60.f;
    puff.radius = 3.f;
    puff.colorA = {0.85f, 0.75f, 0.55f, 0.8f};
    puff.colorB = {0.7f, 0.6f, 0.45f, 0.6f};
    puff.gravity = {0.f, -1.f, 0.f};
    effect.SetSettings(puff);
    Figure(world, "Spider", kEnemyRed, {13.f, 0.f, 3.f}, 1.5f);
    Figure(world, "Zombie", kPlayerBlue, {-14.f, 0.f, 13.f}, -1.5f);
    // Starts 2.5 above the ground and stays at that height, since the marcher leaves y alone.
    Figure(world, "Wasp", kPlayerBlue, {-12.f, 2.5f, 7.f}, -2.f);

    BuildUi(world);
}

}  // namespace

// Hands Build over as a callback and creates no objects itself. It has to run before the scene is
// asked for by the name kDemoScene.
void RegisterDemoScene() {
    engine::RegisterScene(kDemoScene, Build);
}

}  // namespace content
