// The platform services on their own: interstitial rationing (the level and calendar rules),
// the more-apps button, the review invitation's cadence, the notification windows, the settings
// file and the https-only page opener.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "content/AppSettingsFile.h"
#include "content/DataFileError.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppSettings.h"
#include "services/AskForReviewUI.h"
#include "services/InterstitialIntegration.h"
#include "services/MoreAppsButton.h"
#include "services/NotificationIntegration.h"
#include "services/NotificationUI.h"
#include "services/NotificationWindow.h"
#include "services/PrivacyPolicy.h"

namespace {

using game::AskForReviewUI;
using game::InterstitialIntegration;

// Tests the platform services in a scripted environment: the day and the year come from two
// file-level variables, and the scenes hold only the objects a case needs. The fixture hands the
// clock functions to the services and puts their process-wide statics back before each case,
// because those statics outlive a test's world. A case then sets the level, the date or a counter,
// lets components start through a frame step, and reads the result from the services' static
// accessors. The web address and settings file tests at the end need no world and do without the
// fixture.
int gToday = 1;
int Today() {
    return gToday;
}
int gYear = 2026;
int Year() {
    return gYear;
}

class Services : public testsupport::WorldTest {
protected:
    // The base set-up comes first, since it provides the world and the preferences store. The rest
    // resets statics that would otherwise carry launches, ad requests or log entries from one test
    // into the next.
    void SetUp() override {
        WorldTest::SetUp();
        InterstitialIntegration::ResetProcessState();
        InterstitialIntegration::YearSource = &Year;
        AskForReviewUI::DayOfMonthSource = &Today;
        AskForReviewUI::didLogLaunch = false;
        game::MoreAppsButton::_levelLoadCounter = 0;
        game::AnalyticsIntegration::ClearLoggedEvents();
        game::AppSettings::SetCurrent(content::DefaultAppSettings());
        gToday = 1;
        gYear = 2026;
    }
    void TearDown() override {
        InterstitialIntegration::ResetProcessState();
        // The two sources point at functions that read this file's variables, so they are taken
        // out again; otherwise later tests in the same process would still get the scripted date.
        InterstitialIntegration::YearSource = nullptr;
        AskForReviewUI::DayOfMonthSource = nullptr;
        WorldTest::TearDown();
    }

    // One scene load with the advertising component: it starts on the next frame.
    void StartAds() {
        // Each call adds another component and leaves the earlier ones in the world, so the totals
        // a test reads build up over all its starts.
        World().CreateObject("Ads").AddComponent<InterstitialIntegration>();
        Step();
    }
    // A launch of the program that reaches a scene with the review window.
    AskForReviewUI& Launch() {
        // Clearing this flag is what makes the next scene count as a new launch. AnotherScene()
        // alone leaves it set, and the launch counter then stays where it was.
        AskForReviewUI::didLogLaunch = false;
        return AnotherScene();
    }
    // A scene with the review window, in the same process.
    AskForReviewUI& AnotherScene() {
        engine::World::BuildScope build(World());
        engine::Object& o = World().CreateObject("Review");
        auto& review = o.AddComponent<AskForReviewUI>();
        // The window must be assigned before the step, because the component starts in that frame.
        // The world owns the object behind the returned reference.
        review._window = &World().CreateObject("Review Window", &o.GetTransform());
        Step();
        return review;
    }
};

// Level 71 is the first one past the limit. The permission is granted anyway, so the level alone
// has to account for the missing advertising.
TEST_F(Services, NoAdvertisingAtAllAboveLevel70) {
    game::GameModel::SetLevel(71);
    InterstitialIntegration::AllowShowInterstitial = true;
    StartAds();
    EXPECT_FALSE(InterstitialIntegration::SdkInitialized());
    InterstitialIntegration::ShowBanner();
    EXPECT_FALSE(InterstitialIntegration::BannerVisible()) << "no banner was even loaded";
    EXPECT_EQ(InterstitialIntegration::InterstitialsShown(), 0);
}

// Runs at level 70, the highest that still has advertising. Seven permitted starts make seven
// requests, and the 3rd and 6th show one, which gives running totals of 0, 0, 1, 1, 1, 2, 2.
TEST_F(Services, EveryThirdPermittedRequestShowsAnInterstitial) {
    game::GameModel::SetLevel(70);
    std::vector<int> shown;
    for (int battle = 1; battle <= 7; ++battle) {
        // Granted anew on each pass, because the start in the next line uses it up.
        InterstitialIntegration::AllowShowInterstitial = true;
        StartAds();
        EXPECT_FALSE(InterstitialIntegration::AllowShowInterstitial) << "the permission is spent";
        shown.push_back(InterstitialIntegration::InterstitialsShown());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 2, 2}));
    // A start without the permission asks for nothing.
    StartAds();
    EXPECT_EQ(InterstitialIntegration::InterstitialsShown(), 2);
    EXPECT_TRUE(InterstitialIntegration::SdkInitialized());
}

TEST_F(Services, BeforeTheYear2019NoRequestShowsOrCounts) {
    gYear = 2018;
    for (int i = 0; i < 5; ++i) {
        InterstitialIntegration::ShowInterstial();
    }
    // The five requests made in 2018 leave the counter at 0, so they give no head start: in 2019
    // it still takes three calls to show the first interstitial.
    EXPECT_EQ(InterstitialIntegration::_adCounter, 0);
    EXPECT_EQ(InterstitialIntegration::InterstitialsShown(), 0);
    gYear = 2019;
    StartAds();  // loads one
    for (int i = 0; i < 3; ++i) {
        InterstitialIntegration::ShowInterstial();
    }
    EXPECT_EQ(InterstitialIntegration::InterstitialsShown(), 1);
}

TEST_F(Services, TheMoreAppsButtonHidesOnTheFirstLoadAndUpToLevel4) {
    struct Case {
        int level;
        int priorLoads;
        bool mayShow;
    };
    // Each case isolates one rule: level 10 on the very first load, level 4 with enough loads
    // behind it, and level 5 on the second load, the lowest values at which the button may appear.
    const Case cases[] = {{10, 0, false}, {4, 5, false}, {5, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", loads " << c.priorLoads);
        game::GameModel::SetLevel(c.level);
        int shown = 0;
        // With a 40 % chance, 400 trials should show the button about 160 times. The tolerance of
        // 0.07 accepts roughly 132 to 188, close to three standard deviations (about 9.8 each)
        // either way.
        constexpr int kTrials = 400;
        for (int i = 0; i < kTrials; ++i) {
            // Set again for every trial, so that each sees the same number of earlier loads
            // whatever the previous start did to this static.
            game::MoreAppsButton::_levelLoadCounter = c.priorLoads;
            engine::Object& o = World().CreateObject("More Apps");
            auto& b = o.AddComponent<game::MoreAppsButton>();
            // The component's button is its own object here, so hiding the button shows up as
            // ActiveSelf() being false on `o`.
            b._buttonGO = &o;
            b._sprites = {engine::MakeSprite("a", {8, 8}, {}), engine::MakeSprite("b", {8, 8}, {})};
            b._urls = game::AppSettings::Current().moreAppsPages;
            Step();
            shown += o.ActiveSelf() ? 1 : 0;
            World().Destroy(o);
            Step();
        }
        if (c.mayShow) {
            // Shown on 40 % of loads.
            EXPECT_NEAR(static_cast<double>(shown) / kTrials, 0.4, 0.07);
        } else {
            EXPECT_EQ(shown, 0);
        }
    }
}

TEST_F(Services, TheMoreAppsButtonOpensItsGamesPageAndLogsIt) {
    engine::Object& o = World().CreateObject("More Apps");
    auto& b = o.AddComponent<game::MoreAppsButton>();
    b._urls = game::AppSettings::Current().moreAppsPages;
    // The page is chosen by hand and no frame is stepped, so the component's start cannot pick
    // another before the press.
    b._index = 1;
    b.OnPressMoreApps();
    ASSERT_EQ(h.backend.OpenedUrls().size(), 1u);
    EXPECT_EQ(h.backend.OpenedUrls()[0], b._urls[1]);
    EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents().back(), "OPEN MOREAPPS " + b._urls[1]);
}

// The counter reads 0, 1 and 2 on the first three launches, and 2 is the first value that invites.
// Consent is stored up front, so the launch count and the day decide until the last part.
TEST_F(Services, TheReviewInvitationComesFromTheThirdLaunchOnceADay) {
    Prefs().SetInt(game::PrivacyPolicy::kAgreedStartPolicy, 1);
    gToday = 12;
    for (const int launch : {0, 1}) {
        AskForReviewUI& review = Launch();
        EXPECT_EQ(AskForReviewUI::LaunchCounter(), launch);
        // One second is well past the latest opening time of 0.6 s, so a window still closed was
        // withheld and not merely delayed.
        StepSeconds(1.0);
        EXPECT_FALSE(review.IsUIActive()) << "launch " << launch;
    }
    AskForReviewUI& third = Launch();
    EXPECT_EQ(AskForReviewUI::LaunchCounter(), 2);
    StepSeconds(0.25);
    EXPECT_FALSE(third.IsUIActive()) << "opens 0.3 to 0.6 s after the scene";
    // Brings the wait to 0.65 s, just beyond the longest delay, while the 0.25 s before it stayed
    // below the shortest.
    StepSeconds(0.4);
    EXPECT_TRUE(third.IsUIActive());
    EXPECT_EQ(AskForReviewUI::DayShownReview(), 12);
    // Another scene of the same process is no new launch.
    AnotherScene();
    EXPECT_EQ(AskForReviewUI::LaunchCounter(), 2);

    // The same day of the month: not again; the next day: again.
    AskForReviewUI& sameDay = Launch();
    StepSeconds(1.0);
    EXPECT_FALSE(sameDay.IsUIActive());
    gToday = 13;
    AskForReviewUI& nextDay = Launch();
    StepSeconds(0.7);
    EXPECT_TRUE(nextDay.IsUIActive());

    // Without consent: never.
    Prefs().SetInt(game::PrivacyPolicy::kAgreedStartPolicy, 0);
    // A new day again, so the day rule cannot be what keeps the window shut; only the withdrawn
    // consent is left.
    gToday = 14;
    AskForReviewUI& noConsent = Launch();
    StepSeconds(1.0);
    EXPECT_FALSE(noConsent.IsUIActive());
}

TEST_F(Services, TheReviewButtonOpensTheStorePageAndCloses) {
    AskForReviewUI& review = Launch();
    // Opened directly, since a first launch would not invite on its own.
    review.OpenWindow();
    review.OnButtonDoReview();
    ASSERT_EQ(h.backend.OpenedUrls().size(), 1u);
    EXPECT_EQ(h.backend.OpenedUrls()[0], "https://battlestrip.example/store/battlestrip");
    EXPECT_FALSE(review.IsUIActive());
}

TEST_F(Services, ANotificationFreezesTheGameUntilOkAndTheWindowOneDoesNot) {
    engine::Object& o = World().CreateObject("Notification");
    auto& ui = o.AddComponent<game::NotificationUI>();
    ui._window = &World().CreateObject("Window", &o.GetTransform());
    engine::Object& w = World().CreateObject("Info");
    auto& window = w.AddComponent<game::NotificationWindow>();
    window._window = &World().CreateObject("Info Window", &w.GetTransform());
    Step();
    // Moves game time away from 0, so the later check of the last notification time cannot pass on
    // a value that was still zero.
    StepSeconds(1.0);
    game::NotificationIntegration::ShowNotification("Zone", "A new zone is open");
    EXPECT_EQ(World().TimeScale(), 0.f);
    EXPECT_TRUE(ui.IsUIActive());
    const double frozenAt = World().Time();
    StepSeconds(1.0);
    // Exact equality holds for these doubles because a time scale of 0 adds nothing at all to game
    // time, however many frames are stepped.
    EXPECT_EQ(World().Time(), frozenAt) << "game time ran on under the window";
    ui.OnButtonOk();
    EXPECT_EQ(World().TimeScale(), 1.f);
    EXPECT_FALSE(ui.IsUIActive());
    EXPECT_NEAR(game::NotificationUI::LastNotificationTime, frozenAt, 0.02);

    window.ShowNotification("<b>Gold</b> found");
    EXPECT_TRUE(window.IsNotificationShowing());
    EXPECT_EQ(World().TimeScale(), 1.f);
    window.OnButtonOk();
    EXPECT_FALSE(window.IsNotificationShowing());
}

TEST(WebPages, OnlyHttpsAddressesWithoutSpacesAreOpened) {
    // An address needs the https scheme at its very first character, something after the slashes,
    // and no space or line break anywhere. The scheme alone and a leading space therefore both
    // fail.
    const std::pair<const char*, bool> cases[] = {
        {"https://battlestrip.example/privacy", true},
        {"http://battlestrip.example/privacy", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--flag", false},
        {" https://a.example/", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(game::IsWebAddress(url), ok) << url;
    }
}

TEST(SettingsFile, TheDefaultsAreWrittenOnceAndReadBack) {
    // The process id in the name keeps test runs that overlap out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("battlestrip_settings_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const game::AppSettings first = content::LoadOrCreateAppSettings(dir, true);
    EXPECT_TRUE(std::filesystem::exists(dir / content::kAppSettingsFile));
    EXPECT_EQ(first.privacyPages, content::DefaultAppSettings().privacyPages);
    // The player's own file is kept and read, keys included.
    game::AppSettings edited = first;
    edited.mediationAppKeyOwn = "k1";
    edited.storePageTemplate = "https://store.example/app/{0}";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded again. Opening it this way also truncates the defaults written earlier.
    std::ofstream(dir / content::kAppSettingsFile) << content::AppSettingsText(edited);
    const game::AppSettings second = content::LoadOrCreateAppSettings(dir, true);
    EXPECT_EQ(second.mediationAppKeyOwn, "k1");
    EXPECT_EQ(second.storePageTemplate, edited.storePageTemplate);
    // Read-only runs create nothing.
    std::filesystem::remove(dir / content::kAppSettingsFile);
    // The file was removed just before, so with `false` the call has nothing to read and must
    // still return without writing one.
    content::LoadOrCreateAppSettings(dir, false);
    EXPECT_FALSE(std::filesystem::exists(dir / content::kAppSettingsFile));
    std::filesystem::remove_all(dir);
}

TEST(SettingsFile, ABadFileIsRefusedNamingTheField) {
    const std::string good = content::AppSettingsText(content::DefaultAppSettings());
    // Changes the first occurrence only. `from` must occur in the default text: otherwise find()
    // gives npos and replace() throws std::out_of_range, which ends the test.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each text breaks one thing: a store page that is not https, a privacy page removed together
    // with its comma, a key that differs only in the case of one letter, and a top level that is
    // an array. The second value must appear in the error message.
    const std::pair<std::string, std::string> cases[] = {
        {with("https://battlestrip.example/store", "http://battlestrip.example/store"),
         "storePage"},
        {with("\"https://battlestrip.example/privacy\",", ""), "privacyPages"},
        {with("\"applicationId\"", "\"applicationID\""), "applicationId"},
        {"[1, 2]", "object"},
    };
    for (const auto& [text, field] : cases) {
        try {
            content::ParseAppSettings(text, "settings.json");
            // Reached only when the parser did not throw. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted:\n" << text;
        } catch (const content::DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
