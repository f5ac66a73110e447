// The services the battle controller calls: the advertising component's start after a finished
// battle, its every-third-request rationing and the level limit, and analytics events.

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "model/GameModel.h"
#include "services/AnalyticsIntegration.h"
#include "services/InterstitialIntegration.h"

namespace {

using game::InterstitialIntegration;

// Starts the advertising component in a bare world, once per pretended battle, and reads its
// static flags, counters and log lines; analytics events are checked in a similar way. The
// advertising state outlives a world, so it is reset before and after each test, while within a
// test it carries on from one start to the next, which the counting depends on.
class ControllerServices : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        InterstitialIntegration::ResetProcessState();
    }
    void TearDown() override { InterstitialIntegration::ResetProcessState(); }
    // The advertising component starting with the next scene, after a battle that ended.
    void StartAfterBattle(int level) {
        game::GameModel::SetLevel(level);
        // Set before the component exists, because its start in the next step reads this
        // permission.
        InterstitialIntegration::AllowShowInterstitial = true;
        World().CreateObject("Ads").AddComponent<InterstitialIntegration>();
        Step();
    }
};

TEST_F(ControllerServices, EveryThirdFinishedBattleShowsAnInterstitial) {
    std::vector<int> shown;
    for (int battle = 0; battle < 7; ++battle) {
        StartAfterBattle(5);
        EXPECT_FALSE(InterstitialIntegration::AllowShowInterstitial);  // taken at start
        shown.push_back(InterstitialIntegration::InterstitialsShown());
    }
    // Only the third and sixth starts raise the count, although each one is a new component: the
    // request counter is shared between them.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 2, 2}));
}

TEST_F(ControllerServices, ARestartWithoutAFinishedBattleRequestsNothing) {
    game::GameModel::SetLevel(5);
    engine::LogCapture log;
    for (int i = 0; i < 4; ++i) {
        World().CreateObject("Ads").AddComponent<InterstitialIntegration>();
        Step();
    }
    // Each start logs that no battle was finished, and the counter stays at 0, so restarts don't
    // bring the next interstitial closer.
    EXPECT_EQ(log.Count("ADS ReturnedFromGame = False"), 4u);
    EXPECT_EQ(InterstitialIntegration::_adCounter, 0);
}

TEST_F(ControllerServices, BeyondLevel70ThereIsNoAdvertisingAtAll) {
    engine::LogCapture log;
    StartAfterBattle(71);
    EXPECT_FALSE(InterstitialIntegration::_inited);
    // Still set, unlike after a start at level 5: beyond the limit the start leaves the permission
    // alone.
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);
    EXPECT_FALSE(log.Contains("ADS"));
    InterstitialIntegration::ShowBanner();
    EXPECT_FALSE(InterstitialIntegration::BannerVisible());  // no banner was ever loaded

    // Level 70 is still within the limit. Nothing is reset in between, so the start at 71 doesn't
    // block a later one.
    StartAfterBattle(70);
    EXPECT_TRUE(InterstitialIntegration::_inited);
    InterstitialIntegration::ShowBanner();
    EXPECT_TRUE(InterstitialIntegration::BannerVisible());
    InterstitialIntegration::HideBanner();
    EXPECT_FALSE(InterstitialIntegration::BannerVisible());
}

TEST_F(ControllerServices, AnalyticsEventsAreLoggedAndKeptInOrder) {
    game::AnalyticsIntegration::ClearLoggedEvents();
    // SetUp resets only the advertising state, so this flag is cleared here; an earlier Init in
    // the same process would otherwise keep "Started App" from being logged.
    game::AnalyticsIntegration::_inited = false;
    engine::LogCapture log;
    game::AnalyticsIntegration::Init();
    // The second call must add no event.
    game::AnalyticsIntegration::Init();
    game::AnalyticsIntegration::LogEvent("Level_By10 20");
    EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents(),
              (std::vector<std::string>{"Started App", "Level_By10 20"}));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"LOG EVENT: Started App", "LOG EVENT: Level_By10 20"}));
}

}  // namespace
