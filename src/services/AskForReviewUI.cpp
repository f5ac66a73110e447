/*
 * Schedules the review window when the component is enabled and opens the store page when the
 * player accepts. OnEnable counts the launch, hides the window and, if MayShow agrees, has
 * OpenWindow called by name after a short random delay. OpenWindow stores the day, which MayShow
 * compares with Today, so a later enable on that day schedules nothing. The launch count and the
 * day live in the preferences, while Instance and didLogLaunch are kept per world.
 */
#include "services/AskForReviewUI.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "services/AppSettings.h"
#include "services/PrivacyPolicy.h"

namespace game {

namespace {

constexpr float kOpenDelay = 0.3f;

int ClockDayOfMonth() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

}  // namespace

int AskForReviewUI::LaunchCounter() {
    return engine::Preferences::Current().GetInt(kLaunchCounter, -1);
}
void AskForReviewUI::SetLaunchCounter(int value) {
    engine::Preferences::Current().SetInt(kLaunchCounter, value);
}
int AskForReviewUI::DayShownReview() {
    // 0 is no day of the month, so a player who has never seen the window passes the day check.
    return engine::Preferences::Current().GetInt(kDayShownReview, 0);
}
void AskForReviewUI::SetDayShownReview(int value) {
    engine::Preferences::Current().SetInt(kDayShownReview, value);
}

int AskForReviewUI::Today() {
    return DayOfMonthSource ? DayOfMonthSource() : ClockDayOfMonth();
}

bool AskForReviewUI::MayShow() {
    // Counting starts at 0, so the third launch stores 2 and is the first to pass.
    return Today() != DayShownReview() && PrivacyPolicy::AgreedStartPolicy() == 1 &&
           LaunchCounter() > 1;
}

void AskForReviewUI::OnEnable() {
    Instance = this;
    if (!didLogLaunch) {
        SetLaunchCounter(LaunchCounter() + 1);
        didLogLaunch = true;
    }
    engine::Log("Review: launch " + std::to_string(LaunchCounter()) + ", today " +
                std::to_string(Today()) + ", last shown " + std::to_string(DayShownReview()));
    CloseWindow();
    if (MayShow()) {
        // A draw of 0.5 gives a delay of 0.3 + 0.3 * 0.5 = 0.45.
        Invoke("OpenWindow", kOpenDelay + kOpenDelay * engine::Random::Value());
    }
}

void AskForReviewUI::OnDestroy() {
    // Another component may have taken over Instance since; only its current holder clears it.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

bool AskForReviewUI::IsUIActive() const {
    const engine::Object* window = _window.Get();
    return window && window->ActiveInHierarchy();
}

void AskForReviewUI::OpenWindow() {
    SetDayShownReview(Today());
    if (engine::Object* window = _window.Get()) {
        window->SetActive(true);
    }
}

void AskForReviewUI::CloseWindow() {
    if (engine::Object* window = _window.Get()) {
        window->SetActive(false);
    }
}

void AskForReviewUI::OnButtonDoReview() {
    const AppSettings& settings = AppSettings::Current();
    std::string page = settings.storePageTemplate;
    // Only the first {0} gives way to the application id; a template without it is opened as it
    // stands.
    if (const size_t at = page.find("{0}"); at != std::string::npos) {
        page.replace(at, 3, settings.applicationId);
    }
    OpenWebPage(GetWorld(), page);
    CloseWindow();
}

void AskForReviewUI::DescribeMethods(engine::MethodTable<AskForReviewUI> m) {
    // Invoke in OnEnable passes this same text, so the two must change together.
    m.Add("OpenWindow", &AskForReviewUI::OpenWindow);
}

}  // namespace game
