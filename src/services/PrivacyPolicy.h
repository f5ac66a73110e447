#pragma once
// PrivacyPolicy: asks for consent before advertising and analytics run, shows the privacy window
// and its links, keeps the tracking opt-out switch and lets the player withdraw consent. It lives
// in the "Privacy" scene (the first launch) and in the battle and menu scenes; the formation grid
// asks it whether a privacy window is showing before it takes a tap.
//
// The object carrying the advertising component (`_interstitialIntegrationGO`) stays inactive until
// consent is given. Every start limits tracking and turns the opt-out toggle on, whatever was
// stored. Optional parts (consent panel, its arrows and accept button, the opt-out toggle, the
// banner) are skipped when the scene has none.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class UiButton;
class UiCanvasGroup;
class UiToggle;
}  // namespace engine

namespace game {

class PrivacyPolicy : public engine::Component {
public:
    static constexpr std::string_view kAgreedStartPolicy = "AGREED_START_POLICY";
    static constexpr std::string_view kAgreedPolicy = "AGREED_POLICY";
    static constexpr std::string_view kOptOutToggle = "OPT_OUT_TOGGLE";
    static constexpr float kDimmedAcceptAlpha = 0.3f;

    engine::Ref<engine::Object> _mainText;
    engine::Ref<engine::Object> _policyLinks;
    engine::Ref<engine::Object> _UI;
    engine::Ref<engine::Object> _UIBanner;
    engine::Ref<engine::Object> _startPolicy;
    engine::Ref<engine::Object> _startPolicyArrowA;
    engine::Ref<engine::Object> _startPolicyArrowB;
    engine::Ref<engine::UiToggle> _startPolicyToggle;
    engine::Ref<engine::UiButton> _acceptStartPolicyButton;
    engine::Ref<engine::UiToggle> _optOutToggle;
    engine::Ref<engine::UiCanvasGroup> _acceptStartPolicyButtonCanvasGroup;
    engine::Ref<engine::Object> _interstitialIntegrationGO;
    engine::Ref<engine::Object> _optOutDialog2021;
    engine::Ref<engine::Object> _buttonOpenOptOutDialog2021;
    engine::Ref<engine::Object> _fadeOptOut2021;
    engine::Ref<engine::Object> _textGoodbye2021;

    // Where agreeing in the privacy window leads. With no listener it starts the battle; a scene
    // that has its own way into the battle (the menu, through the colour screen) listens here.
    engine::UiEvent<> onAgreedGoOn;

    inline static thread_local engine::Ref<PrivacyPolicy>& Instance =
        engine::PerWorld<PrivacyPolicy, engine::Ref<PrivacyPolicy>>();
    inline static thread_local bool& TempAgreedPolicy = engine::PerWorld<PrivacyPolicy, bool>();

    static int AgreedStartPolicy();
    static void SetAgreedStartPolicy(int value);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool IsUIActive() const;
    bool IsPolicyActive() const;

    void ActivatePolicyGUI();
    void ClosePolicyGUI();
    void ClosePolicyBannerGUI();
    void AgreePolicy();
    static void AgreePolicyReset();
    void OnClickAcceptStartPolicy();
    void UpdateStartPolicyUI();
    void OnToggleTrackingOptOut();

    void OnButtonLinks();
    void ButtonGooglePrivacyPolicy();
    void ButtonChartboostPrivacyPolicy();
    void ButtonVunglePrivacyPolicy();
    void ButtonApplovinPrivacyPolicy();
    void ButtonFlurryPrivacyPolicy();
    void ButtonOtherNetworkPrivacyPolicy();
    // Shows the links panel in place of the main text (the window's "links" tab).
    void ShowPolicyLinks();

    void OnButtonOptOut2021();
    void CloseOptOut2021();
    void OptOut2021Final();
    void OnButtonOptOutQuit();
    void ShowTextGoodbye();
    void ReloadLevel();

    static void DescribeMethods(engine::MethodTable<PrivacyPolicy> m);

private:
    static int AgreedPolicy();
    static void SetAgreedPolicy(int value);
    static int OptOut();
    static void SetOptOut(int value);

    void DisableAllReporting();
    void ResumeReporting();
    void SetTracking(bool doTrack);
    void RefreshToggleTracking();
    void EnableGOs();
    void ActivateStartPolicy();
    void OpenPage(size_t index);
};

// FadeOutPrivacy: fades a panel of the privacy UI in over one second each time it is shown.
class FadeOutPrivacy : public engine::Component {
public:
    engine::Ref<engine::UiCanvasGroup> _canvasGroup;

    void OnEnable() override;
    void OnUpdate() override;
};

}  // namespace game
