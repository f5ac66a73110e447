/*
 * Builds the menu side of the game in code: the privacy, main menu and colour-choice scenes, and
 * the service windows that a battle adds on top of its own. A scene builder creates a camera and
 * canvases, calls the smaller window builders, and collects what it made in a local MenuSceneRefs
 * that it stores at the end for LastMenuScene. The window builders follow one pattern: put a
 * component on the canvas, make the controls, bind their clicks to the component's methods and
 * write the objects into its public fields. The components therefore do their work through
 * pointers that are filled in here. RegisterMenuScenes ties the builders to scene names, and
 * FirstSceneName picks the scene to begin with.
 */
#include "content/MenuScenes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/LeaveBattleDialog.h"
#include "campaign/ColorSelectController.h"
#include "campaign/MainMenu.h"
#include "content/ArmyColours.h"
#include "content/UiAnchors.h"
#include "content/UiMakers.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "services/AppSettings.h"
#include "services/AskForReviewUI.h"
#include "services/GameQuitDialog.h"
#include "services/MoreAppsButton.h"
#include "services/PrivacyPolicy.h"
#include "units/MaterialsSettings.h"
#include "units/UnitColors.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::Object;
using engine::SpriteShape;
using engine::TextAlignment;
using glm::vec2;

constexpr float kSmallText = 18.f;
constexpr float kLabelText = 22.f;
// Also handed to the shared UiMaker as its text size, so a change here reaches the buttons that
// pass no size of their own.
constexpr float kButtonText = 28.f;
constexpr float kHeadingText = 40.f;
constexpr float kTitleText = 96.f;

// The services' windows lie over every other canvas of the scene.
constexpr int kServicesSortOrder = 50;

const Color kBackground = ColorFromHex(0x1b2a3a);
const Color kPanelColor = ColorFromHex(0x14202e, 0.97f);
const Color kDimColor = ColorFromHex(0x000000, 0.6f);
const Color kButtonColor = ColorFromHex(0x2d4f73);
const Color kGreen = ColorFromHex(0x3cb043);
const Color kRed = ColorFromHex(0xc0392b);
const Color kGold = ColorFromHex(0xffd23f);
const Color kTextColor = engine::colors::kWhite;
const Color kHintColor = ColorFromHex(0xb8c4d0);

// The same two names register the clips in AddPreviewClips and select them in PreviewPose, so both
// sides have to keep using these constants.
constexpr const char* kPreviewIdleClip = "Menu/Idle";
constexpr const char* kPreviewSwingClip = "Menu/Swing";

// Holds the refs of the latest build. The builders start from a fresh MenuSceneRefs and assign it
// whole, so a field that the latest build did not fill is back at its default and does not keep an
// object of an earlier scene.
MenuSceneRefs& Last() {
    static MenuSceneRefs refs;
    return refs;
}

// ---- sprites ----
const engine::SpriteRef& RoundedSprite() {
    // Made on the first call and shared by later ones. As a function static it is also built after
    // the namespace's colour constants, as long as nothing calls it during start-up, which matters
    // for the sprites below that use them.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Menu/Rounded", {128, 64}, {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}}});
    return s;
}
const engine::SpriteRef& PlainSprite() {
    static const engine::SpriteRef s =
        engine::MakeSprite("Menu/Plain", {16, 16}, {{SpriteShape::Rectangle, {0, 0, 1, 1}}});
    return s;
}
const engine::SpriteRef& CircleSprite() {
    static const engine::SpriteRef s =
        engine::MakeSprite("Menu/Circle", {64, 64}, {{SpriteShape::Circle, {0, 0, 1, 1}}});
    return s;
}
const engine::SpriteRef& RingSprite() {
    // Drawn in white so that the image that shows it supplies the colour; the swatch marks give it
    // gold.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Menu/Ring", {64, 64}, {{SpriteShape::Ring, {0, 0, 1, 1}, kTextColor, 0.f, 0.14f}});
    return s;
}
const engine::SpriteRef& ArrowSprite() {
    // The gold is part of the sprite itself, so the images that show it are given white and not a
    // colour of their own.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Menu/Arrow", {64, 64}, {{SpriteShape::Triangle, {0.1f, 0.1f, 0.8f, 0.8f}, kGold, -90.f}});
    return s;
}
const engine::SpriteRef& CheckSprite() {
    static const engine::SpriteRef s = engine::MakeSprite(
        "Menu/Check", {64, 64}, {{SpriteShape::Check, {0.15f, 0.15f, 0.7f, 0.7f}, kGreen}});
    return s;
}
// A stick figure with a sword: the title's emblem.
const engine::SpriteRef& FigureSprite() {
    // Each rectangle is x, y, width and height as fractions of the sprite, with y counted from the
    // bottom. The sprite is not square, so the head's fractions differ to keep it round: 0.28 of
    // 64 is about 18 wide, and 0.19 of 96 is about 18 high.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Menu/Figure", {64, 96},
        {{SpriteShape::Circle, {0.36f, 0.78f, 0.28f, 0.19f}},
         {SpriteShape::Rectangle, {0.46f, 0.38f, 0.08f, 0.42f}},
         {SpriteShape::Rectangle, {0.2f, 0.62f, 0.6f, 0.05f}, kTextColor, -15.f},
         {SpriteShape::Rectangle, {0.33f, 0.02f, 0.08f, 0.38f}, kTextColor, -18.f},
         {SpriteShape::Rectangle, {0.59f, 0.02f, 0.08f, 0.38f}, kTextColor, 18.f},
         {SpriteShape::Rectangle, {0.78f, 0.55f, 0.05f, 0.42f}, ColorFromHex(0xdddddd), -30.f}});
    return s;
}
// Makes new sprites on each call, unlike the shared ones above. The order counts: the main menu
// sets this list beside the list of pages and cuts it to match.
std::vector<engine::SpriteRef> MoreAppsSprites() {
    return {engine::MakeSprite("Menu/MoreApps1", {64, 64},
                               {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, kGreen, 0.f, 0.2f},
                                {SpriteShape::Star, {0.2f, 0.2f, 0.6f, 0.6f}, kGold}}),
            engine::MakeSprite("Menu/MoreApps2", {64, 64},
                               {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, kRed, 0.f, 0.2f},
                                {SpriteShape::Diamond, {0.2f, 0.2f, 0.6f, 0.6f}, kTextColor}})};
}

// ---- building blocks ----
const UiMaker& Ui() {
    // Created on first use, which in turn makes the two base sprites. The builders share this one
    // maker, so the values given here set the common look of the canvases, labels and buttons.
    static const UiMaker maker({RoundedSprite(), PlainSprite(), kTextColor, kButtonText});
    return maker;
}

// Makes the centred box of a window. Callers parent their controls to the returned object, so the
// offsets they pass count from the box's edges and not from the screen's.
Object& Panel(Object& parent, const char* name, vec2 size) {
    Object& o = Ui().Placed(parent, name, kCenter, {0.f, 0.f}, size);
    Ui().Image(o, RoundedSprite(), kPanelColor);
    return o;
}

// Gives a scene its main camera with a plain background. The menu and privacy scenes use it as it
// is; the colour scene takes the returned camera and aims it at its three-dimensional preview.
engine::Camera& FlatCamera(engine::World& world) {
    Object& o = world.CreateObject("Main Camera");
    o.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.SetClearMode(engine::CameraClear::SolidColor);
    camera.SetBackgroundColor(kBackground);
    return camera;
}

// ---- the privacy windows ----

// The first-launch consent panel: the agreement toggle with its two hint arrows and the accept
// button, dimmed until the toggle is on.
void BuildConsentPanel(Object& canvas, game::PrivacyPolicy& policy, MenuSceneRefs& out) {
    Object& consent = Ui().Stretched(canvas, "Start Policy");
    Ui().Backdrop(consent, "Shade", ColorFromHex(0x0d1620, 0.97f));
    // From here on the component reaches the consent panel through this pointer. The panel is a
    // child of the canvas and not of the policy window, so switching one off leaves the other as
    // it was.
    policy._startPolicy = &consent;
    Object& panel = Panel(consent, "Panel", {820.f, 560.f});
    Ui().Label(panel, "Title", "Before the battle", kHeadingText, kTopCenter, {0.f, -24.f},
               {780.f, 60.f}, TextAlignment::MiddleCenter, true);
    Ui().Label(
        panel, "Text",
        "Battlestrip shows advertisements and counts anonymous events (which screens you open, "
        "which levels you win) to keep the game free and to make it better. Nothing is sent "
        "until you agree. You can read the whole policy first, and withdraw your consent at "
        "any time from the settings.",
        kLabelText, kTopCenter, {0.f, -100.f}, {720.f, 170.f}, TextAlignment::UpperLeft);
    engine::UiButton& read =
        Ui().Button(panel, "Read Policy Button", "Read the privacy policy", kTopCenter,
                    {0.f, -290.f}, {380.f, 50.f}, kButtonColor, kLabelText);
    read.BindClick(policy, &game::PrivacyPolicy::ActivatePolicyGUI);

    // Offsets count from the panel's upper left corner, with negative y going down. Arrow A covers
    // x from 20 to 76, the box from 90 to 142, and the label begins at 160, so the three share a
    // row without touching.
    Object& toggleObject =
        Ui().Placed(panel, "Agree Toggle", kTopLeft, {90.f, -370.f}, {52.f, 52.f});
    engine::UiImage& box = Ui().Image(toggleObject, RoundedSprite(), ColorFromHex(0xf2f2f2));
    auto& toggle = toggleObject.AddComponent<engine::UiToggle>();
    toggle.SetTargetGraphic(&box);
    Object& check = Ui().Stretched(toggleObject, "Checkmark");
    toggle.SetCheckmark(&Ui().Image(check, CheckSprite(), kTextColor));
    // The box starts unticked. The silent setter runs before the listener is attached, so building
    // does not call UpdateStartPolicyUI while the policy's pointers to the toggle, the button and
    // the arrows are still unset.
    toggle.SetIsOnWithoutNotify(false);
    toggle.onValueChanged.AddListener(policy, &game::PrivacyPolicy::UpdateStartPolicyUI);
    Ui().Label(panel, "Agree Label", "I have read the privacy policy and agree to it", kLabelText,
               kTopLeft, {160.f, -370.f}, {600.f, 52.f}, TextAlignment::MiddleLeft);
    policy._startPolicyToggle = &toggle;
    out.consentToggle = &toggle;

    Object& arrowA = Ui().Placed(panel, "Arrow A", kTopLeft, {20.f, -370.f}, {56.f, 56.f});
    Ui().Image(arrowA, ArrowSprite(), kTextColor);
    policy._startPolicyArrowA = &arrowA;

    engine::UiButton& accept = Ui().Button(panel, "Accept Button", "Accept and play", kBottomCenter,
                                           {0.f, 30.f}, {360.f, 76.f}, kGreen);
    accept.BindClick(policy, &game::PrivacyPolicy::OnClickAcceptStartPolicy);
    policy._acceptStartPolicyButton = &accept;
    // The group sits on the button's own object, so one opacity value covers both the button's
    // picture and its caption.
    policy._acceptStartPolicyButtonCanvasGroup =
        &accept.GetObject().AddComponent<engine::UiCanvasGroup>();
    out.acceptButton = &accept;
    // Stands to the left of the accept button: 56 wide and centred on -240 it ends at -212, while
    // the button, 360 wide, begins at -180.
    Object& arrowB = Ui().Placed(panel, "Arrow B", kBottomCenter, {-240.f, 40.f}, {56.f, 56.f});
    Ui().Image(arrowB, ArrowSprite(), kTextColor);
    policy._startPolicyArrowB = &arrowB;
}

// The privacy window: the policy text with the tracking opt-out, the partners' links, and the
// withdrawal of consent with its fade and farewell.
void BuildPolicyWindow(Object& canvas, game::PrivacyPolicy& policy, MenuSceneRefs& out) {
    using game::PrivacyPolicy;
    Object& window = Ui().Stretched(canvas, "Privacy Window");
    Ui().Backdrop(window, "Shade", kDimColor);
    policy._UI = &window;
    Object& panel = Panel(window, "Panel", {900.f, 600.f});
    Ui().Label(panel, "Title", "Privacy", kHeadingText, kTopCenter, {0.f, -20.f}, {860.f, 56.f},
               TextAlignment::MiddleCenter, true);
    // The bare pairs are anchors in fractions of the panel with y going up: {1, 1} is the upper
    // right corner and {0, 1} the upper left. The offsets then move the buttons 20 units inwards.
    engine::UiButton& close = Ui().Button(panel, "Close Button", "Close", {1.f, 1.f},
                                          {-20.f, -20.f}, {130.f, 48.f}, kRed, kLabelText);
    close.BindClick(policy, &PrivacyPolicy::ClosePolicyGUI);
    engine::UiButton& agree = Ui().Button(panel, "Agree Button", "Agree and play", {0.f, 1.f},
                                          {20.f, -20.f}, {220.f, 48.f}, kGreen, kLabelText);
    agree.BindClick(policy, &PrivacyPolicy::AgreePolicy);
    out.agreeButton = &agree;

    // The window has two pages of the panel's full size: this one and the partner links. The
    // title, Close and Agree are children of the panel itself, so they stay visible whichever page
    // is shown.
    Object& main = Ui().Stretched(panel, "Main Text");
    policy._mainText = &main;
    Ui().Label(main, "Policy",
               "What we collect: anonymous game events and, with advertising, what the advertising "
               "partners need to show an advertisement. What we never collect: your name, contacts "
               "or files. Tracking across apps is off unless you switch the opt-out off below. The "
               "full policy is on our web page.",
               kLabelText, kTopCenter, {0.f, -96.f}, {800.f, 160.f}, TextAlignment::UpperLeft);
    Object& optOutObject =
        Ui().Placed(main, "Opt Out Toggle", kTopLeft, {60.f, -290.f}, {48.f, 48.f});
    engine::UiImage& box = Ui().Image(optOutObject, RoundedSprite(), ColorFromHex(0xf2f2f2));
    auto& optOut = optOutObject.AddComponent<engine::UiToggle>();
    optOut.SetTargetGraphic(&box);
    optOut.SetCheckmark(
        &Ui().Image(Ui().Stretched(optOutObject, "Checkmark"), CheckSprite(), kTextColor));
    optOut.onValueChanged.AddListener(policy, &PrivacyPolicy::OnToggleTrackingOptOut);
    policy._optOutToggle = &optOut;
    Ui().Label(main, "Opt Out Label", "Limit tracking (opt out)", kLabelText, kTopLeft,
               {130.f, -290.f}, {500.f, 48.f}, TextAlignment::MiddleLeft);
    engine::UiButton& page =
        Ui().Button(main, "Policy Page Button", "Our privacy page", kBottomLeft, {40.f, 30.f},
                    {260.f, 56.f}, kButtonColor, kLabelText);
    page.BindClick(policy, &PrivacyPolicy::OnButtonLinks);
    engine::UiButton& links = Ui().Button(main, "Links Button", "Partners' policies", kBottomCenter,
                                          {0.f, 30.f}, {260.f, 56.f}, kButtonColor, kLabelText);
    links.BindClick(policy, &PrivacyPolicy::ShowPolicyLinks);
    out.linksButton = &links;
    engine::UiButton& withdraw =
        Ui().Button(main, "Withdraw Button", "Withdraw consent", kBottomRight, {-40.f, 30.f},
                    {260.f, 56.f}, kRed, kLabelText);
    withdraw.BindClick(policy, &PrivacyPolicy::OnButtonOptOut2021);
    // The field takes the button's object and not the button, so the component can show or hide
    // the whole control.
    policy._buttonOpenOptOutDialog2021 = &withdraw.GetObject();
    out.withdrawButton = &withdraw;

    Object& linksPanel = Ui().Stretched(panel, "Policy Links");
    policy._policyLinks = &linksPanel;
    using Op = void (PrivacyPolicy::*)();
    // The position in this table decides the caption: the first entry becomes "Advertising partner
    // 1". The loop below runs to a fixed six, so adding or removing an entry means changing that
    // bound as well.
    const Op partners[] = {
        &PrivacyPolicy::ButtonGooglePrivacyPolicy, &PrivacyPolicy::ButtonChartboostPrivacyPolicy,
        &PrivacyPolicy::ButtonVunglePrivacyPolicy, &PrivacyPolicy::ButtonApplovinPrivacyPolicy,
        &PrivacyPolicy::ButtonFlurryPrivacyPolicy, &PrivacyPolicy::ButtonOtherNetworkPrivacyPolicy,
    };
    for (int i = 0; i < 6; ++i) {
        // Lays the buttons out in two columns. The integer division i / 2 gives both buttons of a
        // pair the same row: i = 2 and i = 3 both get y = -110 - 80 = -190, at x = -200 and x =
        // 200. The last row is at -270.
        const float x = (i % 2 == 0) ? -200.f : 200.f;
        const float y = -110.f - 80.f * static_cast<float>(i / 2);
        engine::UiButton& b = Ui().Button(
            linksPanel, "Partner Button", "Advertising partner " + std::to_string(i + 1),
            kTopCenter, {x, y}, {360.f, 60.f}, kButtonColor, kLabelText);
        b.BindClick(policy, partners[i]);
    }
    engine::UiButton& back = Ui().Button(linksPanel, "Back Button", "Back", kBottomCenter,
                                         {0.f, 30.f}, {200.f, 56.f}, kButtonColor, kLabelText);
    // Back calls the same method that opens the window from the banner, the consent panel and the
    // settings. ActivatePolicyGUI therefore has to work when the window is already open and
    // showing the links, not just when it is closed.
    back.BindClick(policy, &PrivacyPolicy::ActivatePolicyGUI);

    // A sibling of the privacy window and not a child, so hiding the window does not hide the
    // question. It is made after the window on the same canvas and so is drawn over it.
    Object& dialog = Ui().Stretched(canvas, "Withdraw Dialog");
    Ui().Backdrop(dialog, "Shade", kDimColor);
    policy._optOutDialog2021 = &dialog;
    Object& dialogPanel = Panel(dialog, "Panel", {720.f, 360.f});
    Ui().Label(dialogPanel, "Question",
               "Withdraw your consent? Advertising and analytics stop at once, and the game asks "
               "again before it goes on.",
               kLabelText, kTopCenter, {0.f, -30.f}, {640.f, 120.f});
    // The three answers are 200 wide and centred on -230, 0 and 230, which leaves gaps of 30 and
    // keeps the row, 660 in all, inside the panel's 720.
    engine::UiButton& confirm =
        Ui().Button(dialogPanel, "Confirm Button", "Withdraw", kBottomCenter, {-230.f, 40.f},
                    {200.f, 64.f}, kRed, kLabelText);
    confirm.BindClick(policy, &PrivacyPolicy::OptOut2021Final);
    out.withdrawConfirmButton = &confirm;
    engine::UiButton& quit = Ui().Button(dialogPanel, "Quit Button", "Quit the game", kBottomCenter,
                                         {0.f, 40.f}, {200.f, 64.f}, kButtonColor, kLabelText);
    quit.BindClick(policy, &PrivacyPolicy::OnButtonOptOutQuit);
    engine::UiButton& cancel = Ui().Button(dialogPanel, "Cancel Button", "Cancel", kBottomCenter,
                                           {230.f, 40.f}, {200.f, 64.f}, kGreen, kLabelText);
    cancel.BindClick(policy, &PrivacyPolicy::CloseOptOut2021);

    Object& fade = Ui().Backdrop(canvas, "Withdraw Fade", ColorFromHex(0x000000));
    auto& group = fade.AddComponent<engine::UiCanvasGroup>();
    // The fade component changes the opacity of the group on its own object. The farewell below is
    // a child of that object, so it fades together with the black backdrop, while its separate
    // pointer lets the component show or hide the text alone.
    fade.AddComponent<game::FadeOutPrivacy>()._canvasGroup = &group;
    policy._fadeOptOut2021 = &fade;
    engine::UiText& goodbye = Ui().Label(fade, "Goodbye", "Consent withdrawn. Goodbye!",
                                         kHeadingText, kCenter, {0.f, 0.f}, {900.f, 80.f});
    policy._textGoodbye2021 = &goodbye.GetObject();
}

// The small banner left after the privacy window closes: it opens the window again, or goes.
void BuildPrivacyBanner(Object& canvas, game::PrivacyPolicy& policy, MenuSceneRefs& out) {
    // The banner is 330 wide: Open takes 8 to 258 from the left, and the X, 42 wide and 8 from the
    // right edge, takes 280 to 322.
    Object& banner =
        Ui().Placed(canvas, "Privacy Banner", kBottomLeft, {16.f, 16.f}, {330.f, 56.f});
    Ui().Image(banner, RoundedSprite(), kPanelColor);
    engine::UiButton& open = Ui().Button(banner, "Open Button", "Privacy settings", kMiddleLeft,
                                         {8.f, 0.f}, {250.f, 42.f}, kButtonColor, kSmallText);
    open.BindClick(policy, &game::PrivacyPolicy::ActivatePolicyGUI);
    engine::UiButton& close = Ui().Button(banner, "Close Button", "X", {1.f, 0.5f}, {-8.f, 0.f},
                                          {42.f, 42.f}, kRed, kSmallText);
    close.BindClick(policy, &game::PrivacyPolicy::ClosePolicyBannerGUI);
    // Shown once the privacy window has been closed.
    banner.SetActive(false);
    policy._UIBanner = &banner;
    out.banner = &banner;
    out.bannerOpenButton = &open;
    out.bannerCloseButton = &close;
}

// The privacy component with its windows, on a canvas over the scene's own.
game::PrivacyPolicy& BuildPrivacy(engine::World& world, Object* adsObject, MenuSceneRefs& out) {
    // The component sits on the canvas and not on one of its windows, so it stays active while
    // they are hidden. Of the windows built here, the banner alone is switched off by its builder;
    // the others are left active, and what shows at the start is up to the component.
    Object& canvas = Ui().Canvas(world, "Privacy Canvas", kServicesSortOrder);
    auto& policy = canvas.AddComponent<game::PrivacyPolicy>();
    // A battle passes its advertising object, which is switched off here and handed to the
    // component, so it stays off until something activates it. The menu scenes pass null, and then
    // both the component's field and the ref keep their defaults.
    if (adsObject) {
        adsObject->SetActive(false);
        policy._interstitialIntegrationGO = adsObject;
        out.adsObject = adsObject;
    }
    BuildPolicyWindow(canvas, policy, out);
    BuildPrivacyBanner(canvas, policy, out);
    BuildConsentPanel(canvas, policy, out);
    out.privacy = &policy;
    return policy;
}

void BuildReviewWindow(Object& canvas, MenuSceneRefs& out) {
    // The component goes on the canvas because its window is hidden below. On the window itself it
    // would be switched off together with it.
    auto& review = canvas.AddComponent<game::AskForReviewUI>();
    Object& window = Ui().Stretched(canvas, "Review Window");
    Ui().Backdrop(window, "Shade", kDimColor);
    Object& panel = Panel(window, "Panel", {640.f, 320.f});
    Ui().Label(panel, "Question", "Enjoying Battlestrip?\nA rating on the store helps a lot.",
               kHeadingText * 0.8f, kTopCenter, {0.f, -30.f}, {600.f, 140.f});
    engine::UiButton& rate = Ui().Button(panel, "Rate Button", "Rate it", kBottomCenter,
                                         {-130.f, 36.f}, {220.f, 64.f}, kGreen);
    rate.BindClick(review, &game::AskForReviewUI::OnButtonDoReview);
    engine::UiButton& later = Ui().Button(panel, "Later Button", "Not now", kBottomCenter,
                                          {130.f, 36.f}, {220.f, 64.f}, kButtonColor);
    later.BindClick(review, &game::AskForReviewUI::CloseWindow);
    review._window = &window;
    // Hidden from the build on: the component decides when it opens.
    window.SetActive(false);
    out.review = &review;
}

// ---- preview figures ----

// Keeps a preview figure moving: idle, with a swing now and then.
class PreviewPose : public engine::Component {
public:
    // Seconds added to this figure's clock so that neighbours do not move in step. It is set after
    // the component has been added, and is expected to be zero or more.
    float offset = 0.f;
    void OnUpdate() override {
        _time += GetWorld().DeltaTime();
        // Looked up on each update, so the component does nothing while the object has no figure.
        // The clock above still advances in that case.
        auto* figure = GetObject().GetComponent<engine::StickFigureRenderer>();
        if (!figure) {
            return;
        }
        const float t = _time + offset;
        // The remainder of t after whole spans of 4 seconds; the cast to int drops the fraction,
        // which is rounding down because t is not negative. For t = 9.5 the result is 9.5 - 8 =
        // 1.5, which is idle; for t = 7.3 it is 3.3, past 3.1, which is the swing. The swing's
        // share, from 3.1 to 4, is 0.9 seconds, the length given to the clip in AddPreviewClips.
        const float cycle = t - 4.f * static_cast<float>(static_cast<int>(t / 4.f));
        figure->SetPose(cycle < 3.1f ? kPreviewIdleClip : kPreviewSwingClip, cycle);
    }

private:
    float _time = 0.f;
};

void AddPreviewClips() {
    // A static initialised by a lambda runs once in the program, so building the colour scene
    // again does not add the clips a second time. The value itself has no use, and the cast to
    // void below keeps the compiler quiet about it.
    static const bool added = [] {
        engine::ClipLibrary::Add(
            engine::AnimationClip(kPreviewIdleClip, 1.6f, true, engine::PoseKind::Idle));
        engine::ClipLibrary::Add(
            engine::AnimationClip(kPreviewSwingClip, 0.9f, true, engine::PoseKind::AttackSwing));
        return true;
    }();
    (void)added;
}

// ---- the scenes ----

void BuildPrivacyScene(engine::World& world) {
    MenuSceneRefs refs;
    // Declared after refs and so destroyed before it, but after the last statement of the
    // function: by the time the scope ends, Last() already holds this scene's refs. The other
    // scene builders keep the same order.
    engine::World::BuildScope build(world);
    FlatCamera(world);
    Object& canvas = Ui().Canvas(world, "Canvas");
    Ui().Label(canvas, "Title", "BATTLESTRIP", kTitleText, kTopCenter, {0.f, -40.f},
               {1000.f, 120.f}, TextAlignment::MiddleCenter, true, kGold);
    BuildPrivacy(world, nullptr, refs);
    Last() = refs;
}

void BuildMainMenuScene(engine::World& world) {
    MenuSceneRefs refs;
    engine::World::BuildScope build(world);
    FlatCamera(world);
    Object& canvas = Ui().Canvas(world, "Canvas");
    auto& menu = canvas.AddComponent<game::MainMenu>();
    auto& quitDialog = canvas.AddComponent<game::GameQuitDialog>();

    // The title: the game's name over a line of stick figures in every army colour.
    Ui().Label(canvas, "Title", "BATTLESTRIP", kTitleText, kTopCenter, {0.f, -40.f},
               {1000.f, 120.f}, TextAlignment::MiddleCenter, true, kGold);
    Ui().Label(canvas, "Subtitle", "Stick-figure armies on a long strip of ground", kLabelText,
               kTopCenter, {0.f, -150.f}, {900.f, 36.f}, TextAlignment::MiddleCenter, false,
               kHintColor);
    const auto& colours = ArmyColours();
    const float step = 70.f;
    // Centres the row on the canvas by starting half its length to the left. With four colours
    // this is -0.5 * 70 * 3 = -105, and the figures stand at -105, -35, 35 and 105. For an empty
    // list the unsigned subtraction wraps, but the loop then makes nothing and the value goes
    // unused.
    const float first = -0.5f * step * static_cast<float>(colours.size() - 1);
    for (size_t i = 0; i < colours.size(); ++i) {
        Ui().Image(Ui().Placed(canvas, "Emblem Figure", kTopCenter,
                               {first + step * static_cast<float>(i), -200.f}, {48.f, 72.f}),
                   FigureSprite(), colours[i]);
    }

    // The four main buttons share this size. Their offsets go down by 90, so a height of 72 leaves
    // 18 between them.
    const vec2 size{420.f, 72.f};
    engine::UiButton& formation = Ui().Button(canvas, "Formation Battle Button", "Formation battle",
                                              kTopCenter, {0.f, -310.f}, size, kGreen);
    formation.BindClick(menu, &game::MainMenu::OnButtonFormationBattle);
    engine::UiButton& campaign = Ui().Button(canvas, "Campaign Button", "Campaign", kTopCenter,
                                             {0.f, -400.f}, size, ColorFromHex(0xb8860b));
    campaign.BindClick(menu, &game::MainMenu::OnButtonCampaign);
    engine::UiButton& settingsButton = Ui().Button(canvas, "Settings Button", "Settings",
                                                   kTopCenter, {0.f, -490.f}, size, kButtonColor);
    settingsButton.BindClick(menu, &game::MainMenu::OnButtonSettings);
    engine::UiButton& quit =
        Ui().Button(canvas, "Quit Button", "Quit", kTopCenter, {0.f, -580.f}, size, kRed);
    // Goes to the dialog component and not to the menu, because quitting is confirmed first in the
    // window built further down.
    quit.BindClick(quitDialog, &game::GameQuitDialog::OpenQuitDialog);
    refs.formationButton = &formation;
    refs.campaignButton = &campaign;
    refs.settingsButton = &settingsButton;
    refs.quitButton = &quit;

    // Now and then a button that promotes another game.
    Object& moreApps =
        Ui().Placed(canvas, "More Apps Button", kBottomRight, {-30.f, 30.f}, {96.f, 96.f});
    auto& moreImage = Ui().Image(moreApps, RoundedSprite(), kTextColor);
    auto& more = moreApps.AddComponent<game::MoreAppsButton>();
    more._buttonGO = &moreApps;
    more._image = &moreImage;
    more._sprites = MoreAppsSprites();
    more._urls = game::AppSettings::Current().moreAppsPages;
    // Cuts the sprites so that none is left without a page at the same index. With two sprites and
    // one page a single sprite remains, and with no pages the list is empty. Extra pages are left
    // in their list, and the sprites never grow.
    more._sprites.resize(std::min(more._sprites.size(), more._urls.size()));
    moreApps.AddComponent<engine::UiButton>().BindClick(more,
                                                        &game::MoreAppsButton::OnPressMoreApps);

    game::PrivacyPolicy& policy = BuildPrivacy(world, nullptr, refs);
    // Agreeing from the menu starts a formation battle the way its button does: through the
    // colour screen (which passes straight on once a colour is chosen).
    policy.onAgreedGoOn.AddListener(menu, &game::MainMenu::OnButtonFormationBattle);

    Object& settings = Ui().Stretched(canvas, "Settings Panel");
    Ui().Backdrop(settings, "Shade", kDimColor);
    Object& panel = Panel(settings, "Panel", {560.f, 400.f});
    Ui().Label(panel, "Title", "Settings", kHeadingText, kTopCenter, {0.f, -20.f}, {520.f, 56.f},
               TextAlignment::MiddleCenter, true);
    engine::UiButton& colour = Ui().Button(panel, "Choose Colour Button", "Choose colour again",
                                           kTopCenter, {0.f, -110.f}, {400.f, 64.f}, kButtonColor);
    colour.BindClick(menu, &game::MainMenu::OnButtonChooseColorAgain);
    engine::UiButton& privacy = Ui().Button(panel, "Privacy Button", "Privacy", kTopCenter,
                                            {0.f, -190.f}, {400.f, 64.f}, kButtonColor);
    // The settings panel is on the menu's canvas and the privacy windows are on one with a higher
    // sorting order, so the privacy window opens over the settings without closing them.
    privacy.BindClick(policy, &game::PrivacyPolicy::ActivatePolicyGUI);
    engine::UiButton& close = Ui().Button(panel, "Close Button", "Close", kTopCenter, {0.f, -290.f},
                                          {400.f, 64.f}, kGreen);
    close.BindClick(menu, &game::MainMenu::OnButtonCloseSettings);
    menu._settingsPanel = &settings;
    refs.chooseColorButton = &colour;
    refs.privacyButton = &privacy;

    // One step below the privacy canvas, so the privacy windows cover the review question if both
    // are open.
    BuildReviewWindow(Ui().Canvas(world, "Review Canvas", kServicesSortOrder - 1), refs);

    // Quit asks first; a tap on the shade around the question cancels.
    Object& ask = Ui().Stretched(canvas, "Quit Dialog");
    // The shade is made before the panel and is its sibling, so the panel lies over it and a tap
    // on the question does not land on the shade's button.
    Ui().Backdrop(ask, "Shade", kDimColor)
        .AddComponent<engine::UiButton>()
        .BindClick(quitDialog, &game::GameQuitDialog::alertCancelledEvent);
    Object& askPanel = Panel(ask, "Panel", {600.f, 280.f});
    Ui().Label(askPanel, "Question", "Quit the game?", kHeadingText * 0.8f, kTopCenter,
               {0.f, -40.f}, {560.f, 90.f});
    engine::UiButton& quitOk = Ui().Button(askPanel, "Quit Ok Button", "Quit", kBottomCenter,
                                           {-130.f, 36.f}, {220.f, 64.f}, kRed);
    quitOk.BindClick(quitDialog, &game::GameQuitDialog::OnButtonQuitOk);
    engine::UiButton& quitCancel = Ui().Button(askPanel, "Quit Cancel Button", "Cancel",
                                               kBottomCenter, {130.f, 36.f}, {220.f, 64.f}, kGreen);
    quitCancel.BindClick(quitDialog, &game::GameQuitDialog::OnButtonQuitCancel);
    quitDialog._dialog = &ask;
    refs.quitDialog = &quitDialog;
    refs.quitOkButton = &quitOk;
    refs.quitCancelButton = &quitCancel;
    Last() = refs;
}

void BuildColorScene(engine::World& world) {
    // Has to come before the figures are made, since SetPose below refers to the clips by name.
    AddPreviewClips();
    MenuSceneRefs refs;
    engine::World::BuildScope build(world);
    // The palette comes first because both the figures and the swatches below read their colours
    // from it. It must hold at least one colour, as the figures start in the first.
    game::MaterialsSettings& materials = AddMaterialsSettings(world);

    engine::Camera& camera = FlatCamera(world);
    camera.GetObject().GetTransform().SetPosition({0.f, 2.6f, -9.f});
    // Tilted 8 degrees down, the view drops about 1.4 over the 10 units between the camera at z =
    // -9 and the figures at z = 1. From a height of 2.6 it therefore meets them at about 1.2.
    camera.GetObject().GetTransform().SetEulerAngles({8.f, 0.f, 0.f});
    camera.SetClipPlanes(0.3f, 100.f);
    engine::Object& sun = world.CreateObject("Directional Light");
    sun.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    sun.AddComponent<engine::Light>().SetIntensity(0.9f);
    world.GetSystem<engine::RenderSystem>().Settings().ambientLight = {0.5f, 0.52f, 0.56f, 1.f};
    Object& ground = world.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the figures stand.
    ground.GetTransform().SetPosition({0.f, -0.5f, 2.f});
    auto& mesh = ground.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(engine::MeshKind::Box);
    mesh.SetSize({30.f, 1.f, 14.f});
    mesh.SetSharedMaterial(engine::MakeMaterial(ColorFromHex(0x6aa84f), "Ground"));

    // Three of the player's soldiers, dressed in the colour as it is picked.
    const float xs[] = {-2.6f, 0.f, 2.6f};
    for (int i = 0; i < 3; ++i) {
        Object& figureObject = world.CreateObject("Preview Unit");
        figureObject.GetTransform().SetPosition({xs[i], 0.f, 1.f});
        // Half a turn makes the figures face the camera, which looks towards positive z.
        figureObject.GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
        auto& figure = figureObject.AddComponent<engine::StickFigureRenderer>();
        figure.SetScale(1.3f);
        figure.SetProp(i == 1 ? "Spear" : "Sword");
        figure.SetPose(kPreviewIdleClip, 0.f);
        figure.SetBodyColor(materials.Materials.front());
        // The offsets 0, 1.3 and 2.6 spread the swings out. A figure swings once its clock plus
        // offset reaches 3.1 in the cycle: the third at 0.5 seconds, the second at 1.8 and the
        // first at 3.1. Each swing lasts 0.9, so no two overlap.
        figureObject.AddComponent<PreviewPose>().offset = 1.3f * static_cast<float>(i);
        auto& colors = figureObject.AddComponent<game::UnitColors>();
        // Links the figure's renderer to the component that recolours it; a renderer missing from
        // this list would not be reached through it.
        colors._renderers.emplace_back(&figure);
        refs.previews.emplace_back(&figureObject);
    }

    Object& canvas = Ui().Canvas(world, "Canvas");
    auto& controller = canvas.AddComponent<game::ColorSelectController>();
    canvas.AddComponent<game::BackOnEscape>()._scene = kMainMenuScene;
    Ui().Label(canvas, "Title", "Choose your army's colour", kHeadingText, kTopCenter, {0.f, -30.f},
               {900.f, 60.f}, TextAlignment::MiddleCenter, true);
    const int n = materials.ColorCount();
    const float step = 110.f;
    // The same centring as for the emblem row. With five colours the first swatch is at -0.5 * 110
    // * 4 = -220 and the third at 0. A swatch is 88 wide, so 22 is left between neighbours.
    const float first = -0.5f * step * static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        Object& swatch = Ui().Placed(canvas, "Colour Swatch", kBottomCenter,
                                     {first + step * static_cast<float>(i), 150.f}, {88.f, 88.f});
        engine::UiImage& image = Ui().Image(swatch, CircleSprite(), materials.Materials[size_t(i)]);
        auto& button = swatch.AddComponent<engine::UiButton>();
        button.SetTargetGraphic(&image);
        swatch.AddComponent<game::ButtonCharacterColors>();
        auto& select = swatch.AddComponent<game::ColorSelectButton>();
        // The index must be the one used for the swatch's colour above, because it is what ties a
        // press to an entry of Materials. Reordering one without the other would make a swatch
        // select a colour it does not show.
        select._index = i;
        // At 112 against the swatch's 88, the ring reaches 12 units past the circle on each side
        // and so frames it.
        Object& mark = Ui().Placed(swatch, "Selected", kCenter, {0.f, 0.f}, {112.f, 112.f});
        Ui().Image(mark, RingSprite(), kGold);
        select._selectGraphic = &mark;
        button.BindClick(select, &game::ColorSelectButton::OnPress);
        refs.swatches.emplace_back(&button);
        refs.swatchMarks.emplace_back(&mark);
    }
    engine::UiButton& next = Ui().Button(canvas, "Next Button", "Next", kBottomCenter, {0.f, 36.f},
                                         {300.f, 76.f}, kGreen);
    next.BindClick(controller, &game::ColorSelectController::OnButtonNext);
    refs.nextButton = &next;

    // Made last, so it covers the swatches and the Next button when shown. The controller gets it
    // through _loadingUI.
    Object& loading = Ui().Backdrop(canvas, "Loading", ColorFromHex(0x000000, 0.85f));
    Ui().Label(loading, "Text", "Loading...", kHeadingText, kCenter, {0.f, 0.f}, {600.f, 80.f});
    controller._loadingUI = &loading;
    Last() = refs;
}

// Declared early because BuildBattleServices calls it before its definition. Both unnamed
// namespace blocks are the same namespace within one source file, so this names the function
// defined further down.
void BuildLeaveDialog(Object& canvas, MenuSceneRefs& refs);

}  // namespace

// Adds the palette, the privacy windows, the review question and the leave dialog to a world that
// the caller is building. Unlike the scene builders it makes no camera and opens no BuildScope, so
// such a scope has to be the caller's. The advertising object is required here and is switched off
// on the way.
void BuildBattleServices(engine::World& world, engine::Object& adsObject) {
    MenuSceneRefs refs;
    AddMaterialsSettings(world);
    BuildPrivacy(world, &adsObject, refs);
    Object& canvas = Ui().Canvas(world, "Battle Services Canvas", kServicesSortOrder - 1);
    BuildReviewWindow(canvas, refs);
    // Shares the canvas with the review window and is made after it, so the question about leaving
    // is drawn over the one about a rating.
    BuildLeaveDialog(canvas, refs);
    Last() = refs;
}

// Adds the leave dialog alone, for a world that does not want the other services. The stored refs
// are replaced as well, so afterwards LastMenuScene has just the dialog's three entries filled.
void BuildLeaveBattleDialog(engine::World& world) {
    MenuSceneRefs refs;
    BuildLeaveDialog(Ui().Canvas(world, "Leave Battle Canvas", kServicesSortOrder - 1), refs);
    Last() = refs;
}

namespace {

void BuildLeaveDialog(Object& canvas, MenuSceneRefs& refs) {
    // Placed on the canvas, not on the dialog, so that the component stays active while the dialog
    // is hidden and can show it again through _dialog.
    auto& leave = canvas.AddComponent<game::LeaveBattleDialog>();
    Object& dialog = Ui().Stretched(canvas, "Leave Battle Dialog");
    Ui().Backdrop(dialog, "Shade", kDimColor);
    Object& panel = Panel(dialog, "Panel", {600.f, 300.f});
    Ui().Label(panel, "Question", "Leave the battle?\nIt will be lost.", kHeadingText * 0.8f,
               kTopCenter, {0.f, -30.f}, {560.f, 120.f});
    engine::UiButton& go = Ui().Button(panel, "Leave Button", "Leave", kBottomCenter,
                                       {-130.f, 36.f}, {220.f, 64.f}, kRed);
    go.BindClick(leave, &game::LeaveBattleDialog::OnButtonLeave);
    engine::UiButton& stay = Ui().Button(panel, "Stay Button", "Stay", kBottomCenter, {130.f, 36.f},
                                         {220.f, 64.f}, kGreen);
    stay.BindClick(leave, &game::LeaveBattleDialog::OnButtonStay);
    leave._dialog = &dialog;
    refs.leaveDialog = &leave;
    refs.leaveButton = &go;
    refs.stayButton = &stay;
}

}  // namespace

// Builds the privacy windows without an advertising object. The local refs are dropped on return
// and LastMenuScene keeps its earlier content, so callers work through the returned component,
// which belongs to the world.
game::PrivacyPolicy& BuildPrivacyWindows(engine::World& world) {
    MenuSceneRefs refs;
    return BuildPrivacy(world, nullptr, refs);
}

// Stores the builders under their names and builds nothing yet. It has to run before one of these
// scenes is asked for by name.
void RegisterMenuScenes() {
    engine::RegisterScene(kPrivacyScene, BuildPrivacyScene);
    engine::RegisterScene(kMainMenuScene, BuildMainMenuScene);
    engine::RegisterScene(kColorScene, BuildColorScene);
}

// A stored value of 0 means that the start policy has not been agreed to, and the game begins with
// the privacy scene. With another value it goes straight to the main menu.
std::string FirstSceneName() {
    return game::PrivacyPolicy::AgreedStartPolicy() == 0 ? kPrivacyScene : kMainMenuScene;
}

// Returns a reference to the shared record, so the next build changes what the caller sees; copy
// it to compare two scenes. Before the first build it holds defaults.
const MenuSceneRefs& LastMenuScene() {
    return Last();
}

}  // namespace content
