#pragma once
// InterstitialIntegration: when advertising is shown. The battle flow shows and hides the banner
// and raises `AllowShowInterstitial` after each finished battle; the next start of this component
// (after the scene reload) consumes it and requests an interstitial, of which every third request
// of the process is shown. Players beyond level 70 get no advertising at all.
//
// There is no ad network in this build: a stand-in inside the .cpp plays the mediation SDK's part
// (an interstitial is ready once loaded, a banner shows once loaded), writes a log line for each
// thing shown and keeps counts that tests read. The random choice of publisher key and the
// once-per-process initialisation happen as they would with a real SDK.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/WorldState.h"

namespace game {

class InterstitialIntegration : public engine::Component {
public:
    static constexpr int kNoAdsAboveLevel = 70;
    // Share of processes that use the partner account.
    static constexpr float kPartnerShare = 0.3f;

    // The two publisher accounts' keys come from the settings file (AppSettings); set on the
    // component when it is created.
    std::string MEDIATION_APP_KEY;
    std::string MEDIATION_APP_KEY_ORM;
    std::string MEDIATION_APP_KEY_PARTNER;
    // The calendar year; the system clock's unless a test sets another source.
    inline static thread_local auto& YearSource =
        engine::PerWorld<InterstitialIntegration, int (*)(), 9>();

    inline static thread_local bool& AllowShowInterstitial =
        engine::PerWorld<InterstitialIntegration, bool, 0>();
    inline static thread_local bool& ShowingInterstitial =
        engine::PerWorld<InterstitialIntegration, bool, 1>();
    inline static thread_local bool& _inited = engine::PerWorld<InterstitialIntegration, bool, 2>();
    inline static thread_local int& _adCounter =
        engine::PerWorld<InterstitialIntegration, int, 0>();
    inline static thread_local int& _adCounterGameStart =
        engine::PerWorld<InterstitialIntegration, int, 1>();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    static void ShowInterstial();
    static void ShowBanner();
    static void HideBanner();

    // ---- the stand-in SDK's state ----
    static bool BannerVisible();
    static int InterstitialsShown();
    static bool SdkInitialized();
    static bool InitEventSubscribed();
    // Back to a fresh process: tests, and each simulated battle so it replays alike.
    static void ResetProcessState();
};

}  // namespace game
