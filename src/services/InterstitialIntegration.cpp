#include "services/InterstitialIntegration.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/WorldState.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppSettings.h"

namespace game {

namespace {

// What the mediation SDK would hold.
struct AdStandIn {
    bool consent = false;
    bool validated = false;
    bool initialized = false;
    bool initEventSubscribed = false;
    std::string appKey;
    bool interstitialReady = false;
    bool bannerLoaded = false;
    bool bannerVisible = false;
    int interstitialsShown = 0;
};

AdStandIn& Sdk() {
    return engine::PerWorld<InterstitialIntegration, AdStandIn>();
}

int ClockYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

int CurrentYear() {
    return InterstitialIntegration::YearSource ? InterstitialIntegration::YearSource()
                                               : ClockYear();
}

}  // namespace

void InterstitialIntegration::OnCreate() {
    const AppSettings& settings = AppSettings::Current();
    MEDIATION_APP_KEY_ORM = settings.mediationAppKeyOwn;
    MEDIATION_APP_KEY_PARTNER = settings.mediationAppKeyPartner;
}

// The SDK's "initialisation completed" event only writes a line; it is subscribed while enabled.
void InterstitialIntegration::OnEnable() {
    Sdk().initEventSubscribed = true;
}

void InterstitialIntegration::OnDisable() {
    Sdk().initEventSubscribed = false;
}

void InterstitialIntegration::OnStart() {
    // The saved level, read from the store as GameModel::Level does: the services sit below the
    // game model so that the model can report to them.
    if (engine::Preferences::Current().GetInt("LEVEL", 1) > kNoAdsAboveLevel) {
        return;
    }
    if (!_inited) {
        // Drawn apart from the battle's numbers: only the first battle of a run draws it, and
        // a battle must go the same whether it was the first or not.
        bool partner = false;
        {
            const engine::RandomScope account(
                engine::MixSeed({engine::Random::CurrentSeed(), 0x616473u}));
            partner = engine::Random::Value() <= kPartnerShare;
        }
        MEDIATION_APP_KEY = partner ? MEDIATION_APP_KEY_PARTNER : MEDIATION_APP_KEY_ORM;
        Sdk().validated = true;
        Sdk().consent = true;
        Sdk().appKey = MEDIATION_APP_KEY;
        Sdk().initialized = true;
        AnalyticsIntegration::Switches().limitUserTracking = true;
        // The key itself stays out of the log: logs get pasted into bug reports.
        engine::Log(std::string("ADS init (") +
                    (MEDIATION_APP_KEY == MEDIATION_APP_KEY_PARTNER ? "partner" : "own") +
                    " account)");
        _inited = true;
        if (Sdk().initEventSubscribed) {
            engine::Log("ADS initialisation completed");
        }
    }
    if (!Sdk().interstitialReady) {
        Sdk().interstitialReady = true;
    }
    Sdk().bannerLoaded = true;
    engine::Log(std::string("ADS ReturnedFromGame = ") +
                (AllowShowInterstitial ? "True" : "False"));
    if (AllowShowInterstitial) {
        ShowInterstial();
        AllowShowInterstitial = false;
    }
}

void InterstitialIntegration::ShowInterstial() {
    if (CurrentYear() <= 2018) {
        return;
    }
    const int counter = _adCounter++;
    if (counter > 1) {
        _adCounter = 0;
        if (Sdk().interstitialReady) {
            Sdk().interstitialReady = false;
            ++Sdk().interstitialsShown;
            ShowingInterstitial = true;
            engine::Log("ADS Show Interstitial");
        }
    } else {
        engine::Log("ADS Don't display Interstitial");
        ShowingInterstitial = false;
    }
}

void InterstitialIntegration::ShowBanner() {
    if (Sdk().bannerLoaded) {
        Sdk().bannerVisible = true;
    }
}

void InterstitialIntegration::HideBanner() {
    Sdk().bannerVisible = false;
}

bool InterstitialIntegration::BannerVisible() {
    return Sdk().bannerVisible;
}

int InterstitialIntegration::InterstitialsShown() {
    return Sdk().interstitialsShown;
}

bool InterstitialIntegration::SdkInitialized() {
    return Sdk().initialized;
}

bool InterstitialIntegration::InitEventSubscribed() {
    return Sdk().initEventSubscribed;
}

void InterstitialIntegration::ResetProcessState() {
    Sdk() = AdStandIn{};
    AllowShowInterstitial = false;
    ShowingInterstitial = false;
    _inited = false;
    _adCounter = 0;
    _adCounterGameStart = 0;
}

}  // namespace game
