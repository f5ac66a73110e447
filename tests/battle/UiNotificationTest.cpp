// The notification window: raised through NotificationIntegration it freezes the game on top of
// everything until OK, which records when (seconds since the scene was loaded).

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/UiGraphics.h"
#include "services/NotificationIntegration.h"
#include "services/NotificationUI.h"

namespace {

using game::NotificationUI;

// Counts a delayed call, to see game time stand still.
struct Ticker : engine::Component {
    int ticks = 0;
    void Tick() { ++ticks; }
    static void DescribeMethods(engine::MethodTable<Ticker> m) { m.Add("Tick", &Ticker::Tick); }
};

class UiNotification : public testsupport::GameSceneTest {};

TEST_F(UiNotification, ANotificationFreezesTheGameUntilOkIsPressed) {
    StepSeconds(2.0);  // time before the scene was loaded does not count
    const double loadedAt = World().Time();
    BuildUi();
    NotificationUI& n = *Ui().notification;
    EXPECT_FALSE(n.IsUIActive());
    EXPECT_TRUE(NotificationUI::Instance == &n);

    auto& ticker = World().CreateObject("Ticker").AddComponent<Ticker>();
    ticker.Invoke("Tick", 0.1f);
    engine::LogCapture log;
    game::NotificationIntegration::ShowNotification("", "First add some units!");
    EXPECT_TRUE(log.Contains("SHOW NOTIFICATION  |First add some units!"));
    EXPECT_TRUE(n.IsUIActive());
    EXPECT_EQ(n._text->Text(), "First add some units!");
    EXPECT_FLOAT_EQ(World().TimeScale(), 0.f);
    StepSeconds(1.0);
    EXPECT_EQ(ticker.ticks, 0);

    // On top of the rest: the OK button is what a tap there reaches.
    const glm::vec2 ok = CenterOf(Ui().notificationOkButton->GetObject());
    EXPECT_EQ(UiSystem().HitTest(ok), &Ui().notificationOkButton->GetObject());
    const double pressedAt = World().Time();
    TapOn(Ui().notificationOkButton);
    EXPECT_FALSE(n.IsUIActive());
    EXPECT_FLOAT_EQ(World().TimeScale(), 1.f);
    EXPECT_NEAR(NotificationUI::LastNotificationTime, pressedAt - loadedAt, 0.05);
    StepSeconds(0.2);
    EXPECT_EQ(ticker.ticks, 1);
}

TEST_F(UiNotification, WithTheWindowUpTheFieldBelowCannotBeTapped) {
    BuildUi();
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    EXPECT_FALSE(UiSystem().IsOverUi({640.f, 400.f}));
    Ui().notification->ShowNotification("Hello");
    EXPECT_TRUE(UiSystem().IsOverUi({100.f, 400.f}));
}

}  // namespace
