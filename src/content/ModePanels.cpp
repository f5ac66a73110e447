/*
 * Builds the on-field rigs and the screen controls of the three aimed modes: rocket, airstrike and
 * sniper. BuildModeRigs is the entry point: for each mode it makes a rig object with its
 * controller, gives it an aiming component, and fills the mode's panel in the GameUI with a hint,
 * a magazine, buttons and a reload bar. The small helpers above it make the shared sprites, the
 * widgets and the ground markers. Panels draw their children in order of creation, so the order of
 * the building calls decides what covers what. The finished rigs are switched off, handed to the
 * GameController and also returned as references.
 */
#include "content/ModePanels.h"

#include <string>

#include "battle/GameController.h"
#include "battle/GameUI.h"
#include "content/GameSceneUi.h"
#include "content/ModeTemplates.h"
#include "content/UiAnchors.h"
#include "content/UiMakers.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "modes/AirstrikeModeController.h"
#include "modes/FieldAim.h"
#include "modes/RocketModeController.h"
#include "modes/SniperModeController.h"
#include "modes/SniperScope.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::Object;
using engine::SpriteShape;
using engine::TextAlignment;
using glm::vec2;

constexpr vec2 kFireButtonSize{180.f, 180.f};
constexpr vec2 kIconSize{30.f, 72.f};
constexpr float kIconGap = 10.f;
constexpr vec2 kSliderSize{440.f, 30.f};
// The scope's reticle, as tall as most of the screen.
constexpr float kScopeSize = 620.f;

// kReload colours both the reload button and the fill of the reload bar, and kShade backs the
// magazine, the hint and the scope's surroundings, so a change here shows in several places.
const Color kFire = ColorFromHex(0xc0392b);
const Color kReload = ColorFromHex(0xe6a817);
const Color kText = engine::colors::kWhite;
const Color kShade = ColorFromHex(0x000000, 0.55f);

// Draws one white shape over the whole 64 by 64 sprite. White lets each image choose its own
// colour when it uses the sprite.
engine::SpriteRef Shape(const char* name, SpriteShape shape, float thickness = 0.2f) {
    return engine::MakeSprite(name, {64, 64},
                              {{shape, {0, 0, 1, 1}, engine::colors::kWhite, 0.f, thickness}});
}

// The static is made on the first call and then shared, so each image with this shape uses the
// same sprite.
const engine::SpriteRef& CircleSprite() {
    static const engine::SpriteRef s = Shape("Modes/Circle", SpriteShape::Circle);
    return s;
}
// Unlike the sprites around it, a ring is made anew on each call, because its thickness varies.
// Callers give each thickness a name of its own.
engine::SpriteRef RingSprite(float thickness, const char* name) {
    return Shape(name, SpriteShape::Ring, thickness);
}
const engine::SpriteRef& PlainSprite() {
    static const engine::SpriteRef s = Shape("Modes/Plain", SpriteShape::Rectangle);
    return s;
}
const engine::SpriteRef& RoundedSprite() {
    static const engine::SpriteRef s = Shape("Modes/Rounded", SpriteShape::RoundedRectangle, 0.25f);
    return s;
}
// A round with its pointed tip up: rockets, shells and cartridges in the magazine.
const engine::SpriteRef& RoundSprite() {
    // The body fills the height from 0 to 0.72 and the tip starts at 0.7, so the two overlap by
    // 0.02 and no gap shows between them.
    static const engine::SpriteRef s =
        engine::MakeSprite("Modes/Round", {32, 72},
                           {{SpriteShape::RoundedRectangle,
                             {0.1f, 0.f, 0.8f, 0.72f},
                             engine::colors::kWhite,
                             0.f,
                             0.2f},
                            {SpriteShape::Triangle, {0.1f, 0.7f, 0.8f, 0.3f}}});
    return s;
}

// The modes' pictures are shown through: only buttons take taps.
const UiMaker& Ui() {
    static const UiMaker maker({RoundedSprite(), PlainSprite(), kText, 28.f, false});
    return maker;
}

// Places a button in the bottom right corner. The fire and reload buttons both come from here and
// so lie on the same spot; only one of them should be active at a time.
engine::UiButton& RoundButton(Object& parent, const char* name, const std::string& caption,
                              const Color& color) {
    Object& o = Ui().Placed(parent, name, kBottomRight, {-40.f, 40.f}, kFireButtonSize);
    // The last argument makes this image take taps, against the maker's default; without it the
    // button would have nothing to press.
    Ui().Image(o, CircleSprite(), color, true);
    auto& button = o.AddComponent<engine::UiButton>();
    Ui().Label(o, "Label", caption, 34.f, kCenter, {0.f, 0.f}, kFireButtonSize,
               TextAlignment::MiddleCenter, true);
    return button;
}

engine::UiSlider& ProgressBar(Object& parent) {
    Object& o = Ui().Placed(parent, "Reload Slider", kBottomCenter, {0.f, 60.f}, kSliderSize);
    Ui().Image(o, RoundedSprite(), ColorFromHex(0x0b121a, 0.9f));
    auto& slider = o.AddComponent<engine::UiSlider>();
    Object& fill = Ui().Placed(o, "Fill", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
    // The fill is stretched over the bar with a margin of 5 on each side, which leaves the dark
    // background visible as a frame.
    fill.GetComponent<engine::UiRect>()->Stretch({5.f, 5.f}, {5.f, 5.f});
    Ui().Image(fill, RoundedSprite(), kReload);
    slider.SetRange(0.f, 1.f);
    slider.SetFillRect(fill.GetComponent<engine::UiRect>());
    // Starts the bar empty without calling listeners.
    slider.SetValueWithoutNotify(0.f);
    // A progress bar, not a control.
    slider.SetInteractable(false);
    engine::UiColorBlock plain;
    // A slider that can't be used is tinted with its disabled colour. White keeps the bar's own
    // colours instead of dimming them.
    plain.disabled = engine::colors::kWhite;
    slider.SetColors(plain);
    Ui().Label(o, "Caption", "Reloading...", 22.f, kTopCenter, {0.f, 30.f}, {kSliderSize.x, 30.f},
               TextAlignment::MiddleCenter, true);
    return slider;
}

// Builds the magazine, the fire and reload buttons and the progress bar into the panel, and hands
// them to the rig's controller.
ModeRigControls BuildControls(Object& panel, game::AimedModeController& rig, int rounds,
                              const Color& roundColor) {
    ModeRigControls c;
    // The width is one gap plus an icon and a gap for each round: 4 rounds give 4 * 40 + 10 = 170.
    // The icons then start at 10, 50, 90 and 130, and the last ends at 160, one gap before the
    // edge.
    Object& magazine =
        Ui().Placed(panel, "Magazine", kBottomLeft, {24.f, 24.f},
                    {rounds * (kIconSize.x + kIconGap) + kIconGap, kIconSize.y + 20.f});
    Ui().Image(magazine, RoundedSprite(), kShade);
    for (int i = 0; i < rounds; ++i) {
        Object& icon = Ui().Placed(
            magazine, "Round", kBottomLeft,
            {kIconGap + static_cast<float>(i) * (kIconSize.x + kIconGap), 10.f}, kIconSize);
        Ui().Image(icon, RoundSprite(), roundColor);
        // Icons are appended from left to right to the rig's list and to the returned one, so an
        // index means the same round in both. Calling this twice for one rig would double its
        // list.
        rig._bulletIcons.push_back(icon);
        c.icons.push_back(icon);
    }
    engine::UiButton& fire = RoundButton(panel, "Shoot Button", "FIRE", kFire);
    // The handlers are bound through the base class, so this one function serves all three modes.
    fire.BindClick(rig, &game::AimedModeController::OnButtonShoot);
    engine::UiButton& reload = RoundButton(panel, "Reload Button", "RELOAD", kReload);
    reload.BindClick(rig, &game::AimedModeController::OnButtonReload);
    // Reload starts hidden because it covers the fire button's place; the bar below starts hidden
    // too. The controller gets all three objects to switch them later.
    reload.GetObject().SetActive(false);
    engine::UiSlider& slider = ProgressBar(panel);
    slider.GetObject().SetActive(false);
    rig._buttonShoot = &fire.GetObject();
    rig._buttonReload = &reload.GetObject();
    rig._reloadSlider = &slider;
    c.shoot = &fire;
    c.reload = &reload;
    c.slider = &slider;
    return c;
}

// Later siblings draw on top: the panel's own title and back button go back above what was added.
void RaiseToTop(Object& panel, const char* name) {
    if (engine::Transform* t = panel.GetTransform().Find(name)) {
        // Detaching and attaching again makes the child the last sibling. Passing false keeps its
        // placement relative to the parent. A name that isn't found changes nothing, and with
        // several calls the last one ends on top.
        t->SetParent(nullptr, false);
        t->SetParent(&panel.GetTransform(), false);
    }
}

void BuildScope(Object& panel) {
    Object& scope = Ui().Placed(panel, "Scope", kCenter, {0.f, 0.f}, {kScopeSize, kScopeSize});
    Ui().Image(scope, RingSprite(0.02f, "Modes/ScopeRing"), ColorFromHex(0x000000, 0.9f));
    // The shade is 1500 wide, so its outer radius is 750. A thickness of 0.6 puts its inner edge
    // at 0.4 * 750 = 300, just under the reticle's radius of 310, so no bright gap is left between
    // them. Changing kScopeSize alone shifts this match.
    Object& shade = Ui().Placed(scope, "Scope Shade", kCenter, {0.f, 0.f},
                                {kScopeSize + 880.f, kScopeSize + 880.f});
    // From just inside the reticle out past the screen's corners.
    Ui().Image(shade, RingSprite(0.6f, "Modes/ScopeShade"), kShade);
    const Color line = ColorFromHex(0x000000, 0.85f);
    // The crosshair and centre come after the shade so that they draw over it. Each line is 600
    // long and stops 10 short of the reticle's edge at both ends.
    Ui().Image(Ui().Placed(scope, "Crosshair H", kCenter, {0.f, 0.f}, {kScopeSize - 20.f, 3.f}),
               PlainSprite(), line);
    Ui().Image(Ui().Placed(scope, "Crosshair V", kCenter, {0.f, 0.f}, {3.f, kScopeSize - 20.f}),
               PlainSprite(), line);
    Ui().Image(Ui().Placed(scope, "Centre", kCenter, {0.f, 0.f}, {26.f, 26.f}),
               RingSprite(0.25f, "Modes/ScopeCentre"), ColorFromHex(0xff3030, 0.95f));
}

Object& MarkerPiece(Object& parent, const char* name, engine::MeshKind kind, const glm::vec3& at,
                    const glm::vec3& size, const engine::MaterialRef& material) {
    Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    // The layer is set on each piece as well as on the marker's root, so that ray casts which
    // leave this layer out pass through the whole marker.
    o.SetLayer(engine::Physics::kIgnoreRaycastLayer);
    o.GetTransform().SetLocalPosition(at);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(material);
    mesh.SetCastShadows(false);
    return o;
}

engine::MaterialRef MarkerMaterial(const Color& color, const char* name) {
    auto m = engine::MakeMaterial(color, name);
    // The marker glows with 60 percent of its own colour, so it stays readable in shadow. A full
    // red of 1.0, for example, emits 0.6.
    m->emission = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.f};
    return m;
}

// The rocket's landing point: a disc the size of its blast with a bright centre.
Object& RocketMarker(Object& rig) {
    Object& marker = rig.GetWorld().CreateObject("Rocket Target", &rig.GetTransform());
    marker.SetLayer(engine::Physics::kIgnoreRaycastLayer);
    // The size is a full width, hence twice the splash radius. Taking the size from the constant
    // keeps the disc in step with the blast.
    MarkerPiece(marker, "Reach", engine::MeshKind::Cylinder, {0.f, 0.06f, 0.f},
                {2.f * kRocketSplashRadius, 0.04f, 2.f * kRocketSplashRadius},
                MarkerMaterial(ColorFromHex(0xff4a3a, 0.3f), "RocketReach"));
    // Sits a little higher than the disc, at 0.1 against 0.06, so that its top isn't hidden inside
    // it.
    MarkerPiece(marker, "Centre", engine::MeshKind::Cylinder, {0.f, 0.1f, 0.f}, {1.6f, 0.06f, 1.6f},
                MarkerMaterial(ColorFromHex(0xffe040), "RocketCentre"));
    return marker;
}

// The airstrike's square: the shells land at offsets -25 to 24 from its launch point, so the
// square runs from -25 to 24 around the target in x and in z.
Object& AirstrikeMarker(Object& rig) {
    Object& marker = rig.GetWorld().CreateObject("Airstrike Target", &rig.GetTransform());
    marker.SetLayer(engine::Physics::kIgnoreRaycastLayer);
    const float lo = static_cast<float>(game::AirstrikeModeController::kSpreadMin);
    // kSpreadMax itself is never reached, so the far edge is one less. With edges at -25 and 24,
    // mid is -0.5 and side is 49: the square is slightly off the marker's origin, as the shells
    // are.
    const float hi = static_cast<float>(game::AirstrikeModeController::kSpreadMax - 1);
    const float mid = 0.5f * (lo + hi);
    const float side = hi - lo;
    const auto edge = MarkerMaterial(ColorFromHex(0xff7a1a, 0.85f), "AirstrikeEdge");
    constexpr float kBar = 0.6f;
    MarkerPiece(marker, "Edge Low Z", engine::MeshKind::Box, {mid, 0.08f, lo}, {side, 0.06f, kBar},
                edge);
    MarkerPiece(marker, "Edge High Z", engine::MeshKind::Box, {mid, 0.08f, hi}, {side, 0.06f, kBar},
                edge);
    MarkerPiece(marker, "Edge Low X", engine::MeshKind::Box, {lo, 0.08f, mid}, {kBar, 0.06f, side},
                edge);
    MarkerPiece(marker, "Edge High X", engine::MeshKind::Box, {hi, 0.08f, mid}, {kBar, 0.06f, side},
                edge);
    // The faint fill lies lower than the edge bars, at 0.05 against 0.08, so the bars stand out
    // above it.
    MarkerPiece(marker, "Area", engine::MeshKind::Box, {mid, 0.05f, mid}, {side, 0.02f, side},
                MarkerMaterial(ColorFromHex(0xff7a1a, 0.15f), "AirstrikeArea"));
    return marker;
}

// Puts a line of help below the panel's top edge. It is added before the controls, so they draw
// over it where they meet.
void AddHint(Object& panel, const char* text) {
    Object& box = Ui().Placed(panel, "Hint", kTopCenter, {0.f, -84.f}, {600.f, 40.f});
    Ui().Image(box, RoundedSprite(), kShade);
    Ui().Label(box, "Text", text, 22.f, kCenter, {0.f, 0.f}, {590.f, 40.f},
               TextAlignment::MiddleCenter, true);
}

}  // namespace

// Needs a GameUI in ui; without one it returns empty references and leaves the controller's modes
// untouched. A missing panel only skips that mode's controls: the rig and its marker are still
// made and handed over.
ModeRigs BuildModeRigs(engine::World& world, game::GameController& controller,
                       const GameSceneUi& ui) {
    engine::World::BuildScope build(world);
    ModeRigs out;
    game::GameUI* gameUI = ui.gameUI.Get();
    if (!gameUI) {
        return out;
    }

    // Rocket launcher: fired from beside the camera, straight at the marker.
    Object& rocketRig = world.CreateObject("Rocket Mode");
    auto& rocket = rocketRig.AddComponent<game::RocketModeController>();
    rocket._rocketTemplate = std::string(kPlayerRocketTemplate);
    Object& rocketPos = world.CreateObject("Rocket Pos", &rocketRig.GetTransform());
    // The controller and the aiming component below get the same launch object, which is how the
    // aim reaches the shot. The airstrike is wired the same way.
    rocket._rocketPos = &rocketPos;
    auto& rocketAim = rocketRig.AddComponent<game::FieldAim>();
    rocketAim._launch = game::FieldAim::Launch::FromView;
    rocketAim._rocketPos = &rocketPos;
    Object& rocketMarker = RocketMarker(rocketRig);
    rocketAim._marker = &rocketMarker;
    if (Object* panel = gameUI->_rocketUI.Get()) {
        AddHint(*panel, "Drag on the field to aim, then FIRE");
        out.rocketControls = BuildControls(*panel, rocket, kRocketMagazine, ColorFromHex(0x9fb07a));
        RaiseToTop(*panel, "Back Button");
    }

    // Airstrike: shells dropped from above the marker's square.
    Object& airRig = world.CreateObject("Airstrike Mode");
    auto& air = airRig.AddComponent<game::AirstrikeModeController>();
    air._rocketTemplate = std::string(kAirstrikeShellTemplate);
    Object& airPos = world.CreateObject("Airstrike Pos", &airRig.GetTransform());
    air._rocketPos = &airPos;
    auto& airAim = airRig.AddComponent<game::FieldAim>();
    // This and the marker are what set the airstrike's aiming apart from the rocket's; both use
    // the same component.
    airAim._launch = game::FieldAim::Launch::FromAbove;
    airAim._rocketPos = &airPos;
    Object& airMarker = AirstrikeMarker(airRig);
    airAim._marker = &airMarker;
    if (Object* panel = gameUI->_airstrikeUI.Get()) {
        AddHint(*panel, "Drag the square onto the enemy, then FIRE");
        out.airstrikeControls =
            BuildControls(*panel, air, kAirstrikeMagazine, ColorFromHex(0x8a8f96));
        RaiseToTop(*panel, "Back Button");
    }

    // Sniper rifle: the zoomed scope.
    Object& sniperRig = world.CreateObject("Sniper Mode");
    auto& sniper = sniperRig.AddComponent<game::SniperModeController>();
    // The sniper has no launch object, rocket template or ground marker; its aiming is left to the
    // scope component.
    auto& scope = sniperRig.AddComponent<game::SniperScope>();
    if (Object* panel = gameUI->_sniperUI.Get()) {
        // The scope goes in first because its shade covers the screen: the hint and the controls
        // must draw above it. The title and back button were in the panel already, so they are
        // raised afterwards.
        BuildScope(*panel);
        AddHint(*panel, "Drag to aim the scope, then FIRE");
        out.sniperControls = BuildControls(*panel, sniper, kSniperMagazine, ColorFromHex(0xd4a64a));
        RaiseToTop(*panel, "Title");
        RaiseToTop(*panel, "Back Button");
    }

    // The rigs are switched off only once they are fully wired, so no mode is running when the
    // battle's controller receives them.
    for (Object* rig : {&rocketRig, &airRig, &sniperRig}) {
        rig->SetActive(false);
    }
    controller._rocketMode = &rocketRig;
    controller._airstrikeMode = &airRig;
    controller._sniperMode = &sniperRig;

    out.rocket = &rocket;
    out.airstrike = &air;
    out.sniper = &sniper;
    out.rocketAim = &rocketAim;
    out.airstrikeAim = &airAim;
    out.scope = &scope;
    out.rocketMarker = &rocketMarker;
    out.airstrikeMarker = &airMarker;
    return out;
}

}  // namespace content
