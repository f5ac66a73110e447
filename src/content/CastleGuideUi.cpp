/*
 * Builds the castle battle's on-screen control buttons and the tutorial guide with its text,
 * arrows and castle markers. Sprites are drawn from simple shapes, elements are made through one
 * shared UiMaker, and the results are handed out through CastleSceneRefs and the guide's own
 * fields. Two small components act after building: one sways an arrow while it shows, the other
 * moves two arrows onto the build buttons once those exist. BuildCastleGuide looks up children of
 * the game panel by name, so the panel must be filled before the call.
 */
#include "content/CastleGuideUi.h"

#include <array>
#include <cmath>
#include <string>

#include "content/CastleField.h"
#include "content/CastleScene.h"
#include "content/UiAnchors.h"
#include "content/UiMakers.h"
#include "controls/Mobile.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "production/CharacterManager.h"
#include "tutorial/TutorialController.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::Object;
using engine::SpriteShape;
using engine::TextAlignment;
using glm::vec2;
namespace cf = castlefield;

constexpr vec2 kMiddleRight{1.f, 0.5f};
constexpr vec2 kPadButton{64.f, 64.f};
constexpr vec2 kModeButton{60.f, 60.f};
constexpr vec2 kBuildArrowSize{64.f, 64.f};

const Color kTextColor = ColorFromHex(0xf4f6f8);
const Color kDarkText = ColorFromHex(0x14202e);
const Color kPanelColor = ColorFromHex(0x14202e, 0.88f);
const Color kPadColor = ColorFromHex(0x2d4f73, 0.9f);
const Color kGold = ColorFromHex(0xffd23f);
const Color kArrowColor = ColorFromHex(0xffd23f);

// Every picture here is 64 by 64, while the parts' rectangles are fractions of it from 0 to 1 with
// y growing upwards.
engine::SpriteRef Make(const char* name, std::vector<engine::SpritePart> parts) {
    return engine::MakeSprite(name, {64, 64}, std::move(parts));
}
const engine::SpriteRef& Rounded() {
    // Made on the first call and shared from then on; the other static sprites below follow the
    // same pattern.
    static const engine::SpriteRef s =
        Make("Ui/Rounded", {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}}});
    return s;
}
// Light grey under a white tint, red under the "on" tint the controls give it.
const engine::SpriteRef& ModeButton() {
    static const engine::SpriteRef s =
        Make("Ui/ModeButton",
             {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, ColorFromHex(0xdfe6ee), 0.f, 0.2f}});
    return s;
}
// The camera pad's arrow heads: up, left, down, right (counter-clockwise quarter turns).
const engine::SpriteRef& Triangle(int quarterTurns) {
    // An unturned triangle points up and each step adds 90 degrees counter-clockwise, so index 1
    // points left and index 3, at 270 degrees, points right.
    static const std::array<engine::SpriteRef, 4> turned = [] {
        std::array<engine::SpriteRef, 4> out;
        for (int i = 0; i < 4; ++i) {
            out[static_cast<size_t>(i)] =
                Make(("Ui/PadArrow" + std::to_string(i)).c_str(), {{SpriteShape::Triangle,
                                                                    {0.2f, 0.2f, 0.6f, 0.6f},
                                                                    engine::colors::kWhite,
                                                                    90.f * static_cast<float>(i)}});
        }
        return out;
    }();
    // The remainder wraps values of 4 and above, but a negative argument would stay negative and
    // index outside the array, so pass zero or more.
    return turned[static_cast<size_t>(quarterTurns % 4)];
}
enum class Towards { Right, Left, Down };
// A long arrow, head and shaft, on a square picture.
engine::SpriteRef Arrow(const char* name, Towards towards) {
    // The default is the right arrow: the shaft spans x 0.05 to 0.45 and the head starts at 0.4,
    // so they overlap by 0.05 and leave no gap. The left and down cases keep the same overlap. The
    // turn starts from a triangle that points up, hence -90 for right.
    engine::Rect head{0.4f, 0.2f, 0.6f, 0.6f};
    engine::Rect shaft{0.05f, 0.4f, 0.4f, 0.2f};
    float turn = -90.f;
    if (towards == Towards::Left) {
        head = {0.f, 0.2f, 0.6f, 0.6f};
        shaft = {0.55f, 0.4f, 0.4f, 0.2f};
        turn = 90.f;
    } else if (towards == Towards::Down) {
        head = {0.2f, 0.f, 0.6f, 0.6f};
        shaft = {0.4f, 0.55f, 0.2f, 0.4f};
        turn = 180.f;
    }
    return Make(name, {{SpriteShape::Rectangle, shaft, kArrowColor},
                       {SpriteShape::Triangle, head, kArrowColor, turn}});
}
// Four arrows out from the middle: the selection switch's "move units" picture.
const engine::SpriteRef& MoveUnitsPicture() {
    // The head at y 0.66 to 0.9 is the upper one and needs no turn; its mirror at 0.1 to 0.34 is
    // turned by 180 degrees to point down.
    static const engine::SpriteRef s =
        Make("Ui/MoveUnits",
             {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, kPadColor, 0.f, 0.2f},
              {SpriteShape::Triangle, {0.35f, 0.66f, 0.3f, 0.24f}},
              {SpriteShape::Triangle, {0.35f, 0.1f, 0.3f, 0.24f}, {1, 1, 1, 1}, 180.f},
              {SpriteShape::Triangle, {0.1f, 0.35f, 0.24f, 0.3f}, {1, 1, 1, 1}, 90.f},
              {SpriteShape::Triangle, {0.66f, 0.35f, 0.24f, 0.3f}, {1, 1, 1, 1}, -90.f}});
    return s;
}
// A ring round a dot: the "select units" picture.
const engine::SpriteRef& SelectUnitsPicture() {
    static const engine::SpriteRef s =
        Make("Ui/SelectUnits",
             {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, kPadColor, 0.f, 0.2f},
              {SpriteShape::Ring, {0.18f, 0.18f, 0.64f, 0.64f}, engine::colors::kWhite, 0.f, 0.22f},
              {SpriteShape::Circle, {0.42f, 0.42f, 0.16f, 0.16f}}});
    return s;
}

const UiMaker& Ui() {
    // One maker serves all elements in this file, so sprites, text colour and the size of 28 are
    // set in one place.
    static const UiMaker maker({Rounded(), Rounded(), kTextColor, 28.f});
    return maker;
}

// Each caller gives the object its image before calling this; keep that order when adding a
// button.
engine::UiButton& ButtonOn(Object& o) {
    o.AddComponent<engine::UiOutline>().SetDistance({2.f, -2.f});
    return o.AddComponent<engine::UiButton>();
}
// A picture that never takes a tap.
Object& Picture(Object& parent, const char* name, vec2 anchor, vec2 position, vec2 size,
                const engine::SpriteRef& sprite) {
    Object& o = Ui().Placed(parent, name, anchor, position, size);
    Ui().Image(o, sprite, engine::colors::kWhite, false);
    return o;
}

// Nudges a guide arrow back and forth along the way it points while it shows, so the eye finds it.
class ArrowNudge : public engine::Component {
public:
    // Direction of the sway in the rect's own coordinates; it scales the reach, so a vector of
    // length 1 gives the full 14 pixels and no more.
    vec2 along{1.f, 0.f};

    void OnEnable() override {
        if (auto* rect = GetObject().GetComponent<engine::UiRect>()) {
            // The rest position is read each time the arrow is enabled, so a new place given to it
            // while hidden becomes the centre of the next sway.
            _rest = rect->AnchoredPosition();
        }
        _time = 0.f;
    }
    void OnDisable() override {
        if (auto* rect = GetObject().GetComponent<engine::UiRect>()) {
            // Puts the arrow back before it hides. Otherwise the next OnEnable would take a swayed
            // position as the rest, and the arrow could creep by up to 14 pixels with each
            // showing.
            rect->SetAnchoredPosition(_rest);
        }
    }
    void OnUpdate() override {
        _time += GetWorld().DeltaTime();
        if (auto* rect = GetObject().GetComponent<engine::UiRect>()) {
            // Maps the sine from -1..1 to 0..1, so the arrow moves from its rest position outwards
            // and never behind it. At time 0 the value is 0.5, which starts it 7 pixels out; at 6
            // radians per second a full cycle takes about 1.05 seconds.
            const float out = 0.5f + 0.5f * std::sin(_time * kPace);
            rect->SetAnchoredPosition(_rest + along * (out * kReach));
        }
    }

private:
    static constexpr float kPace = 6.f;    // radians per second
    static constexpr float kReach = 14.f;  // pixels
    vec2 _rest{0.f};
    float _time = 0.f;
};

// Returns the arrow it was given, so the call can wrap Picture and its result go straight into a
// guide field. Setting the direction after the component is added is fine, since OnEnable does not
// read it.
Object& Nudged(Object& arrow, vec2 along) {
    arrow.AddComponent<ArrowNudge>().along = along;
    return arrow;
}

// Puts the guide's build-button arrows on the buttons they point at once the production has made
// them ("0" the gold miner, "1" the soldier), above each button's top edge.
class GuideArrowsOnBuildButtons : public engine::Component {
public:
    // The panel the arrows start on; an arrow still parented to it counts as not yet placed.
    engine::Ref<Object> panel;
    engine::Ref<Object> row;
    // The index ties an arrow to its button: arrow i goes to the row's child named with the number
    // i.
    std::array<engine::Ref<Object>, 2> arrows;

    void OnLateUpdate() override {
        Object* r = row.Get();
        Object* p = panel.Get();
        // With the row or the panel absent nothing is moved, and the component stays enabled and
        // looks again on the next update.
        if (!r || !p) {
            return;
        }
        bool waiting = false;
        for (size_t i = 0; i < arrows.size(); ++i) {
            Object* arrow = arrows[i].Get();
            // Skips an arrow that is gone or has already left the panel, so each one is attached a
            // single time even if the two buttons appear in different frames.
            if (!arrow || arrow->GetTransform().Parent() != &p->GetTransform()) {
                continue;
            }
            engine::Transform* button = r->GetTransform().Find(std::to_string(i));
            if (!button) {
                // One missing button keeps the component running, but the loop goes on so that the
                // other arrow can still be placed.
                waiting = true;
                continue;
            }
            arrow->GetTransform().SetParent(button, false);
            // The arrow was laid out against the panel's bottom centre, which means nothing under
            // the new parent, so anchor, offset and size are all set again.
            arrow->GetComponent<engine::UiRect>()->Place(kTopCenter, {0.f, 76.f}, kBuildArrowSize);
        }
        if (!waiting) {
            // Once no arrow is waiting the work is done, and switching itself off ends the search
            // by name on every frame.
            SetEnabled(false);
        }
    }
};

}  // namespace

// The Mobile component sits on the outer holder and the buttons in a group below it. Its two
// pictures are set before the buttons are made, and each finished button is also stored in out for
// the caller.
void BuildOnScreenControls(Object& canvas, game::CharacterManager& production,
                           CastleSceneRefs& out) {
    Object& holder = Ui().Element(canvas, "On-screen controls");
    holder.GetComponent<engine::UiRect>()->Stretch();
    auto& controls = holder.AddComponent<game::Mobile>();
    controls.moveUnits = MoveUnitsPicture();
    controls.selectUnits = SelectUnitsPicture();
    out.controls = &controls;

    Object& group = Ui().Element(holder, std::string(game::Mobile::kButtonsName).c_str());
    group.GetComponent<engine::UiRect>()->Stretch();

    // The camera pad: four held buttons round a middle point on the right of the screen.
    Object& pad = Ui().Placed(group, "Camera pad", kMiddleRight, {-24.f, 40.f}, {208.f, 208.f});
    // One row per pad button: object name, the direction word passed to Mobile, the offset from
    // the pad's centre and the turn of its arrow head.
    struct Dir {
        const char* name;
        const char* direction;
        vec2 at;
        int quarterTurns;
    };
    // An offset of 72 plus half of a 64 button is 104, half of the 208 pad, so the buttons just
    // reach its edges. This order is also the order of out.cameraButtons: right, left, up, down.
    const std::array<Dir, 4> dirs = {Dir{"Camera right button", "right", {72.f, 0.f}, 3},
                                     Dir{"Camera left button", "left", {-72.f, 0.f}, 1},
                                     Dir{"Camera up button", "up", {0.f, 72.f}, 0},
                                     Dir{"Camera down button", "down", {0.f, -72.f}, 2}};
    for (size_t i = 0; i < dirs.size(); ++i) {
        const Dir& d = dirs[i];
        Object& o = Ui().Placed(pad, d.name, kCenter, d.at, kPadButton);
        Ui().Image(o, Rounded(), kPadColor);
        engine::UiButton& b = ButtonOn(o);
        Picture(o, "Arrow", kCenter, {0.f, 0.f}, kPadButton, Triangle(d.quarterTurns));
        // The listeners hold a Ref and test it on each call, so a press after the Mobile component
        // is gone does nothing. The direction is copied into each lambda because the loop's
        // variables end before any press arrives.
        const engine::Ref<game::Mobile> mobile(&controls);
        const std::string direction = d.direction;
        b.onPressed.AddListener([mobile, direction] {
            if (game::Mobile* m = mobile.Get()) {
                m->moveCameraButtonDown(direction);
            }
        });
        // The release must pass the same direction as the press, as the two calls together bracket
        // one held movement.
        b.onReleased.AddListener([mobile, direction] {
            if (game::Mobile* m = mobile.Get()) {
                m->moveCameraButtonUp(direction);
            }
        });
        out.cameraButtons[i] = &b;
    }

    // Deploy mode, the selection-mode switch and selection mode, in a row under the pad.
    const float y = -100.f;
    // The row's x offsets are -164, -94 and -24, a step of 70 that leaves 10 between buttons 60
    // wide. The last one shares the pad's offset of -24 from the right.
    Object& deploy = Ui().Placed(group, std::string(game::Mobile::kDeployButtonName).c_str(),
                                 kMiddleRight, {-164.f, y}, kModeButton);
    // The tint is taken from the current flag, not assumed to be off, so the button matches a mode
    // that was already on when the controls are built.
    Ui().Image(deploy, ModeButton(),
               game::Mobile::deployMode ? Color{1.f, 0.f, 0.f, 1.f} : engine::colors::kWhite);
    engine::UiButton& deployButton = ButtonOn(deploy);
    Ui().Text(Ui().Stretched(deploy, "Label"), "DEPLOY", 13.f, TextAlignment::MiddleCenter, true,
              kDarkText);
    deployButton.BindClick(controls, &game::Mobile::toggleDeployMode);
    out.deployButton = &deployButton;

    Object& toggle = Ui().Placed(group, std::string(game::Mobile::kSwitchSelectionModeName).c_str(),
                                 kMiddleRight, {-94.f, y}, kModeButton);
    // The switch shows the mode in force, using the same two sprites that were given to Mobile
    // above.
    Ui().Image(toggle, game::Mobile::selectionModeMove ? MoveUnitsPicture() : SelectUnitsPicture(),
               engine::colors::kWhite);
    engine::UiButton& toggleButton = ButtonOn(toggle);
    toggleButton.BindClick(controls, &game::Mobile::switchSelectionMode);
    out.switchSelectionModeButton = &toggleButton;

    Object& select =
        Ui().Placed(group, std::string(game::CharacterManager::kSelectButtonName).c_str(),
                    kMiddleRight, {-24.f, y}, kModeButton);
    Ui().Image(
        select, ModeButton(),
        game::CharacterManager::selectionMode ? Color{1.f, 0.f, 0.f, 1.f} : engine::colors::kWhite);
    engine::UiButton& selectButton = ButtonOn(select);
    Ui().Text(Ui().Stretched(select, "Label"), "SELECT", 13.f, TextAlignment::MiddleCenter, true,
              kDarkText);
    // This button is bound to the CharacterManager, unlike its two neighbours, because
    // selectCharacters and the selectionMode flag belong there.
    selectButton.BindClick(production, &game::CharacterManager::selectCharacters);
    out.characterSelectionButton = &selectButton;
}

// Creates the guide on a world object of its own, outside the canvas, then fills its fields as
// each piece is built. The canvas carries the text and swipe arrows, while the game panel carries
// the arrows that point at its buttons.
void BuildCastleGuide(Object& canvas, Object& gamePanel, CastleSceneRefs& out) {
    engine::World& world = canvas.GetWorld();
    Object& holder = world.CreateObject("Tutorial");
    auto& guide = holder.AddComponent<game::TutorialController>();
    out.tutorial = &guide;
    guide._gameUI = &gamePanel;
    // Without a "Tactics" child the field is left as it was, and building goes on.
    if (engine::Transform* tactics = gamePanel.GetTransform().Find("Tactics")) {
        guide._unitActions = &tactics->GetObject();
    }

    // The instruction, under the strength bars, the unit counts and the minimap.
    Object& panel =
        Ui().Placed(canvas, "Tutorial text panel", kTopCenter, {0.f, -188.f}, {620.f, 76.f});
    // The panel must not catch input: it lies over the battle view, and taps on it should reach
    // what is beneath.
    Ui().Image(panel, Rounded(), kPanelColor).SetRaycastTarget(false);
    // The text starts empty; the guide receives a pointer to it and to the panel separately.
    engine::UiText& text = Ui().Text(Ui().Stretched(panel, "Tutorial text"), "", 40.f,
                                     TextAlignment::MiddleCenter, true, kGold);
    guide._tutorialTextPanel = &panel;
    guide._tutorialText = &text;

    // Where to look: the opponent's end of the field lies to the right, home to the left.
    guide._arrowSwipeR =
        &Nudged(Picture(canvas, "Swipe right arrow", kCenter, {230.f, 20.f}, {150.f, 150.f},
                        Arrow("Ui/GuideArrowRight", Towards::Right)),
                {1.f, 0.f});
    guide._arrowSwipeL = &Nudged(Picture(canvas, "Swipe left arrow", kCenter, {-230.f, 20.f},
                                         {150.f, 150.f}, Arrow("Ui/GuideArrowLeft", Towards::Left)),
                                 {-1.f, 0.f});

    // A marker floating over each keep.
    Object& icons = world.CreateObject("Castle icons");
    // The materials are static, so building the guide again reuses them. The tuples below carry
    // their addresses, which stay valid for the same reason.
    static const engine::MaterialRef playerMark =
        engine::MakeMaterial(ColorFromHex(0x3d7fd9), "Castle icon player");
    static const engine::MaterialRef enemyMark =
        engine::MakeMaterial(ColorFromHex(0xd0402f), "Castle icon enemy");
    for (const auto& [name, x, material] :
         {std::tuple{"Player castle icon", cf::kPlayerBaseX, &playerMark},
          std::tuple{"Enemy castle icon", cf::kEnemyBaseX, &enemyMark}}) {
        // Both markers hang under one parent, so the guide needs a single reference to reach the
        // pair.
        Object& mark = world.CreateObject(name, &icons.GetTransform());
        mark.GetTransform().SetPosition({x, 26.f, cf::kBaseZ});
        // Point down at the keep.
        mark.GetTransform().SetEulerAngles({180.f, 0.f, 0.f});
        auto& mesh = mark.AddComponent<engine::MeshRenderer>();
        mesh.SetKind(engine::MeshKind::Cone);
        mesh.SetSize({6.f, 9.f, 6.f});
        mesh.SetSharedMaterial(*material);
    }
    guide._castleIcons = &icons;

    // The build-button arrows wait on the game panel, hidden, until their buttons exist.
    auto& attach = holder.AddComponent<GuideArrowsOnBuildButtons>();
    attach.panel = &gamePanel;
    // The row is found in two steps by name. If either is missing, attach.row stays empty and the
    // arrows remain on the panel.
    if (engine::Transform* row = gamePanel.GetTransform().Find("Character panel")) {
        if (engine::Transform* buttons = row->Find("Character buttons")) {
            attach.row = &buttons->GetObject();
        }
    }
    const engine::SpriteRef down = Arrow("Ui/GuideArrowDown", Towards::Down);
    for (size_t i = 0; i < attach.arrows.size(); ++i) {
        // The game panel has to be the first parent, since GuideArrowsOnBuildButtons uses it to
        // tell which arrows still need moving.
        Object& arrow = Picture(gamePanel, i == 0 ? "Gold miner arrow" : "Soldier arrow",
                                kBottomCenter, {0.f, 0.f}, kBuildArrowSize, down);
        // Hidden at once, because its place at the panel's bottom centre is only a stopgap until
        // it gets a button.
        arrow.SetActive(false);
        Nudged(arrow, {0.f, -1.f});
        attach.arrows[i] = &arrow;
    }
    // The guide refers to the same arrow objects that are moved later, so its references hold
    // across the change of parent.
    guide._arrowGoldMiner = attach.arrows[0];
    guide._arrowSoldier = attach.arrows[1];
    // Right of the attack button, pointing at it.
    guide._arrowAttack = &Nudged(Picture(gamePanel, "Attack arrow", kMiddleLeft, {134.f, 103.f},
                                         {80.f, 80.f}, Arrow("Ui/GuideArrowLeft", Towards::Left)),
                                 {-1.f, 0.f});
}

}  // namespace content
