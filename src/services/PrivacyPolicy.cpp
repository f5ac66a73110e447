/*
 * Leads the player from consent into the game and keeps the analytics switches in step with the
 * stored answers. OnCreate turns reporting off; OnStart then acts on stored consent or opens the
 * consent panel, whose accept button stores the consent and turns reporting on. The answers are
 * ints in the preferences and so outlast a scene, while the switches belong to
 * AnalyticsIntegration. Withdrawing clears both consents and loads the battle scene again after a
 * short goodbye.
 */
#include "services/PrivacyPolicy.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppSettings.h"

namespace game {

namespace {

constexpr const char* kPrivacyScene = "Privacy";
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kGameScene = "Game";
constexpr float kGoodbyeDelay = 1.5f;
// Runs from the same moment as kGoodbyeDelay, so the goodbye text appears 0.1 before the scene is
// loaded.
constexpr float kReloadDelay = 1.6f;

void SetActive(const engine::Ref<engine::Object>& ref, bool active) {
    if (engine::Object* o = ref.Get()) {
        o->SetActive(active);
    }
}

bool Showing(const engine::Ref<engine::Object>& ref) {
    const engine::Object* o = ref.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

int PrivacyPolicy::AgreedStartPolicy() {
    // A missing entry reads as 0, which means no consent, so a new player is asked.
    return engine::Preferences::Current().GetInt(kAgreedStartPolicy, 0);
}
void PrivacyPolicy::SetAgreedStartPolicy(int value) {
    engine::Preferences::Current().SetInt(kAgreedStartPolicy, value);
}
int PrivacyPolicy::AgreedPolicy() {
    return engine::Preferences::Current().GetInt(kAgreedPolicy, 0);
}
void PrivacyPolicy::SetAgreedPolicy(int value) {
    engine::Preferences::Current().SetInt(kAgreedPolicy, value);
}
int PrivacyPolicy::OptOut() {
    return engine::Preferences::Current().GetInt(kOptOutToggle, 0);
}
void PrivacyPolicy::SetOptOut(int value) {
    engine::Preferences::Current().SetInt(kOptOutToggle, value);
}

void PrivacyPolicy::OnCreate() {
    // Nothing is reported before the player has had a chance to say no.
    DisableAllReporting();
}

void PrivacyPolicy::OnStart() {
    Instance = this;
    // Hidden first, so that the panel shows only if ActivateStartPolicy opens it again below.
    SetActive(_startPolicy, false);
    if (AgreedStartPolicy() != 0) {
        if (GetWorld().SceneName() == kPrivacyScene) {
            // The privacy scene has nothing left to ask, so it goes on to the menu without
            // enabling the advertising object or resuming analytics here.
            GetWorld().LoadScene(kMenuScene);
        } else {
            EnableGOs();
            // Consent given on an earlier run holds: analytics go on again, which creating
            // the component had switched off.
            ResumeReporting();
        }
    } else {
        ActivateStartPolicy();
    }
    SetActive(_UI, false);
    SetActive(_mainText, true);
    SetActive(_policyLinks, false);
    SetActive(_optOutDialog2021, false);
    SetActive(_fadeOptOut2021, false);
    SetActive(_textGoodbye2021, false);
    // Stored before the refresh, which reads it back: with 1 the refresh limits tracking and turns
    // the toggle on. This also overrides what ResumeReporting set from the older stored value.
    SetOptOut(1);
    SetTracking(false);
    RefreshToggleTracking();
}

void PrivacyPolicy::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

bool PrivacyPolicy::IsUIActive() const {
    return Showing(_UI);
}

bool PrivacyPolicy::IsPolicyActive() const {
    // Covers the consent panel as well as the privacy window, which IsUIActive alone reports.
    return IsUIActive() || Showing(_startPolicy);
}

void PrivacyPolicy::DisableAllReporting() {
    AnalyticsSwitches& s = AnalyticsIntegration::Switches();
    s.initializeOnStartup = false;
    s.collection = false;
    s.performanceReporting = false;
    s.limitUserTracking = true;
    s.deviceStatistics = false;
}

void PrivacyPolicy::ResumeReporting() {
    AnalyticsSwitches& s = AnalyticsIntegration::Switches();
    s.initializeOnStartup = true;
    s.collection = true;
    s.performanceReporting = false;
    s.limitUserTracking = true;
    s.deviceStatistics = true;
    // The refresh comes last because the stored opt-out decides limitUserTracking: 1 leaves it
    // true, 0 turns it to false.
    RefreshToggleTracking();
}

void PrivacyPolicy::SetTracking(bool doTrack) {
    AnalyticsIntegration::Switches().limitUserTracking = !doTrack;
}

void PrivacyPolicy::RefreshToggleTracking() {
    engine::UiToggle* toggle = _optOutToggle.Get();
    if (OptOut() == 0) {
        if (toggle) {
            // Set without notifying, so that updating the toggle from the stored value does not
            // count as a click by the player.
            toggle->SetIsOnWithoutNotify(false);
        }
        SetTracking(true);
    } else {
        SetTracking(false);
        if (toggle) {
            toggle->SetIsOnWithoutNotify(true);
        }
    }
}

void PrivacyPolicy::OnToggleTrackingOptOut() {
    const engine::UiToggle* toggle = _optOutToggle.Get();
    // The toggle is the source here and the preference follows it; the refresh then derives the
    // tracking switch from the preference.
    SetOptOut(toggle && toggle->IsOn() ? 1 : 0);
    RefreshToggleTracking();
}

void PrivacyPolicy::EnableGOs() {
    SetActive(_interstitialIntegrationGO, true);
}

void PrivacyPolicy::ActivateStartPolicy() {
    DisableAllReporting();
    SetActive(_startPolicy, true);
    UpdateStartPolicyUI();
}

void PrivacyPolicy::UpdateStartPolicyUI() {
    const engine::UiToggle* toggle = _startPolicyToggle.Get();
    // A missing toggle counts as not agreed, which leaves the accept button disabled and dimmed to
    // 0.3.
    const bool agreed = toggle && toggle->IsOn();
    SetActive(_startPolicyArrowA, !agreed);
    SetActive(_startPolicyArrowB, agreed);
    if (engine::UiButton* accept = _acceptStartPolicyButton.Get()) {
        accept->SetInteractable(agreed);
    }
    if (engine::UiCanvasGroup* group = _acceptStartPolicyButtonCanvasGroup.Get()) {
        group->SetAlpha(agreed ? 1.f : kDimmedAcceptAlpha);
    }
}

void PrivacyPolicy::OnClickAcceptStartPolicy() {
    // Consent is stored before any scene change, so the next scene's OnStart finds it and does not
    // ask again.
    SetAgreedStartPolicy(1);
    EnableGOs();
    ResumeReporting();
    RefreshToggleTracking();
    if (GetWorld().SceneName() == kPrivacyScene) {
        GetWorld().LoadScene(kMenuScene);
    }
    SetActive(_startPolicy, false);
}

void PrivacyPolicy::AgreePolicy() {
    SetAgreedPolicy(1);
    // Listeners replace the default route: with at least one, the battle scene is not loaded from
    // here.
    if (onAgreedGoOn.ListenerCount() > 0) {
        onAgreedGoOn.Invoke();
        return;
    }
    GetWorld().LoadScene(kGameScene);
}

void PrivacyPolicy::AgreePolicyReset() {
    SetAgreedPolicy(0);
}

void PrivacyPolicy::ActivatePolicyGUI() {
    SetActive(_fadeOptOut2021, false);
    engine::Log("AgreedStartPolicy = " + std::to_string(AgreedStartPolicy()));
    // Withdrawing is offered only when there is a start consent to withdraw.
    SetActive(_buttonOpenOptOutDialog2021, AgreedStartPolicy() == 1);
    GetObject().SetActive(true);
    SetActive(_UI, true);
    SetActive(_mainText, true);
    SetActive(_policyLinks, false);
    // The banner gives way to the window, and ClosePolicyGUI brings it back.
    SetActive(_UIBanner, false);
}

void PrivacyPolicy::ClosePolicyGUI() {
    SetActive(_UI, false);
    SetActive(_UIBanner, true);
}

void PrivacyPolicy::ClosePolicyBannerGUI() {
    SetActive(_UIBanner, false);
}

void PrivacyPolicy::ShowPolicyLinks() {
    SetActive(_mainText, false);
    SetActive(_policyLinks, true);
}

void PrivacyPolicy::OpenPage(size_t index) {
    // The index is not checked here; the buttons below pass 0 to 6, so privacyPages needs at least
    // seven entries in that same order.
    OpenWebPage(GetWorld(), AppSettings::Current().privacyPages[index]);
}

void PrivacyPolicy::OnButtonLinks() {
    OpenPage(0);
}
void PrivacyPolicy::ButtonGooglePrivacyPolicy() {
    OpenPage(1);
}
void PrivacyPolicy::ButtonChartboostPrivacyPolicy() {
    OpenPage(2);
}
void PrivacyPolicy::ButtonVunglePrivacyPolicy() {
    OpenPage(3);
}
void PrivacyPolicy::ButtonApplovinPrivacyPolicy() {
    OpenPage(4);
}
void PrivacyPolicy::ButtonFlurryPrivacyPolicy() {
    OpenPage(5);
}
void PrivacyPolicy::ButtonOtherNetworkPrivacyPolicy() {
    OpenPage(6);
}

void PrivacyPolicy::OnButtonOptOut2021() {
    SetActive(_optOutDialog2021, true);
}

void PrivacyPolicy::CloseOptOut2021() {
    SetActive(_optOutDialog2021, false);
}

void PrivacyPolicy::OptOut2021Final() {
    // Both consents are cleared before the reload, so that OnStart in the loaded scene takes the
    // branch that opens the consent panel.
    SetAgreedStartPolicy(0);
    SetAgreedPolicy(0);
    SetActive(_fadeOptOut2021, true);
    // A NotificationUI message may have left the time scale at 0; it goes back to 1 before the two
    // delayed calls are set up.
    GetWorld().SetTimeScale(1.f);
    Invoke("ShowTextGoodbye", kGoodbyeDelay);
    Invoke("ReloadLevel", kReloadDelay);
}

void PrivacyPolicy::OnButtonOptOutQuit() {
    GetWorld().Quit();
}

void PrivacyPolicy::ShowTextGoodbye() {
    SetActive(_textGoodbye2021, true);
}

void PrivacyPolicy::ReloadLevel() {
    GetWorld().LoadScene(kGameScene);
}

void PrivacyPolicy::DescribeMethods(engine::MethodTable<PrivacyPolicy> m) {
    // These texts must match the ones OptOut2021Final passes to Invoke.
    m.Add("ShowTextGoodbye", &PrivacyPolicy::ShowTextGoodbye);
    m.Add("ReloadLevel", &PrivacyPolicy::ReloadLevel);
}

void FadeOutPrivacy::OnEnable() {
    // Starting again from 0 makes the fade replay each time the panel is enabled.
    if (engine::UiCanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.f);
    }
}

void FadeOutPrivacy::OnUpdate() {
    if (engine::UiCanvasGroup* group = _canvasGroup.Get()) {
        // Alpha grows by the time passed and is capped at 1: with updates 0.02 apart, 50 of them
        // reach full opacity.
        group->SetAlpha(std::min(1.f, group->Alpha() + GetWorld().DeltaTime()));
    }
}

}  // namespace game
