/*
 * Builds the screen UI of a battle as one canvas and returns refs to its parts. BuildGameSceneUi
 * makes the canvas with its GameUI and Settings components, then a local Builder adds the panels
 * in draw order, filling fields of those two components and of the returned GameSceneUi as it
 * goes. Clicks travel from a UiButton to a bound method of the controller, the settings or a small
 * component beside the button. The formation view starts shown; the battle, pause, result,
 * settings and notification panels start hidden and are reached later through the stored fields.
 */
#include "content/GameSceneUi.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "battle/BattleSpeed.h"
#include "battle/BattleTally.h"
#include "battle/CameraFraming.h"
#include "battle/FormationHistory.h"
#include "battle/GameController.h"
#include "battle/GameUI.h"
#include "battle/Settings.h"
#include "battle/UnitActionsButtons.h"
#include "battle/VictoryStars.h"
#include "campaign/ButtonSelectCharacter.h"
#include "campaign/EnableTabOnLevel.h"
#include "campaign/UnitCard.h"
#include "campaign/UnitsSelectTabs.h"
#include "campaign/UnitsSelectUI.h"
#include "campaign/WeaponContainerUI.h"
#include "content/FreeCameraStart.h"
#include "content/UiAnchors.h"
#include "content/UiMakers.h"
#include "content/UnitCards.h"
#include "content/UnitData.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "model/GameModel.h"
#include "model/PremiumModes.h"
#include "modes/PremiumModeButton.h"
#include "services/NotificationUI.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::Object;
using engine::SpriteShape;
using engine::TextAlignment;
using glm::vec2;

// ---- layout, in units of the 1280×720 reference screen ----

// Formation panel: the unit panel on the right, over the opponent's empty half of the field so the
// grid stays in view and tappable; its tab buttons in a column, the units of the open tab beside
// them; battle and clear below it.
constexpr float kPanelTop = 92.f;
// Five tabs take 5 × 60 - 8 = 292 units, two rows of unit buttons 2 × 132 - 8 = 256. The tab
// column therefore sets the panel's height until some tab needs a third row (388).
constexpr vec2 kTabSize{132.f, 52.f};
constexpr float kTabGap = 8.f;
constexpr vec2 kUnitButtonSize{100.f, 124.f};
constexpr vec2 kUnitCardSize{360.f, 196.f};
constexpr float kUnitButtonGap = 8.f;
constexpr int kUnitColumns = 3;
constexpr float kPanelPadding = 10.f;
constexpr vec2 kBattleButtonSize{200.f, 96.f};
constexpr vec2 kClearButtonSize{200.f, 54.f};
// Battle panel: the tactic buttons in the screen's left tenth and the mode row in its top 15 %,
// where a swipe never pans.
constexpr vec2 kTacticButtonSize{104.f, 104.f};
// Four of these with their gaps make a row 576 wide. Starting 12 below the screen's top it ends at
// 96, inside the 108 units that 15 % of 720 gives. The tactic column likewise ends at 10 + 116 =
// 126 of the 128 in the left tenth. Past those strips a swipe on a button could also pan.
constexpr vec2 kModeButtonSize{132.f, 84.f};
constexpr vec2 kRoundButtonSize{76.f, 76.f};
// The healing hint sits in the top-right corner, where a tap never releases a burst.
constexpr vec2 kHealingPanelSize{300.f, 128.f};
// Font sizes.
constexpr float kSmallText = 18.f;
constexpr float kLabelText = 24.f;
constexpr float kButtonText = 28.f;
constexpr float kHeadingText = 40.f;
constexpr float kTitleText = 64.f;

// ---- colours ----
const Color kPanelColor = ColorFromHex(0x14202e, 0.88f);
// Windows that sit over other panels hide them fully.
const Color kModalColor = ColorFromHex(0x14202e, 0.98f);
// Part transparent on purpose: it darkens what lies behind a window and still lets it be seen.
const Color kDimColor = ColorFromHex(0x000000, 0.55f);
const Color kButtonColor = ColorFromHex(0x2d4f73);
const Color kTabColor = ColorFromHex(0x3a5f85);
const Color kGreen = ColorFromHex(0x3cb043);
const Color kRed = ColorFromHex(0xc0392b);
const Color kGold = ColorFromHex(0xffd23f);
const Color kTextColor = engine::colors::kWhite;
const Color kSelectedTactic = ColorFromHex(0xffd23f);
const Color kSelectableTactic = ColorFromHex(0xb8c4d0);
// Indexed by UnitTab as a number, as are kTabNames and the tab operations and pages in
// BuildUnitPanel. A new or moved tab has to change in all of them together, or a button would open
// the wrong page.
const std::array<Color, kUnitTabCount> kTabColors = {ColorFromHex(0xd9534f), ColorFromHex(0x5bc0de),
                                                     ColorFromHex(0xf0ad4e), ColorFromHex(0x5cb85c),
                                                     ColorFromHex(0xb07cc6)};
constexpr std::array<const char*, kUnitTabCount> kTabNames = {"Melee", "Pistol", "Projectile",
                                                              "Rifle", "Misc"};

// ---- sprites: drawn shapes ----
engine::SpriteRef Sprite(const char* name, vec2 size, std::vector<engine::SpritePart> parts) {
    return engine::MakeSprite(name, size, std::move(parts));
}

// Like the other sprites here, a function-local static: drawn on first use, then shared. Its part
// keeps the default colour, so the colour given to the image decides how it looks, and one shape
// serves buttons, tracks and badges.
const engine::SpriteRef& RoundedSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Rounded", {128, 64}, {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}}});
    return s;
}
// Larger panels get gentler corners.
const engine::SpriteRef& PanelSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Panel", {256, 256},
               {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, engine::colors::kWhite, 0.f, 0.05f}});
    return s;
}
const engine::SpriteRef& PlainSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Plain", {16, 16}, {{SpriteShape::Rectangle, {0, 0, 1, 1}}});
    return s;
}
const engine::SpriteRef& CircleSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Circle", {64, 64}, {{SpriteShape::Circle, {0, 0, 1, 1}}});
    return s;
}
const engine::SpriteRef& RingSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Ring", {64, 64}, {{SpriteShape::Ring, {0, 0, 1, 1}, kTextColor, 0.f, 0.16f}});
    return s;
}
const engine::SpriteRef& StarSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Star", {96, 96}, {{SpriteShape::Star, {0, 0, 1, 1}, kGold, 0.f}});
    return s;
}
// Parts are drawn in list order: the dark disc first, then a gold one of 70 % inset by 15 % on
// each side, which leaves the dark rim.
const engine::SpriteRef& CoinSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Coin", {32, 32},
               {{SpriteShape::Circle, {0, 0, 1, 1}, ColorFromHex(0xc8961e)},
                {SpriteShape::Circle, {0.15f, 0.15f, 0.7f, 0.7f}, kGold}});
    return s;
}
// A frame of four bars round the button.
const engine::SpriteRef& FrameSprite() {
    // Bar sizes are fractions of the sprite: 5 % of the height 140 is 7 and 6 % of the width 120
    // is 7.2, so the bars look equally thick at these proportions. The middle stays empty and the
    // button shows through.
    static const engine::SpriteRef s = Sprite("Ui/SelectFrame", {120, 140},
                                              {{SpriteShape::Rectangle, {0, 0, 1, 0.05f}},
                                               {SpriteShape::Rectangle, {0, 0.95f, 1, 0.05f}},
                                               {SpriteShape::Rectangle, {0, 0, 0.06f, 1}},
                                               {SpriteShape::Rectangle, {0.94f, 0, 0.06f, 1}}});
    return s;
}
// A dark card with a small padlock near the top right. Fractions count from the bottom left, so
// the ring at 0.8 is the shackle, and the body, drawn after it, covers its lower end.
const engine::SpriteRef& LockedSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/LockedUnit", {120, 140},
               {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, ColorFromHex(0x3b3b3b), 0.f, 0.1f},
                {SpriteShape::Ring, {0.66f, 0.8f, 0.22f, 0.16f}, ColorFromHex(0xd0d0d0), 0.f, 0.3f},
                {SpriteShape::RoundedRectangle,
                 {0.62f, 0.68f, 0.3f, 0.17f},
                 ColorFromHex(0xd0d0d0),
                 0.f,
                 0.2f}});
    return s;
}
// A stick figure: head, body, arms and legs.
const engine::SpriteRef& PortraitSprite() {
    // White throughout so the image colour can tint it: BuildUnitButton gives it the colour of the
    // unit's tab. Heights run upward from the bottom edge, the feet at 0.05 and the top of the
    // head at 0.96.
    static const engine::SpriteRef s =
        Sprite("Ui/UnitPortrait", {64, 64},
               {{SpriteShape::Circle, {0.38f, 0.72f, 0.24f, 0.24f}},
                {SpriteShape::Rectangle, {0.47f, 0.34f, 0.06f, 0.4f}},
                {SpriteShape::Rectangle, {0.25f, 0.6f, 0.5f, 0.05f}, kTextColor, -20.f},
                {SpriteShape::Rectangle, {0.36f, 0.05f, 0.06f, 0.34f}, kTextColor, -20.f},
                {SpriteShape::Rectangle, {0.58f, 0.05f, 0.06f, 0.34f}, kTextColor, 20.f}});
    return s;
}
const engine::SpriteRef& WeaponSprite() {
    static const engine::SpriteRef s = Sprite(
        "Ui/Weapon", {48, 48},
        {{SpriteShape::Rectangle, {0.44f, 0.2f, 0.12f, 0.75f}, ColorFromHex(0xdddddd), -45.f},
         {SpriteShape::Rectangle, {0.3f, 0.25f, 0.4f, 0.08f}, ColorFromHex(0x8a5a2b), -45.f}});
    return s;
}
const engine::SpriteRef& PauseSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Pause", {64, 64},
               {{SpriteShape::Circle, {0, 0, 1, 1}, kButtonColor},
                {SpriteShape::Rectangle, {0.32f, 0.27f, 0.12f, 0.46f}},
                {SpriteShape::Rectangle, {0.56f, 0.27f, 0.12f, 0.46f}}});
    return s;
}
// The last circle has the same colour as the disc underneath, so it reads as a hole through the
// star.
const engine::SpriteRef& GearSprite() {
    static const engine::SpriteRef s =
        Sprite("Ui/Settings", {64, 64},
               {{SpriteShape::Circle, {0, 0, 1, 1}, kButtonColor},
                {SpriteShape::Star, {0.14f, 0.14f, 0.72f, 0.72f}, ColorFromHex(0xdddddd)},
                {SpriteShape::Circle, {0.38f, 0.38f, 0.24f, 0.24f}, kButtonColor}});
    return s;
}

// ---- building blocks ----
const UiMaker& Ui() {
    // The shared maker carries the defaults of this UI: button and plain sprites, text colour and
    // button font size. Calls that pass no font size or colour of their own fall back on these.
    static const UiMaker maker({RoundedSprite(), PlainSprite(), kTextColor, kButtonText});
    return maker;
}

// Picks the corner style by height: above 100 units the sprite with gentler corners, otherwise the
// button sprite. The 64-high gold box gets the rounded button shape, the 400-high pause panel the
// panel shape.
Object& Panel(Object& parent, const char* name, vec2 anchor, vec2 position, vec2 size,
              const Color& color = kPanelColor) {
    Object& o = Ui().Placed(parent, name, anchor, position, size);
    Ui().Image(o, size.y > 100.f ? PanelSprite() : RoundedSprite(), color);
    return o;
}

// The icon is the whole button face and is tinted white, so the sprite's own colours show
// unchanged.
engine::UiButton& IconButton(Object& parent, const char* name, const engine::SpriteRef& icon,
                             vec2 anchor, vec2 position, vec2 size) {
    Object& o = Ui().Placed(parent, name, anchor, position, size);
    Ui().Image(o, icon, kTextColor);
    return o.AddComponent<engine::UiButton>();
}

// Slider with a track, a fill from the left and a round handle.
engine::UiSlider& Slider(Object& parent, const char* name, vec2 anchor, vec2 position, vec2 size,
                         float min, float max, float value, bool wholeNumbers = false) {
    Object& o = Ui().Placed(parent, name, anchor, position, size);
    Ui().Image(o, RoundedSprite(), ColorFromHex(0x0b121a));
    auto& slider = o.AddComponent<engine::UiSlider>();
    // The fill lives in an area inset by 6 units on all sides, so the dark track stays visible
    // round it even at full value.
    Object& fillArea = Ui().Stretched(o, "Fill Area", {6.f, 6.f}, {6.f, 6.f});
    Object& fill = Ui().Stretched(fillArea, "Fill");
    Ui().Image(fill, RoundedSprite(), kGreen);
    Object& handleArea = Ui().Stretched(o, "Handle Area", {6.f, 0.f}, {6.f, 0.f});
    Object& handle = Ui().Element(handleArea, "Handle");
    // Anchored to the area's left edge and stretched over its height. The width is size.y + 8 and
    // the height is the area's own plus 8, so both come out equal and the circle stays round: a
    // 24-high slider gets a 32 by 32 handle.
    handle.GetComponent<engine::UiRect>()->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    handle.GetComponent<engine::UiRect>()->SetSizeDelta({size.y + 8.f, 8.f});
    Ui().Image(handle, CircleSprite(), kTextColor);
    slider.SetRange(min, max);
    slider.SetWholeNumbers(wholeNumbers);
    slider.SetFillRect(fill.GetComponent<engine::UiRect>());
    slider.SetHandleRect(handle.GetComponent<engine::UiRect>());
    // Set last, when range, rounding and both rects are in place, and without notifying, so that
    // building the UI does not count as the player moving the slider.
    slider.SetValueWithoutNotify(value);
    return slider;
}

// The options go in before the value, which is an index into them. The value is set without
// notifying, so showing the running setting does not apply it again.
engine::UiDropdown& Dropdown(Object& parent, const char* name, vec2 anchor, vec2 position,
                             vec2 size, std::vector<std::string> options, int value) {
    Object& o = Ui().Placed(parent, name, anchor, position, size);
    Ui().Image(o, RoundedSprite(), kButtonColor);
    auto& dropdown = o.AddComponent<engine::UiDropdown>();
    engine::UiText& caption = Ui().Text(Ui().Stretched(o, "Caption", {12.f, 0.f}, {12.f, 0.f}), "",
                                        kLabelText, TextAlignment::MiddleLeft);
    dropdown.SetOptions(std::move(options));
    dropdown.SetCaptionText(&caption);
    dropdown.SetValueWithoutNotify(value);
    return dropdown;
}

// Lets the compiler deduce the component type, so storing a freshly made component in a
// GameSceneUi field needs no type spelled out.
template <class T>
engine::Ref<T> RefOf(T& t) {
    return engine::Ref<T>(&t);
}

// ---- small behaviours of this UI ----

// A black cover that fades out by itself each time it is shown, in real time so that a frozen
// battle (a notification up) cannot keep the screen black. It never takes a tap.
class CoverFade : public engine::Component {
public:
    // Showing the cover again restarts the fade from full black, whatever was left of the last
    // one.
    void OnEnable() override {
        _elapsed = 0.f;
        SetAlpha(1.f);
    }
    void OnUpdate() override {
        // Unscaled time runs on while the battle's time is stopped or sped up. At a quarter of
        // kCoverFadeSeconds the alpha is 0.75; at the end the object switches itself off, which is
        // what lets the next showing pass through OnEnable again.
        _elapsed += GetWorld().UnscaledDeltaTime();
        if (_elapsed >= kCoverFadeSeconds) {
            GetObject().SetActive(false);
            return;
        }
        SetAlpha(1.f - _elapsed / kCoverFadeSeconds);
    }

private:
    void SetAlpha(float a) {
        // Without a canvas group there is nothing to fade and the call does nothing; Cover adds
        // the group before this component.
        if (auto* group = GetObject().GetComponent<engine::UiCanvasGroup>()) {
            group->SetAlpha(a);
        }
    }
    float _elapsed = 0.f;
};

// On the way back from a mode only the airstrike panel is switched off; the sniper and rocket
// panels close themselves once the battle panel is back, which never happens while a mode is on.
class ModePanelCloser : public engine::Component {
public:
    engine::Ref<Object> battleUI;
    // Runs after the frame's ordinary updates and looks at the whole chain of parents, so a battle
    // panel whose canvas is off does not count as back. It sits on the mode panel itself and
    // switches that object off.
    void OnLateUpdate() override {
        Object* battle = battleUI.Get();
        if (battle && battle->ActiveInHierarchy()) {
            GetObject().SetActive(false);
        }
    }
};

// Shows `mark` exactly while `shown` is up (the open tab's frame follows its page).
class MarkWhileShown : public engine::Component {
public:
    engine::Ref<Object> shown;
    engine::Ref<Object> mark;
    // Has to sit on an object that stays active while the page is hidden, which is why
    // BuildUnitPanel puts it on the tab button and not on the page. The comparison first means
    // SetActive is called just when the two differ. It reads ActiveSelf, so folding the whole unit
    // panel away does not disturb the marks.
    void OnLateUpdate() override {
        Object* page = shown.Get();
        Object* m = mark.Get();
        if (m && page && m->ActiveSelf() != page->ActiveSelf()) {
            m->SetActive(page->ActiveSelf());
        }
    }
};

// A full-screen image that lets taps through twice over: neither the image nor its group takes
// them. A caller that wants the opposite must turn both back on, as the grey loading cover does.
Object& Cover(Object& parent, const char* name, const Color& color, bool fades) {
    Object& o = Ui().Backdrop(parent, name, color);
    o.GetComponent<engine::UiImage>()->SetRaycastTarget(false);
    o.AddComponent<engine::UiCanvasGroup>().SetBlocksRaycasts(false);
    if (fades) {
        o.AddComponent<CoverFade>();
    }
    return o;
}

// Hides a settings row: the control and the label named after it.
void HideRow(Object* control) {
    if (!control) {
        return;
    }
    // Derives the label's name from the control's: "Textures Dropdown" becomes "Textures Label",
    // which is then looked up among the siblings. This rests on the names the row helpers in
    // BuildSettingsMenu make, so a change of suffix there has to be repeated here.
    std::string name = control->Name();
    for (const char* suffix : {" Dropdown", " Slider"}) {
        const size_t at = name.rfind(suffix);
        if (at != std::string::npos) {
            name = name.substr(0, at) + " Label";
        }
    }
    if (engine::Transform* parent = control->GetTransform().Parent()) {
        if (engine::Transform* label = parent->Find(name)) {
            label->GetObject().SetActive(false);
        }
    }
    control->SetActive(false);
}

// ---- the panels ----

struct Builder {
    engine::World& world;
    // Held by reference, so a Builder must not outlive the call that was given these inputs.
    const GameSceneUiInputs& in;
    // Filled piece by piece and copied out at the end. Later steps read earlier entries:
    // BuildFormationExtras needs the battle and clear buttons and the unit panel to be there
    // already.
    GameSceneUi out;
    // This pointer and the next two are set by BuildGameSceneUi before the first panel is built,
    // and the methods below use them without a check.
    game::GameUI* gameUI = nullptr;
    game::Settings* settings = nullptr;
    Object* canvas = nullptr;

    // Ties a button to a controller method. When the inputs name no controller the button is still
    // built and placed but gets no action, so the UI can be made without a battle behind it.
    void Bind(engine::UiButton& button, void (game::GameController::*op)()) {
        if (game::GameController* controller = in.controller.Get()) {
            button.BindClick(*controller, op);
        }
    }

    void BuildFormationUi();
    void BuildUnitPanel(Object& parent);
    Object& BuildUnitButton(Object& page, const UnitButtonInfo& info, int slot);
    void BuildBattleUi();
    void BuildModePanels(Object& battleUi);
    void BuildHealingPanel(Object& battleUi);
    void BuildPausePanel();
    void BuildResultPanels();
    void BuildSettingsMenu();
    void BuildNotificationWindow();
    void BuildFormationExtras(Object& formation);
    void BuildSpeedButton(Object& battle);
    void BuildResetConfirm(Object& menu, engine::UiButton& reset);

    // Adds a gear button that opens the one settings menu. It is called for the formation view
    // first and the battle view second, which is also the order in out.settingsButtons.
    engine::UiButton& SettingsOpener(Object& parent, vec2 position) {
        engine::UiButton& b = IconButton(parent, "Settings Button", GearSprite(), kTopRight,
                                         position, kRoundButtonSize);
        b.BindClick(*settings, &game::Settings::openSettingsMenu);
        out.settingsButtons.push_back(RefOf(b));
        return b;
    }
};

// Builds the set-up view: gold and level boxes along the top, the unit panel at the right, and the
// action buttons under it. The order inside matters, because BuildFormationExtras folds away the
// unit panel and the battle and clear buttons and so needs them made first.
void Builder::BuildFormationUi() {
    Object& formation = Ui().Stretched(*canvas, "Formation UI");
    gameUI->_gameUI = &formation;

    Object& goldBox = Panel(formation, "Gold Box", kTopLeft, {16.f, -16.f}, {230.f, 64.f});
    Ui().Image(Ui().Placed(goldBox, "Coin", kMiddleLeft, {14.f, 0.f}, {40.f, 40.f}), CoinSprite(),
               kTextColor);
    engine::UiText& gold = Ui().Label(goldBox, "Gold Text", "0", kHeadingText, kMiddleLeft,
                                      {66.f, 0.f}, {150.f, 56.f}, TextAlignment::MiddleLeft, true);
    gold.SetColor(kGold);
    // The box starts with a placeholder "0"; GameUI holds the text and is where the real amount is
    // written.
    gameUI->_goldText = &gold;

    Object& levelBox = Panel(formation, "Level Box", kTopCenter, {0.f, -16.f}, {260.f, 64.f});
    gameUI->_levelText = &Ui().Label(levelBox, "Level Text", "Level", kHeadingText, kCenter,
                                     {0.f, 0.f}, {250.f, 56.f}, TextAlignment::MiddleCenter, true);

    SettingsOpener(formation, {-16.f, -16.f});

    BuildUnitPanel(formation);

    // Battle and clear, in the column right of the unit strip.
    engine::UiButton& battle = Ui().Button(formation, "Battle Button", "BATTLE!", kBottomRight,
                                           {-15.f, 16.f}, kBattleButtonSize, kGreen, kHeadingText);
    Bind(battle, &game::GameController::OnBattlePlay);
    out.battleButton = RefOf(battle);
    // Stands on top of the battle button: 16 + 96 + 12 gives a bottom edge at 124, and with its
    // height of 54 it ends at 178.
    engine::UiButton& clear =
        Ui().Button(formation, "Clear Button", "CLEAR", kBottomRight,
                    {-15.f, 16.f + kBattleButtonSize.y + 12.f}, kClearButtonSize, kRed);
    Bind(clear, &game::GameController::ClearPlayerCharacters);
    out.clearButton = RefOf(clear);
    BuildFormationExtras(formation);

    // The production's notices, found by name when it starts; the warning starts hidden there.
    // On a dark plate over the field, clear of the unit panel, so it reads on grass.
    Object& warningPlate =
        Panel(formation, "gold warning", kCenter, {-250.f, 40.f}, {440.f, 72.f}, kModalColor);
    // The plate lies over the field, so its image must not catch taps meant for the grid.
    warningPlate.GetComponent<engine::UiImage>()->SetRaycastTarget(false);
    engine::UiText& warning =
        Ui().Label(warningPlate, "Text", "Not enough gold!", kHeadingText, kCenter, {0.f, 0.f},
                   {420.f, 60.f}, TextAlignment::MiddleCenter, true);
    warning.SetColor(ColorFromHex(0xff6a5a));
    engine::UiText& added =
        Ui().Label(formation, "added gold text", "", kHeadingText, kTopLeft, {250.f, -20.f},
                   {200.f, 56.f}, TextAlignment::MiddleLeft, true);
    added.SetColor(kGold);
    // Left empty here and kept in no ref; like the notices above, it can be reached by its name
    // alone, so the name must not change.
    Ui().Stretched(formation, "Character buttons");
}

void Builder::BuildUnitPanel(Object& parent) {
    // Rows enough for the fullest tab.
    std::array<int, kUnitTabCount> perTab{};
    // The tab number is used as an index without a check, so a unit's tab has to be one of the
    // kUnitTabCount tabs.
    for (const UnitButtonInfo& u : in.units) {
        ++perTab[static_cast<size_t>(u.tab)];
    }
    const int fullest = *std::max_element(perTab.begin(), perTab.end());
    // Rounds up to whole rows and keeps at least one. Seven units in the fullest tab give (7 + 2)
    // / 3 = 3 rows, 388 units high, and a panel of 408. That ends at 92 + 408 = 500, above the
    // clear button's top at 720 - 178 = 542. A fourth row would reach 632 and cover the buttons
    // below.
    const int rows = std::max(1, (fullest + kUnitColumns - 1) / kUnitColumns);
    const float rowsHeight =
        static_cast<float>(rows) * (kUnitButtonSize.y + kUnitButtonGap) - kUnitButtonGap;
    const float tabsHeight = kUnitTabCount * (kTabSize.y + kTabGap) - kTabGap;
    const float unitsWidth = kUnitColumns * (kUnitButtonSize.x + kUnitButtonGap) - kUnitButtonGap;
    // Three paddings across: left of the tabs, between tabs and units, and right of the units.
    // That makes 132 + 316 + 30 = 478.
    const vec2 panelSize{kTabSize.x + unitsWidth + 3.f * kPanelPadding,
                         std::max(rowsHeight, tabsHeight) + 2.f * kPanelPadding};

    Object& panel = Ui().Placed(parent, "Unit Panel", kTopRight, {-12.f, -kPanelTop}, panelSize);
    Ui().Image(panel, PanelSprite(), kPanelColor);
    auto& select = panel.AddComponent<game::UnitsSelectUI>();
    auto& tabs = panel.AddComponent<game::UnitsSelectTabs>();
    out.unitsSelect = RefOf(select);
    out.unitsTabs = RefOf(tabs);
    select._lockedSprite = LockedSprite();

    // Finds the lowest unlock level in a tab, with 0 standing for no unit seen yet. Levels 5, 3
    // and 8 leave 5, then 3, then 3. A tab without units keeps 0 and is raised to 1 where the tab
    // button takes its level.
    std::array<int, kUnitTabCount> tabLevel;
    tabLevel.fill(0);
    for (const UnitButtonInfo& u : in.units) {
        int& level = tabLevel[static_cast<size_t>(u.tab)];
        level = level == 0 ? u.unlockLevel : std::min(level, u.unlockLevel);
    }

    // Tab buttons down the left, each with its page beside them.
    using TabOp = void (game::UnitsSelectTabs::*)();
    // Same order as kTabNames: the entry at t opens the page at t.
    constexpr std::array<TabOp, kUnitTabCount> kTabOps = {
        &game::UnitsSelectTabs::SetTabMelee, &game::UnitsSelectTabs::SetTabPistol,
        &game::UnitsSelectTabs::SetTabProjectile, &game::UnitsSelectTabs::SetTabRifle,
        &game::UnitsSelectTabs::SetTabMisc};
    std::array<Object*, kUnitTabCount> pages{};
    std::array<Object*, kUnitTabCount> tabMarks{};
    for (int t = 0; t < kUnitTabCount; ++t) {
        const float y = -kPanelPadding - static_cast<float>(t) * (kTabSize.y + kTabGap);
        engine::UiButton& tab =
            Ui().Button(panel, (std::string(kTabNames[t]) + " Tab").c_str(), kTabNames[t], kTopLeft,
                        {kPanelPadding, y}, kTabSize, kTabColor, kLabelText);
        tab.BindClick(tabs, kTabOps[t]);
        // The tab button follows the earliest unit inside it, so a tab does not ask for a higher
        // level than its first usable unit does.
        tab.GetObject().AddComponent<game::EnableTabOnLevel>()._neededLevel =
            std::max(1, tabLevel[t]);
        out.tabButtons[t] = RefOf(tab);
        // The open tab is marked with a bright frame.
        Object& mark = Ui().Stretched(tab.GetObject(), "Open Mark", {-3.f, -3.f}, {-3.f, -3.f});
        Ui().Image(mark, FrameSprite(), kGold).SetRaycastTarget(false);
        tabMarks[t] = &mark;
        // A coloured bar names the tab's colour on its button.
        Ui().Image(Ui().Placed(tab.GetObject(), "Tab Colour", {0.5f, 0.f}, {0.f, 3.f},
                               {kTabSize.x - 20.f, 5.f}),
                   PlainSprite(), kTabColors[t]);

        Object& page = Ui().Element(panel, (std::string(kTabNames[t]) + " Units").c_str());
        auto* pageRect = page.GetComponent<engine::UiRect>();
        // The page fills the panel except for the tab column. The left inset is 2 × 10 + 132 = 152
        // and the right one 10, which in a panel 478 wide leaves 316, exactly three buttons with
        // their two gaps. All pages lie on the same spot, so no more than one should be shown at a
        // time.
        pageRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        pageRect->SetOffsets({2.f * kPanelPadding + kTabSize.x, kPanelPadding},
                             {-kPanelPadding, -kPanelPadding});
        pages[t] = &page;
    }
    // The indices are spelled out because the component has a named field per page; they must
    // agree with the order of UnitTab.
    tabs._unitsMelee = pages[0];
    tabs._unitsPistol = pages[1];
    tabs._unitsProjectile = pages[2];
    tabs._unitsRifle = pages[3];
    tabs._unitsMisc = pages[4];
    for (int t = 0; t < kUnitTabCount; ++t) {
        // The frame follows the page's own state instead of the button's click, so it is right as
        // well when code opens a tab.
        auto& follow = out.tabButtons[t]->GetObject().AddComponent<MarkWhileShown>();
        follow.shown = pages[t];
        follow.mark = tabMarks[t];
    }

    // "New" markers on the pistol, projectile and rifle tabs.
    auto marker = [&](int t) -> Object* {
        Object& m = Ui().Placed(out.tabButtons[t]->GetObject(), "New Tab Marker", kTopRight,
                                {6.f, 8.f}, {52.f, 26.f});
        Ui().Image(m, RoundedSprite(), kRed);
        Ui().Text(Ui().Stretched(m, "Label"), "NEW", kSmallText, TextAlignment::MiddleCenter, true);
        return &m;
    };
    tabs._squareNewTabPistol = marker(static_cast<int>(UnitTab::Pistol));
    tabs._squareNewTabProjectile = marker(static_cast<int>(UnitTab::Projectile));
    tabs._squareNewTabRifle = marker(static_cast<int>(UnitTab::Rifle));

    // The card of the unit under the pointer, left of the panel.
    Object& cardObject = Ui().Placed(parent, "Unit Card", kTopRight,
                                     {-24.f - panelSize.x, -kPanelTop}, kUnitCardSize);
    // The card appears while the pointer is over a button, so its image must not take the pointer
    // itself.
    Ui().Image(cardObject, PanelSprite(), kModalColor).SetRaycastTarget(false);
    // The component sits on the unit panel while the card it controls is a sibling of that panel,
    // placed left of it: with a panel 478 wide the card's right edge is at -24 - 478 = -502.
    auto& card = panel.AddComponent<game::UnitCard>();
    card._card = &cardObject;
    card._title = &Ui().Label(cardObject, "Title", "", kLabelText + 2.f, kTopCenter, {0.f, -10.f},
                              {kUnitCardSize.x - 24.f, 34.f}, TextAlignment::MiddleCenter, true);
    card._title->SetColor(kGold);
    card._text =
        &Ui().Label(cardObject, "Text", "", kSmallText, kTopLeft, {16.f, -50.f},
                    {kUnitCardSize.x - 32.f, kUnitCardSize.y - 60.f}, TextAlignment::UpperLeft);
    out.unitCard = RefOf(card);

    // Counts the next free place in each tab, so units fill their page in the order in which the
    // inputs list them.
    std::array<int, kUnitTabCount> slots{};
    out.unitButtons.clear();
    for (const UnitButtonInfo& u : in.units) {
        const auto t = static_cast<size_t>(u.tab);
        Object& button = BuildUnitButton(*pages[t], u, slots[t]++);
        // Button and unlock level are parallel lists: the same position means the same unit.
        // Append to both or to neither.
        select._unitsButtons.emplace_back(&button);
        select._unitUnlockLevel.push_back(u.unlockLevel);
        out.unitButtons.push_back(RefOf(*button.GetComponent<engine::UiButton>()));
        // Units without a kind, or whose kind has no data, get a button but no card entry. The
        // price on the card goes through GoldFakeMultiplier.
        if (const game::UnitData* data =
                u.kind.empty() ? nullptr : game::GetUnitData().Find(u.kind)) {
            const UnitCardLines lines =
                MakeUnitCard(u.name, u.price * game::GameModel::GoldFakeMultiplier, *data);
            card._entries.push_back({&button, lines.title, lines.text});
        }
    }
}

// Makes one unit's button with its portrait, name, price and selection frame. The slot is the
// place within the tab and sets the position; info.index is the unit's number in the troop list
// and is what a press selects. Mixing them up would leave the grid looking right while buying the
// wrong unit.
Object& Builder::BuildUnitButton(Object& page, const UnitButtonInfo& info, int slot) {
    const int column = slot % kUnitColumns;
    const int row = slot / kUnitColumns;
    // Slot 4 is column 1, row 1 and sits at 108 to the right and 132 down; y is negative because
    // positions count upward from the page's top.
    const vec2 at{static_cast<float>(column) * (kUnitButtonSize.x + kUnitButtonGap),
                  -static_cast<float>(row) * (kUnitButtonSize.y + kUnitButtonGap)};
    Object& o = Ui().Placed(page, ("Unit " + std::to_string(info.index)).c_str(), kTopLeft, at,
                            kUnitButtonSize);
    Ui().Image(o, RoundedSprite(), kButtonColor);
    auto& click = o.AddComponent<engine::UiButton>();
    auto& select = o.AddComponent<game::ButtonSelectCharacter>();
    click.BindClick(select, &game::ButtonSelectCharacter::OnPress);
    select.index = info.index;
    select._neededLevel = info.unlockLevel;

    // The kind's own figure in the player's colour; a plain figure in the tab's colour without.
    engine::UiImage& portrait =
        info.portrait
            ? Ui().Image(Ui().Placed(o, "Portrait", kTopCenter, {0.f, -4.f}, {64.f, 64.f}),
                         info.portrait, engine::colors::kWhite)
            : Ui().Image(Ui().Placed(o, "Portrait", kTopCenter, {0.f, -6.f}, {56.f, 56.f}),
                         PortraitSprite(), kTabColors[static_cast<size_t>(info.tab)]);
    select._unitImage = &portrait;
    // Made for both kinds of portrait, since the button component holds a pointer to its
    // WeaponContainerUI. With a portrait it just has no image.
    Object& weapon = Ui().Placed(o, "Weapon", kTopRight, {-4.f, -32.f}, {30.f, 30.f});
    // A portrait holds the kind's own weapon already; the plain figure gets the sword beside it.
    if (!info.portrait) {
        Ui().Image(weapon, WeaponSprite(), kTextColor);
    }
    select._weaponContainerUI = &weapon.AddComponent<game::WeaponContainerUI>();
    // Two lines for the longer names.
    Ui().Label(o, "Name", info.name, kSmallText - 2.f, {0.5f, 0.f}, {0.f, 26.f},
               {kUnitButtonSize.x - 6.f, 40.f});
    // The number centred right of its coin.
    Object& price =
        Ui().Placed(o, "Price", {0.5f, 0.f}, {11.f, 2.f}, {kUnitButtonSize.x - 34.f, 24.f});
    // Left empty here and handed to the button component. The price box is 66 wide and shifted 11
    // to the right, with the coin hanging 22 to its left, so coin and number together run from 6
    // to 94 on a button 100 wide and look centred.
    engine::UiText& priceText =
        Ui().Text(price, "", kSmallText + 2.f, TextAlignment::MiddleCenter, true);
    priceText.SetColor(kGold);
    Ui().Image(Ui().Placed(price, "Coin", kMiddleLeft, {-22.f, 0.f}, {20.f, 20.f}), CoinSprite(),
               kTextColor);
    select._priceText = &priceText;
    // A locked kind says when it comes, where its price would be.
    if (game::GameModel::Level() < info.unlockLevel) {
        // The level is read while the UI is built, so the label exists just for units locked at
        // that moment. A level gained afterwards shows when the scene is built again.
        engine::UiText& unlock =
            Ui().Label(o, "Unlock Text", "unlocks at level " + std::to_string(info.unlockLevel),
                       kSmallText - 3.f, {0.5f, 0.f}, {0.f, 3.f}, {kUnitButtonSize.x - 4.f, 24.f},
                       TextAlignment::MiddleCenter, true);
        unlock.SetColor(ColorFromHex(0xffe08a));
    }

    // The selection frame, drawn over the rest and hidden until the button is selected.
    engine::UiImage& frame = Ui().Image(
        Ui().Stretched(o, "Select Frame", {-3.f, -3.f}, {-3.f, -3.f}), FrameSprite(), kGold);
    // It lies over the whole button, so it must not take the tap. The image is disabled rather
    // than the object, and the button component shows it by enabling the image.
    frame.SetRaycastTarget(false);
    frame.SetEnabled(false);
    select._unitSelectSquare = &frame;
    return o;
}

// Builds the view shown while the fight runs: tactic buttons at the left, pause, speed and
// settings at the top right, special modes along the top. The panel is switched off at the end,
// and the mode panels go on the canvas beside it, not inside it.
void Builder::BuildBattleUi() {
    Object& battle = Ui().Stretched(*canvas, "Battle UI");
    gameUI->_battleUI = &battle;

    // Tactics, in the left tenth of the screen.
    Object& tactics = Ui().Placed(battle, "Tactics", kMiddleLeft, {10.f, 0.f}, {116.f, 290.f});
    auto& buttons = tactics.AddComponent<game::UnitActionsButtons>();
    out.tactics = RefOf(buttons);
    // Created before the buttons so that it is drawn behind them, and it reaches 6 units past them
    // on all sides. It takes no taps; the component switches it together with the tactics.
    Object& backdrop = Ui().Stretched(tactics, "Tactics Backdrop", {-6.f, -6.f}, {-6.f, -6.f});
    Ui().Image(backdrop, RoundedSprite(), kDimColor).SetRaycastTarget(false);
    buttons._showUnitActionsBackground = &backdrop;
    buttons._colorSelected = kSelectedTactic;
    buttons._colorSelectable = kSelectableTactic;
    // Builds one round tactic button and returns its image, button and selection ring, which the
    // component keeps separately because it colours the image and shows the ring on its own. The
    // ring reaches 8 units beyond the button and ignores taps.
    auto tactic = [&](const char* name, const char* caption, float y) {
        Object& o = Ui().Placed(tactics, name, kTopCenter, {0.f, y}, kTacticButtonSize);
        engine::UiImage& image = Ui().Image(o, CircleSprite(), kSelectableTactic);
        auto& button = o.AddComponent<engine::UiButton>();
        Ui().Label(o, "Label", caption, kSmallText + 2.f, kCenter, {0.f, 0.f}, {100.f, 30.f},
                   TextAlignment::MiddleCenter, true)
            .SetColor(ColorFromHex(0x14202e));
        Object& ring = Ui().Stretched(o, "Selection Ring", {-8.f, -8.f}, {-8.f, -8.f});
        Ui().Image(ring, RingSprite(), kTextColor).SetRaycastTarget(false);
        return std::tuple<engine::UiImage*, engine::UiButton*, Object*>{&image, &button, &ring};
    };
    // In a column 290 high the first button runs from 20 to 124 and the second from 160 to 264,
    // leaving 36 between them for both rings.
    auto [attackImage, attackButton, attackRing] = tactic("Attack Button", "ATTACK", -20.f);
    auto [defendImage, defendButton, defendRing] = tactic("Defend Button", "DEFEND", -160.f);
    buttons._imageAttack = attackImage;
    buttons._buttonAttack = attackButton;
    buttons._circleAttack = attackRing;
    buttons._imageDefense = defendImage;
    buttons._buttonDefnse = defendButton;
    buttons._circleDefense = defendRing;
    attackButton->BindClick(buttons, &game::UnitActionsButtons::OnSelectAttack);
    defendButton->BindClick(buttons, &game::UnitActionsButtons::OnSelectDefense);
    out.attackButton = RefOf(*attackButton);
    out.defendButton = RefOf(*defendButton);

    engine::UiButton& pause = IconButton(battle, "Pause Button", PauseSprite(), kTopRight,
                                         {-16.f, -16.f}, kRoundButtonSize);
    Bind(pause, &game::GameController::OnButtonPause);
    out.pauseButton = RefOf(pause);
    BuildSpeedButton(battle);
    SettingsOpener(battle, {-16.f - kRoundButtonSize.x - 12.f, -16.f});

    // The special modes, in the top strip.
    Object& row = Ui().Placed(battle, "Premium Buttons", kTopCenter, {0.f, -12.f},
                              {4.f * (kModeButtonSize.x + 12.f), kModeButtonSize.y});
    // GameUI gets the whole row, so the four mode buttons can be shown or hidden in one step.
    gameUI->_premiumButtons = &row;
    struct Mode {
        const char* name;
        const char* title;
        game::PremiumModes mode;
    };
    const Mode modes[] = {{"Sniper Mode Button", "Sniper", game::PremiumModes::SniperMode},
                          {"Rocket Mode Button", "Rocket", game::PremiumModes::RPGMode},
                          {"Airstrike Mode Button", "Airstrike", game::PremiumModes::AirstrikeMode},
                          {"Healing Mode Button", "Healing", game::PremiumModes::HealingMode}};
    for (int i = 0; i < 4; ++i) {
        // Buttons are 132 wide with a gap of 12, so they start at 0, 144, 288 and 432.
        const float x = static_cast<float>(i) * (kModeButtonSize.x + 12.f);
        engine::UiButton& b = Ui().Button(row, modes[i].name, "Use", kTopLeft, {x, 0.f},
                                          kModeButtonSize, ColorFromHex(0x8e44ad), kLabelText);
        // The mode's name above the caption.
        b.GetObject()
            .GetTransform()
            .Find("Label")
            ->GetObject()
            .GetComponent<engine::UiRect>()
            ->Stretch({0.f, 0.f}, {0.f, kModeButtonSize.y * 0.45f});
        Ui().Label(b.GetObject(), "Mode Name", modes[i].title, kLabelText, kTopCenter, {0.f, -4.f},
                   {kModeButtonSize.x, 36.f}, TextAlignment::MiddleCenter, true)
            .SetColor(kGold);
        // One component type serves all four modes; the mode value tells them apart. It also gets
        // the lower caption, "Use" at first, so that it can change the wording. The child is found
        // by the name "Label" that the maker gives a caption, and the result is used unchecked.
        auto& press = b.GetObject().AddComponent<game::PremiumModeButton>();
        press._mode = modes[i].mode;
        press._text =
            b.GetObject().GetTransform().Find("Label")->GetObject().GetComponent<engine::UiText>();
        b.BindClick(press, &game::PremiumModeButton::OnPress);
        out.modeButtons.push_back(RefOf(b));
    }

    BuildHealingPanel(battle);
    // Hidden after its contents are built; the formation view is what the player sees first.
    battle.SetActive(false);
    BuildModePanels(battle);
}

// The healing mode has no screen of its own: its hint and meter belong to the battle panel and go
// away with it. This back button is the first in out.modeBackButtons, ahead of the sniper, rocket
// and airstrike ones, because this method runs before BuildModePanels.
void Builder::BuildHealingPanel(Object& battleUi) {
    Object& hint = Panel(battleUi, "Healing Tutorial", kTopRight,
                         {-16.f - 2.f * (kRoundButtonSize.x + 12.f), -12.f}, kHealingPanelSize);
    gameUI->_healingTutorial = &hint;
    Ui().Label(hint, "Hint", "Tap the field to heal your units", kSmallText, kTopCenter,
               {0.f, -8.f}, {kHealingPanelSize.x - 16.f, 28.f});
    // Comes before the meter so that it lies behind it. It is 12 wider and 12 higher, from 40 to
    // 76 down against the meter's 46 to 70, which leaves a rim of 6 all round.
    Object& glow = Ui().Placed(hint, "Health Bar Glow", kTopCenter, {0.f, -40.f},
                               {kHealingPanelSize.x - 12.f, 36.f});
    Ui().Image(glow, RoundedSprite(), ColorFromHex(0x7dff7a, 0.6f)).SetRaycastTarget(false);
    gameUI->HealthBarGlow = &glow;
    engine::UiSlider& meter = Slider(hint, "Health Slider", kTopCenter, {0.f, -46.f},
                                     {kHealingPanelSize.x - 24.f, 24.f}, 0.f, 1.f, 1.f);
    // A meter, not a control.
    meter.SetInteractable(false);
    // A control that cannot be used is tinted with the disabled colour. White there keeps the
    // meter at full colour instead of greying it out.
    engine::UiColorBlock plain;
    plain.disabled = engine::colors::kWhite;
    meter.SetColors(plain);
    gameUI->HealthSlider = &meter;
    engine::UiButton& back = Ui().Button(hint, "Back Button", "Back", {0.5f, 0.f}, {0.f, 8.f},
                                         {140.f, 40.f}, kButtonColor, kLabelText);
    Bind(back, &game::GameController::OnButtonBackToSpectatorMode);
    out.modeBackButtons.push_back(RefOf(back));
    // Hint and glow have separate switches: the glow stays off when the hint appears until
    // something turns it on.
    glow.SetActive(false);
    hint.SetActive(false);
}

// Builds the three full-screen mode panels from one table, where a pointer to member says which
// GameUI field receives the panel. They hang on the canvas and not on the battle panel, because a
// mode hides the battle panel and would hide them with it.
void Builder::BuildModePanels(Object& battleUi) {
    struct ModePanel {
        const char* name;
        const char* title;
        engine::Ref<Object> game::GameUI::*field;
    };
    const ModePanel panels[] = {{"Sniper UI", "Sniper rifle", &game::GameUI::_sniperUI},
                                {"Rocket UI", "Rocket launcher", &game::GameUI::_rocketUI},
                                {"Airstrike UI", "Airstrike", &game::GameUI::_airstrikeUI}};
    for (const ModePanel& p : panels) {
        Object& panel = Ui().Stretched(*canvas, p.name);
        Ui().Label(panel, "Title", p.title, kHeadingText, kTopCenter, {0.f, -20.f}, {600.f, 56.f},
                   TextAlignment::MiddleCenter, true);
        engine::UiButton& back = Ui().Button(panel, "Back Button", "Back", kTopLeft, {16.f, -16.f},
                                             {110.f, 56.f}, kButtonColor, kLabelText);
        Bind(back, &game::GameController::OnButtonBackToSpectatorMode);
        out.modeBackButtons.push_back(RefOf(back));
        // Given to all three panels, though two of them also close by other means; switching an
        // object off twice does no harm.
        panel.AddComponent<ModePanelCloser>().battleUI = &battleUi;
        gameUI->*p.field = &panel;
        panel.SetActive(false);
    }
}

// Builds the pause window, hidden until asked for. Its three buttons are 64 high and start 80
// apart, at 120, 200 and 280, so the last ends at 344 inside the panel's 400.
void Builder::BuildPausePanel() {
    Object& pause = Ui().Stretched(*canvas, "Pause UI");
    gameUI->_pauseUI = &pause;
    // Added before the window so that it lies behind it and darkens the battle.
    Ui().Backdrop(pause, "Shade", kDimColor);
    Object& panel = Panel(pause, "Panel", kCenter, {0.f, 0.f}, {460.f, 400.f}, kModalColor);
    Ui().Label(panel, "Title", "PAUSED", kTitleText, kTopCenter, {0.f, -20.f}, {440.f, 80.f},
               TextAlignment::MiddleCenter, true);
    const vec2 size{300.f, 64.f};
    engine::UiButton& resume =
        Ui().Button(panel, "Resume Button", "Resume", kTopCenter, {0.f, -120.f}, size, kGreen);
    Bind(resume, &game::GameController::OnButtonResume);
    engine::UiButton& restart = Ui().Button(panel, "Restart Button", "Restart", kTopCenter,
                                            {0.f, -200.f}, size, kButtonColor);
    Bind(restart, &game::GameController::OnRestart);
    engine::UiButton& quit =
        Ui().Button(panel, "Quit Button", "Quit", kTopCenter, {0.f, -280.f}, size, kRed);
    Bind(quit, &game::GameController::OnButtonQuit);
    out.resumeButton = RefOf(resume);
    out.restartButton = RefOf(restart);
    out.quitButton = RefOf(quit);
    pause.SetActive(false);
}

// Builds the victory and defeat windows. Their figures are left empty and share one BattleTally,
// which writes the text when the battle has been decided.
void Builder::BuildResultPanels() {
    Object& victory = Ui().Stretched(*canvas, "Victory UI");
    gameUI->_victoryUI = &victory;
    Object& panel = Panel(victory, "Panel", kCenter, {0.f, 40.f}, {560.f, 400.f}, kModalColor);
    Ui().Label(panel, "Title", "VICTORY!", kTitleText, kTopCenter, {0.f, -24.f}, {540.f, 84.f},
               TextAlignment::MiddleCenter, true)
        .SetColor(kGold);
    Object& stars = Ui().Placed(panel, "Stars", {0.5f, 0.f}, {0.f, 40.f}, {380.f, 120.f});
    auto& victoryStars = stars.AddComponent<game::VictoryStars>();
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x -120, 0 and 120. The middle one is larger, 120 against 96, and
        // raised by 10, which gives the row its arch.
        const float x = -120.f + 120.f * static_cast<float>(i);
        const float size = i == 1 ? 120.f : 96.f;
        Object& star = Ui().Placed(stars, ("Star " + std::to_string(i + 1)).c_str(), kCenter,
                                   {x, i == 1 ? 10.f : 0.f}, {size, size});
        Ui().Image(star, StarSprite(), kTextColor).SetRaycastTarget(false);
        // Kept in order from left to right; VictoryStars knows them by position.
        victoryStars._stars.emplace_back(&star);
    }
    // On the canvas rather than on one of the windows, since both start inactive and it serves the
    // two of them.
    auto& tally = canvas->AddComponent<game::BattleTally>();
    tally.victoryText = &Ui().Label(panel, "Result Figures", "", kLabelText, {0.5f, 0.f},
                                    {0.f, 175.f}, {540.f, 80.f});
    victory.SetActive(false);

    Object& lost = Ui().Stretched(*canvas, "You Lost UI");
    gameUI->_youLostUI = &lost;
    Object& lostPanel = Panel(lost, "Panel", kCenter, {0.f, 40.f}, {560.f, 300.f}, kModalColor);
    Ui().Label(lostPanel, "Title", "DEFEAT", kTitleText, kTopCenter, {0.f, -30.f}, {540.f, 84.f},
               TextAlignment::MiddleCenter, true)
        .SetColor(ColorFromHex(0xff5a4a));
    Ui().Label(lostPanel, "Subtitle", "Your army has fallen", kLabelText, {0.5f, 0.f}, {0.f, 120.f},
               {540.f, 40.f});
    tally.defeatText = &Ui().Label(lostPanel, "Result Figures", "", kLabelText, {0.5f, 0.f},
                                   {0.f, 30.f}, {540.f, 80.f});
    lost.SetActive(false);
}

// Builds the settings window with four pages that share one area, a button per page, and the
// controls handed to the Settings component. The controls start at the running or default values
// without raising change events. Rows the game has no use for are built and then hidden, so their
// fields in Settings still point at something.
void Builder::BuildSettingsMenu() {
    Object& menu = Ui().Stretched(*canvas, "Settings Menu");
    settings->_settingsMenu = &menu;
    Ui().Backdrop(menu, "Shade", kDimColor);
    const vec2 panelSize{900.f, 560.f};
    Object& panel = Panel(menu, "Panel", kCenter, {0.f, 0.f}, panelSize, kModalColor);
    Ui().Label(panel, "Title", "Settings", kHeadingText, kTopCenter, {0.f, -14.f}, {400.f, 56.f},
               TextAlignment::MiddleCenter, true);
    engine::UiButton& close =
        Ui().Button(panel, "Close Button", "X", kTopRight, {-14.f, -14.f}, {56.f, 56.f}, kRed);
    close.BindClick(*settings, &game::Settings::closeSettingsMenu);
    out.settingsCloseButton = RefOf(close);

    using PageOp = void (game::Settings::*)();
    struct Page {
        const char* tab;
        const char* name;
        PageOp op;
        engine::Ref<Object> game::Settings::*field;
    };
    // One line per page: button caption, object name, the method that opens it and the field that
    // receives it. The order matters, because the code below takes pages by number: 0 general, 1
    // music, 2 lighting, 3 camera.
    const Page pageDefs[] = {
        {"General", "General Panel", &game::Settings::GeneralPanelActive,
         &game::Settings::generalPanel},
        {"Music", "Music Panel", &game::Settings::MusicPanelActive, &game::Settings::musicPanel},
        {"Lighting", "Lighting Panel", &game::Settings::LightningPanelActive,
         &game::Settings::lightingPanel},
        {"Camera", "Camera Panel", &game::Settings::CameraPanelActive,
         &game::Settings::cameraPanel},
    };
    std::array<Object*, 4> pages{};
    for (int i = 0; i < 4; ++i) {
        engine::UiButton& tab =
            Ui().Button(panel, (std::string(pageDefs[i].tab) + " Page Button").c_str(),
                        pageDefs[i].tab, kTopLeft, {24.f, -90.f - 74.f * static_cast<float>(i)},
                        {190.f, 60.f}, kTabColor, kLabelText);
        tab.BindClick(*settings, pageDefs[i].op);
        out.settingsPageButtons[i] = RefOf(tab);
        Object& page = Ui().Element(panel, pageDefs[i].name);
        auto* rect = page.GetComponent<engine::UiRect>();
        rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        // Leaves room for the page buttons at the left, which end at 24 + 190 = 214, and for the
        // title at the top. In a window of 900 by 560 a page is 636 by 452.
        rect->SetOffsets({240.f, 24.f}, {-24.f, -84.f});
        settings->*pageDefs[i].field = &page;
        // Settings gets the pages twice: by name above, and here as a list that lets it treat them
        // alike, for instance to switch the others off.
        settings->_allUIToActovate.emplace_back(&page);
        pages[i] = &page;
    }

    // Rows of a label and a control, from the top of a page.
    constexpr float kRowHeight = 56.f;
    constexpr vec2 kControlSize{330.f, 44.f};
    // Names the label text + " Label", the form HideRow looks for. Rows start 56 apart, counted
    // down from the top of the page.
    auto rowLabel = [](Object& page, const char* text, int row) {
        Ui().Label(page, (std::string(text) + " Label").c_str(), text, kLabelText, kTopLeft,
                   {0.f, -kRowHeight * static_cast<float>(row)}, {280.f, 44.f},
                   TextAlignment::MiddleLeft);
    };
    // The track is 24 high in a row whose controls are 44 high, so 10 more units down centre it
    // beside its label. It starts at 290, past the label's 280, and ends at 620 of the page's 636.
    auto slider = [&](Object& page, const char* text, int row, float min, float max, float value,
                      bool whole = false) {
        rowLabel(page, text, row);
        return &Slider(page, (std::string(text) + " Slider").c_str(), kTopLeft,
                       {290.f, -kRowHeight * static_cast<float>(row) - 10.f},
                       {kControlSize.x, 24.f}, min, max, value, whole);
    };
    // Returns the object and not the dropdown component, because Settings keeps its dropdowns as
    // objects.
    auto dropdown = [&](Object& page, const char* text, int row, std::vector<std::string> options,
                        int value) -> Object* {
        rowLabel(page, text, row);
        engine::UiDropdown& d = Dropdown(page, (std::string(text) + " Dropdown").c_str(), kTopLeft,
                                         {290.f, -kRowHeight * static_cast<float>(row)},
                                         kControlSize, std::move(options), value);
        return &d.GetObject();
    };

    // The quality choices show the running values and are not applied by code.
    const engine::QualitySettings& quality = world.GetSystem<engine::RenderSystem>().Quality();
    Object& general = *pages[0];
    auto qualityChoice = [&](const char* text, int row, std::vector<std::string> options,
                             int value) {
        Object* o = dropdown(general, text, row, std::move(options), value);
        auto* d = o->GetComponent<engine::UiDropdown>();
        // The chosen index is ignored: these dropdowns share one SetQuality call. The listener
        // holds a Ref by value, so a change that arrives after the settings are gone does nothing,
        // and it captures nothing from this function, which has long returned by then.
        d->onValueChanged.AddListener([ref = engine::Ref<game::Settings>(settings)](int) {
            if (game::Settings* s = ref.Get()) {
                s->SetQuality();
            }
        });
        return o;
    };
    // Turns a sample count into a place in the option list and rounds down between steps: 0 and 1
    // give 0, 2 gives 1, 4 and 6 give 2, 8 and above give 3.
    auto aaIndex = [](int samples) {
        return samples >= 8 ? 3 : samples >= 4 ? 2 : samples >= 2 ? 1 : 0;
    };
    settings->qualityDropdown =
        qualityChoice("Quality", 0, engine::QualitySettings::LevelNames(), quality.qualityLevel);
    // The settings fill in the counts the renderer offers when the scene starts.
    settings->antiAliasingDropdown = dropdown(
        general, "Anti-aliasing", 1, {"Off", "2x", "4x", "8x"}, aaIndex(quality.antiAliasing));
    // Unlike the quality choices this one passes the index on, so anti-aliasing can change by
    // itself.
    settings->antiAliasingDropdown->GetComponent<engine::UiDropdown>()->onValueChanged.AddListener(
        [ref = engine::Ref<game::Settings>(settings)](int option) {
            if (game::Settings* s = ref.Get()) {
                s->OnSelectAntiAliasing(option);
            }
        });
    // Shares row 0 with the quality level, which is hidden further down; showing that row again
    // would put the two on top of each other.
    settings->VsyncDropdown = qualityChoice(
        "V-sync", 0, {"Off", "Every frame", "Every second frame"}, quality.vSyncCount);
    settings->textureQualityDropdown = qualityChoice(
        "Textures", 3, {"Full", "Half", "Quarter", "Eighth"}, quality.masterTextureLimit);
    // Any setting other than one or two bones is shown as the last choice, "4 bones".
    const int blend = quality.skinWeights == engine::SkinWeights::OneBone    ? 0
                      : quality.skinWeights == engine::SkinWeights::TwoBones ? 1
                                                                             : 2;
    settings->blendWeightsDropdown =
        qualityChoice("Blend weights", 4, {"1 bone", "2 bones", "4 bones"}, blend);
    settings->anisotropicFilteringDropdown =
        qualityChoice("Anisotropic", 5, {"Disabled", "Enabled", "Forced"},
                      static_cast<int>(quality.anisotropicFiltering));
    // Three of these fit side by side along the page's lower edge: in 636 units they cover 0 to
    // 196, 220 to 416 and 440 to 636, with gaps of 24.
    const vec2 actionSize{196.f, 52.f};
    engine::UiButton& restart = Ui().Button(general, "Restart Button", "Restart", kBottomLeft,
                                            {0.f, 0.f}, actionSize, kButtonColor, kLabelText);
    restart.BindClick(*settings, &game::Settings::ButtonRestart);
    engine::UiButton& map = Ui().Button(general, "Map Button", "Back to map", {0.5f, 0.f},
                                        {0.f, 0.f}, actionSize, kButtonColor, kLabelText);
    map.BindClick(*settings, &game::Settings::ButtonBackToMap);
    engine::UiButton& reset = Ui().Button(general, "Reset Button", "Reset all data", kBottomRight,
                                          {0.f, 0.f}, actionSize, kRed, kLabelText);
    // Asks first; a confirmed reset starts the game afresh at once.
    BuildResetConfirm(menu, reset);
    // The colour screen again and the privacy window, as the main menu's settings offer them.
    engine::UiButton& colour =
        Ui().Button(general, "Choose Colour Button", "Choose colour again", kTopLeft,
                    {0.f, -2.f * kRowHeight}, {300.f, 48.f}, kButtonColor, kLabelText);
    // These two buttons take row 2 of the page, which no dropdown uses: 300 wide at 0 and at 320,
    // ending level with the controls at 620.
    colour.BindClick(*settings, &game::Settings::ButtonChooseColour);
    engine::UiButton& privacy =
        Ui().Button(general, "Privacy Button", "Privacy", kTopLeft, {320.f, -2.f * kRowHeight},
                    {300.f, 48.f}, kButtonColor, kLabelText);
    privacy.BindClick(*settings, &game::Settings::ButtonPrivacy);
    out.settingsColourButton = RefOf(colour);
    out.settingsPrivacyButton = RefOf(privacy);
    out.settingsRestartButton = RefOf(restart);
    out.settingsMapButton = RefOf(map);
    out.settingsResetButton = RefOf(reset);

    settings->volumeSlider = slider(*pages[1], "Volume", 0, 0.f, 1.f, 1.f);

    Object& lighting = *pages[2];
    settings->brightnessSlider = slider(lighting, "Brightness", 0, 0.f, 1.f, 0.55f);
    // Whole numbers, so the distance moves in steps of one unit between 0 and 150.
    settings->shadowDistanceSlider =
        slider(lighting, "Shadow distance", 1, 0.f, 150.f, quality.shadowDistance, true);
    // Halving turns the cascade count into an index: none or one gives 0, two gives 1, four gives
    // 2.
    settings->shadowCascadesDropdown = dropdown(
        lighting, "Shadow cascades", 2, {"None", "Two", "Four"}, quality.shadowCascades / 2);
    settings->shadowProjectionDropdown =
        dropdown(lighting, "Shadow projection", 3, {"Close fit", "Stable fit"},
                 quality.shadowProjection == engine::ShadowProjection::CloseFit ? 0 : 1);

    Object& cameraPage = *pages[3];
    // These start at the same constants that ApplyFreeCameraSpeeds uses when the store is empty,
    // so the sliders and a scene without this menu agree.
    settings->camMoveSpeedSlider =
        slider(cameraPage, "Move speed", 0, 1.f, 100.f, kStartCamMoveSpeed);
    settings->camZoomSpeedSlider =
        slider(cameraPage, "Zoom speed", 1, 1.f, 100.f, kStartCamZoomSpeed);
    settings->camMouseSensitivitySlider =
        slider(cameraPage, "Mouse sensitivity", 2, 10.f, 300.f, kStartCamMouseSensitivity);
    settings->camClampAngleSlider =
        slider(cameraPage, "Pitch limit", 3, 10.f, 89.f, kStartCamClampAngle);

    // Only what the game applies is shown: the renderer has no use yet for the quality level,
    // texture size, skin weights, anisotropic filtering, shadow cascades or
    // projection, and the camera page belongs to the free camera, which is not built yet. The
    // hidden controls still hold the values the settings store.
    for (Object* o :
         {settings->qualityDropdown.Get(), settings->textureQualityDropdown.Get(),
          settings->blendWeightsDropdown.Get(), settings->anisotropicFilteringDropdown.Get(),
          settings->shadowCascadesDropdown.Get(), settings->shadowProjectionDropdown.Get()}) {
        HideRow(o);
    }
    // Hiding its button is enough to keep the camera page out of reach from this window; page and
    // sliders remain for Settings to use.
    out.settingsPageButtons[3]->GetObject().SetActive(false);

    menu.SetActive(false);
}

void Builder::BuildNotificationWindow() {
    // The component goes on the canvas and not on the window: the window starts inactive, and the
    // component has to stay available to show it.
    auto& notification = canvas->AddComponent<game::NotificationUI>();
    out.notification = RefOf(notification);
    Object& window = Ui().Stretched(*canvas, "Notification Window");
    notification._window = &window;
    Ui().Backdrop(window, "Shade", kDimColor);
    Object& panel = Panel(window, "Panel", kCenter, {0.f, 0.f}, {620.f, 300.f}, kModalColor);
    engine::UiText& text =
        Ui().Label(panel, "Text", "", kHeadingText - 4.f, kTopCenter, {0.f, -30.f}, {580.f, 150.f},
                   TextAlignment::MiddleCenter, true);
    notification._text = &text;
    engine::UiButton& ok =
        Ui().Button(panel, "OK Button", "OK", {0.5f, 0.f}, {0.f, 28.f}, {220.f, 68.f}, kGreen);
    ok.BindClick(notification, &game::NotificationUI::OnButtonOk);
    out.notificationOkButton = RefOf(ok);
    window.SetActive(false);
}

// Undo, repeat last and the look at the opponent's side, beside the unit panel.
void Builder::BuildFormationExtras(Object& formation) {
    // In a column left of battle and clear, under the unit panel.
    const vec2 size{kClearButtonSize.x, 48.f};
    // With battle and clear both 200 wide and 15 from the edge, this column's right edge is at -15
    // - 200 - 12 = -227. Undo starts at 16 and repeat at 16 + 48 + 10 = 74, so the column ends at
    // 122.
    const float left = -15.f - kBattleButtonSize.x - 12.f;
    const float above = 16.f;
    engine::UiButton& undo = Ui().Button(formation, "Undo Button", "UNDO", kBottomRight,
                                         {left, above}, size, kButtonColor, kLabelText);
    // The history is looked up at the click instead of bound now, so the button works whenever one
    // exists by then and does nothing otherwise.
    undo.onClick.AddListener([] {
        if (game::FormationHistory* history = game::FormationHistory::Instance.Get()) {
            history->Undo();
        }
    });
    out.undoButton = RefOf(undo);
    engine::UiButton& repeat =
        Ui().Button(formation, "Repeat Button", "REPEAT LAST", kBottomRight,
                    {left, above + size.y + 10.f}, size, kButtonColor, kLabelText);
    repeat.onClick.AddListener([] {
        if (game::FormationHistory* history = game::FormationHistory::Instance.Get()) {
            history->RepeatLast();
        }
    });
    out.repeatButton = RefOf(repeat);

    // Folds the formation panel away while the view looks over the opponent's half.
    engine::UiButton& scout = Ui().Button(formation, "Scout Button", "OPPONENT \u25b6", kTopRight,
                                          {-16.f - kRoundButtonSize.x - 12.f, -16.f}, {230.f, 64.f},
                                          kTabColor, kLabelText);
    // What gives way while scouting. The battle and clear buttons are used without a check, so
    // they must already be stored in out; the unit panel may be missing and then leaves an empty
    // entry, which the loop skips. The scout button itself is not in the list, as it is the way
    // back.
    std::vector<engine::Ref<Object>> folded = {
        out.unitsSelect ? &out.unitsSelect->GetObject() : nullptr, &out.battleButton->GetObject(),
        &out.clearButton->GetObject(), &undo.GetObject(), &repeat.GetObject()};
    engine::Ref<engine::UiText> caption =
        scout.GetObject().GetTransform().Find("Label")->GetObject().GetComponent<engine::UiText>();
    scout.onClick.AddListener([folded, caption] {
        game::CameraFraming* framing = game::CameraFraming::Instance.Get();
        if (!framing) {
            return;
        }
        // Switches the view first and then asks which mode came of it. Visibility and caption
        // follow that answer rather than a flag of their own, so they cannot drift from the
        // camera. Without a framing component the click has no effect.
        framing->ToggleScouting();
        const bool away = framing->CurrentMode() == game::CameraFraming::Mode::Scouting;
        for (const auto& o : folded) {
            if (Object* obj = o.Get()) {
                obj->SetActive(!away);
            }
        }
        if (engine::UiText* text = caption.Get()) {
            text->SetText(away ? "\u25c0 BACK" : "OPPONENT \u25b6");
        }
    });
    out.scoutButton = RefOf(scout);
}

// "Reset all data" asks before it clears anything; confirmed, the game reloads at once so the
// screen shows the fresh level and gold.
void Builder::BuildResetConfirm(Object& menu, engine::UiButton& reset) {
    // A child of the menu and not of its panel, added after the panel: its shade covers the whole
    // settings window, and closing the menu takes the question away with it.
    Object& confirm = Ui().Stretched(menu, "Reset Confirm");
    Ui().Backdrop(confirm, "Shade", kDimColor);
    Object& panel = Panel(confirm, "Panel", kCenter, {0.f, 0.f}, {640.f, 300.f}, kModalColor);
    Ui().Label(panel, "Title", "Reset all data?", kHeadingText, kTopCenter, {0.f, -24.f},
               {600.f, 56.f}, TextAlignment::MiddleCenter, true);
    Ui().Label(panel, "Text", "Your level, progress and settings\nwill be lost for good.",
               kLabelText, kTopCenter, {0.f, -90.f}, {600.f, 80.f});
    engine::UiButton& cancel = Ui().Button(panel, "Cancel Button", "Cancel", {0.5f, 0.f},
                                           {-140.f, 28.f}, {240.f, 64.f}, kButtonColor, kLabelText);
    engine::UiButton& yes = Ui().Button(panel, "Confirm Button", "Reset", {0.5f, 0.f},
                                        {140.f, 28.f}, {240.f, 64.f}, kRed, kLabelText);
    // The listeners copy this Ref, so they stay valid after this method returns and do nothing
    // once the window is destroyed.
    const engine::Ref<Object> window = &confirm;
    reset.onClick.AddListener([window] {
        if (Object* w = window.Get()) {
            w->SetActive(true);
        }
    });
    cancel.onClick.AddListener([window] {
        if (Object* w = window.Get()) {
            w->SetActive(false);
        }
    });
    // Two actions on one button, deletion bound before the restart. Keep that order: a restart
    // that came first would load the old progress again.
    yes.BindClick(*settings, &game::Settings::DeletePlayerPrefs);
    yes.BindClick(*settings, &game::Settings::ButtonRestart);
    out.settingsResetConfirmButton = RefOf(yes);
    out.settingsResetCancelButton = RefOf(cancel);
    confirm.SetActive(false);
}

// 1×, 2×, 4× below the pause button.
void Builder::BuildSpeedButton(Object& battle) {
    engine::UiButton& speed = Ui().Button(battle, "Speed Button", game::BattleSpeed::Caption(1.f),
                                          kTopRight, {-16.f, -16.f - kRoundButtonSize.y - 12.f},
                                          kRoundButtonSize, kButtonColor, kLabelText);
    // The component sits on the button and holds its caption, so a click that changes the speed
    // can also change the text. The starting caption is the one for speed 1.
    auto& control = speed.GetObject().AddComponent<game::BattleSpeed>();
    control.caption =
        speed.GetObject().GetTransform().Find("Label")->GetObject().GetComponent<engine::UiText>();
    speed.BindClick(control, &game::BattleSpeed::Cycle);
    out.speedButton = RefOf(speed);
}

}  // namespace

// Makes the canvas and everything on it, then returns the refs by value. GameUI and Settings have
// to be created first, since the panels store themselves in their fields. The panels follow from
// back to front, so moving a call also changes what covers what.
GameSceneUi BuildGameSceneUi(engine::World& world, const GameSceneUiInputs& inputs) {
    engine::World::BuildScope batch(world);
    // Lives just for this call. Listeners must therefore not capture the builder; those above hold
    // Refs of their own instead.
    Builder b{world, inputs, {}};

    Object& canvasObject = world.CreateObject("Game UI Canvas");
    // Matching the height keeps the right-hand column whole on wide screens.
    UiMaker::AddCanvas(canvasObject);
    b.canvas = &canvasObject;
    b.out.canvas = &canvasObject;

    b.gameUI = &canvasObject.AddComponent<game::GameUI>();
    b.gameUI->_canvasUI = &canvasObject;
    // Passed through from the inputs, as the camera is made by the scene and not here.
    b.gameUI->_mainCamera = inputs.mainCamera;
    b.out.gameUI = RefOf(*b.gameUI);
    b.settings = &canvasObject.AddComponent<game::Settings>();
    b.out.settings = RefOf(*b.settings);

    // Draw order: later siblings on top.
    b.BuildFormationUi();
    b.BuildBattleUi();
    b.BuildPausePanel();
    b.BuildResultPanels();
    // Two black covers with different starts: this one waits hidden until it is needed, while the
    // overlay after it is left active and so fades out as the scene opens. Both come before the
    // settings menu and the notification window, which therefore stay visible over them.
    Object& temp = Cover(canvasObject, "Black Loading Temp", engine::colors::kBlack, true);
    temp.SetActive(false);
    b.gameUI->_blackLoadingTemp = &temp;
    b.gameUI->_blackLoadingOverlay =
        &Cover(canvasObject, "Black Loading Overlay", engine::colors::kBlack, true);
    b.BuildSettingsMenu();
    // Does not fade: it has to stay up until the next scene replaces this one. Settings shows it
    // through _greyLoading.
    Object& grey = Cover(canvasObject, "Grey Loading", ColorFromHex(0x808080), false);
    // Shown while another scene loads: nothing under it may be pressed.
    grey.GetComponent<engine::UiCanvasGroup>()->SetBlocksRaycasts(true);
    grey.GetComponent<engine::UiImage>()->SetRaycastTarget(true);
    Ui().Label(grey, "Loading", "Loading...", kHeadingText, kCenter, {0.f, 0.f}, {400.f, 60.f});
    grey.SetActive(false);
    b.settings->_greyLoading = &grey;
    // Built last so that a notice lies over everything else, the loading cover included, and its
    // OK button can be reached.
    b.BuildNotificationWindow();
    return b.out;
}

}  // namespace content
