// The battle scene's panels: what each GameUI operation switches, the gold and level labels, the
// black covers that fade by themselves, the victory stars, the way back from a special mode, and
// the layout at several screen sizes.

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/GameUI.h"
#include "battle/VictoryStars.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphics.h"

namespace {

using game::GameUI;

// Builds the battle scene and checks which of its objects are active, what its labels say, where
// taps land and where its buttons lie. The fixture gathers the GameUI references into a map by
// short name, so a test can switch them all at once, run an operation and compare the names that
// remain. Tests on it call BuildUi before they read Ui(). The star odds are checked apart, on bare
// VictoryStars panels in a world of their own, and a derived fixture repeats the layout check for
// several screen sizes.
class UiPanels : public testsupport::GameSceneTest {
protected:
    // Every panel GameUI switches, by a short name.
    std::map<std::string, engine::Object*> Panels() {
        // The map is rebuilt from the current references on each call. SetAll and WithState
        // dereference every entry, so they need all of them set, which EveryPanelIsSetInTheScene
        // checks.
        GameUI& g = *Ui().gameUI;
        return {{"formation", g._gameUI.Get()},       {"victory", g._victoryUI.Get()},
                {"lost", g._youLostUI.Get()},         {"battle", g._battleUI.Get()},
                {"pause", g._pauseUI.Get()},          {"overlay", g._blackLoadingOverlay.Get()},
                {"temp", g._blackLoadingTemp.Get()},  {"sniper", g._sniperUI.Get()},
                {"rocket", g._rocketUI.Get()},        {"airstrike", g._airstrikeUI.Get()},
                {"premium", g._premiumButtons.Get()}, {"healing", g._healingTutorial.Get()},
                {"glow", g.HealthBarGlow.Get()},      {"canvas", g._canvasUI.Get()},
                {"camera", g._mainCamera.Get()}};
    }
    void SetAll(bool on) {
        for (auto& [name, panel] : Panels()) {
            panel->SetActive(on);
        }
    }
    std::set<std::string> WithState(bool on) {
        std::set<std::string> out;
        for (auto& [name, panel] : Panels()) {
            // Reads the object's own flag and not its state in the hierarchy, so a panel counts as
            // on even when a parent is off.
            if (panel->ActiveSelf() == on) {
                out.insert(name);
            }
        }
        return out;
    }
};

TEST_F(UiPanels, EveryPanelIsSetInTheScene) {
    BuildUi();
    for (auto& [name, panel] : Panels()) {
        EXPECT_NE(panel, nullptr) << name;
    }
    EXPECT_TRUE(Ui().gameUI->HealthSlider);
    EXPECT_TRUE(GameUI::Instance == Ui().gameUI);
}

// Each operation runs twice. Starting with everything on shows only what it turns off, since
// turning on an active panel leaves no trace; starting with everything off shows only what it
// turns on.
TEST_F(UiPanels, EachOperationSwitchesItsOwnPanelsAndNoOthers) {
    struct Case {
        const char* name;
        void (GameUI::*op)();
        std::set<std::string> off;  // from everything on
        std::set<std::string> on;   // from everything off
    };
    // For example, SetBattleUI from everything on leaves formation and pause off, and from
    // everything off leaves battle alone on. An empty set means the operation switches nothing in
    // that direction.
    const Case cases[] = {
        {"SetBattleUI", &GameUI::SetBattleUI, {"formation", "pause"}, {"battle"}},
        {"SetVictoryUI", &GameUI::SetVictoryUI, {"formation", "battle", "pause"}, {"victory"}},
        {"SetYouLostUI", &GameUI::SetYouLostUI, {"formation", "battle", "pause"}, {"lost"}},
        {"SetPausedUI", &GameUI::SetPausedUI, {"formation", "battle"}, {"pause"}},
        {"SetBlackOverlay", &GameUI::SetBlackOverlay, {}, {"overlay"}},
        {"SetBlackLoadingTemp", &GameUI::SetBlackLoadingTemp, {}, {"temp"}},
        {"ReturnToBattleUI",
         &GameUI::ReturnToBattleUI,
         {"premium", "formation", "pause", "airstrike"},
         {"canvas", "camera", "battle"}},
        {"ActivatePremiumButtons", &GameUI::ActivatePremiumButtons, {}, {"premium"}},
        {"SetSniperMode", &GameUI::SetSniperMode, {"battle", "premium", "airstrike"}, {"sniper"}},
        {"SetRocketMode", &GameUI::SetRocketMode, {"battle", "premium"}, {"rocket"}},
        {"SetAirstrikeMode",
         &GameUI::SetAirstrikeMode,
         {"battle", "premium", "sniper"},
         {"airstrike"}},
        {"SetHealingBuffMode",
         &GameUI::SetHealingBuffMode,
         {"premium", "airstrike"},
         {"healing", "glow"}},
        {"HideHealingBuffMode", &GameUI::HideHealingBuffMode, {"healing", "glow", "airstrike"}, {}},
        {"SetNoUIMode", &GameUI::SetNoUIMode, {"battle", "premium", "sniper", "airstrike"}, {}},
    };
    BuildUi();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAll(true);
        (Ui().gameUI.Get()->*c.op)();
        // Whole sets are compared, so one panel too many fails as surely as one too few. No frame
        // runs in between, so only what the operation does directly is seen.
        EXPECT_EQ(WithState(false), c.off);
        SetAll(false);
        (Ui().gameUI.Get()->*c.op)();
        EXPECT_EQ(WithState(true), c.on);
    }
}

TEST_F(UiPanels, TheGoldLabelShowsThreeTimesTheGoldAndTheLevelLabelTheLevel) {
    BuildUi(7);
    EXPECT_EQ(Ui().gameUI->_levelText->Text(), "Level 7");
    // The label must read "300", then "0", then "111". It is read without stepping a frame, so
    // UpdateGold has to write the text itself.
    for (int gold : {100, 0, 37}) {
        game::GameModel::Gold = gold;
        Ui().gameUI->UpdateGold();
        EXPECT_EQ(Ui().gameUI->_goldText->Text(), std::to_string(gold * 3));
    }
}

TEST_F(UiPanels, TheSceneStartsBehindABlackCoverThatFadesOutByItself) {
    BuildUi();
    engine::Object& overlay = *Ui().gameUI->_blackLoadingOverlay;
    engine::Object& temp = *Ui().gameUI->_blackLoadingTemp;
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_FALSE(temp.ActiveSelf());
    // Covers never take a tap: the field under them stays tappable.
    EXPECT_FALSE(UiSystem().IsOverUi({640.f, 360.f}));
    // Measured rather than assumed to be 1, so the comparison at half time holds whatever alpha
    // the cover has after BuildUi.
    const float startAlpha = overlay.GetComponent<engine::UiCanvasGroup>()->Alpha();
    StepSeconds(content::kCoverFadeSeconds / 2.f);
    const float midAlpha = overlay.GetComponent<engine::UiCanvasGroup>()->Alpha();
    EXPECT_LT(midAlpha, startAlpha);
    EXPECT_GT(midAlpha, 0.f);
    // With the half above, one and a half fade times have now passed, so the cover must have
    // switched itself off.
    StepSeconds(content::kCoverFadeSeconds);
    EXPECT_FALSE(overlay.ActiveSelf());

    // The short cover of the battle button fades even while the battle is frozen.
    World().SetTimeScale(0.f);
    Ui().gameUI->SetBlackLoadingTemp();
    Step();
    EXPECT_TRUE(temp.ActiveSelf());
    // The time scale is still 0 here. A fade counted in scaled game time would make no progress
    // and leave the cover active.
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    EXPECT_FALSE(temp.ActiveSelf());
    // Shown again, it starts black again.
    Ui().gameUI->SetBlackOverlay();
    // The earlier fade took this alpha down, so a full 1 with no frame in between shows that
    // showing the cover resets it.
    EXPECT_FLOAT_EQ(overlay.GetComponent<engine::UiCanvasGroup>()->Alpha(), 1.f);
}

TEST_F(UiPanels, TheSniperAndRocketPanelsLeaveWithTheWayBackFromTheirMode) {
    BuildUi();
    GameUI& g = *Ui().gameUI;
    g.SetBattleUI();
    Step();
    // The modes follow one another in the same scene, so a panel left behind by one would show up
    // in the checks of the next.
    for (void (GameUI::*mode)() :
         {&GameUI::SetSniperMode, &GameUI::SetRocketMode, &GameUI::SetAirstrikeMode}) {
        (g.*mode)();
        Step(3);
        const bool anyModePanel =
            g._sniperUI->ActiveSelf() || g._rocketUI->ActiveSelf() || g._airstrikeUI->ActiveSelf();
        // One panel of the three is enough here; which panel belongs to which mode is settled by
        // the table test above.
        EXPECT_TRUE(anyModePanel);
        EXPECT_FALSE(g._battleUI->ActiveSelf());
        // The controller's way back.
        g.ReturnToBattleUI();
        g.SetBattleUI();
        g.HideHealingBuffMode();
        // Has to come after ReturnToBattleUI, which switches the premium buttons off.
        g.ActivatePremiumButtons();
        // By the table above, none of these four calls switches the sniper or rocket panel off.
        // Those two have to leave during this frame, so the checks below would fail without it.
        Step();
        EXPECT_FALSE(g._sniperUI->ActiveSelf());
        EXPECT_FALSE(g._rocketUI->ActiveSelf());
        EXPECT_FALSE(g._airstrikeUI->ActiveSelf());
        // Looks at the parents as well: a battle panel that is on under a switched-off parent
        // fails.
        EXPECT_TRUE(g._battleUI->ActiveInHierarchy());
        EXPECT_TRUE(g._premiumButtons->ActiveInHierarchy());
    }
}

TEST_F(UiPanels, TheVictoryPanelShowsTheFirstStarsOnlyOnceShown) {
    BuildUi();
    Ui().gameUI->SetVictoryUI();
    Step();
    auto& stars = Ui().gameUI->_victoryUI->GetComponentInChildren<game::VictoryStars>()->_stars;
    ASSERT_EQ(stars.size(), 3u);
    // Set at the first hidden star. On, on, off passes with two shown, while on, off, on fails at
    // the third star.
    bool gap = false;
    int shown = 0;
    for (const auto& star : stars) {
        if (star->ActiveSelf()) {
            EXPECT_FALSE(gap) << "a star after a hidden one";
            ++shown;
        } else {
            gap = true;
        }
    }
    EXPECT_GE(shown, 1);
}

TEST(VictoryStarsTest, OneTwoOrThreeStarsShowEachAboutAThirdOfTheTime) {
    testsupport::WorldHarness h;
    // A fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
    // chance now and then.
    engine::Random::Seed(99);
    constexpr int kPanels = 600;
    std::vector<game::VictoryStars*> panels;
    for (int p = 0; p < kPanels; ++p) {
        engine::Object& panel = h.world.CreateObject("Victory");
        auto& stars = panel.AddComponent<game::VictoryStars>();
        for (int i = 0; i < 3; ++i) {
            // The component is added with an empty list and gets its stars here, before any frame
            // runs. The single step after the loop is when the choice shows.
            stars._stars.emplace_back(&h.world.CreateObject("Star", &panel.GetTransform()));
        }
        panels.push_back(&stars);
    }
    h.Step();
    std::map<int, int> counts;
    for (game::VictoryStars* stars : panels) {
        int shown = 0;
        for (size_t i = 0; i < 3; ++i) {
            if (stars->_stars[i]->ActiveSelf()) {
                // The index equals the number shown so far only while no earlier star is hidden.
                // With the first star off and the second on, 1 is compared with 0 and fails.
                EXPECT_EQ(static_cast<int>(i), shown) << "the stars shown are the first ones";
                ++shown;
            }
        }
        ++counts[shown];
    }
    EXPECT_EQ(counts.count(0), 0u);
    for (int n = 1; n <= 3; ++n) {
        // 600 panels give an expected 200 for each number, so 150 to 250 passes. The standard
        // deviation is about 11.5, which leaves a wide margin.
        EXPECT_NEAR(counts[n], kPanels / 3, 50) << n << " stars";
    }
}

TEST_F(UiPanels, TheFieldInTheMiddleOfTheScreenStaysFreeForTaps) {
    BuildUi();
    // Waits until the starting cover has gone, so the screen is tested as the player uses it.
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    // Formation: the grid is tapped in the middle; the unit panel and the battle button are UI.
    EXPECT_FALSE(UiSystem().IsOverUi({640.f, 400.f}));
    EXPECT_TRUE(UiSystem().IsOverUi(CenterOf(Ui().battleButton->GetObject())));
    EXPECT_TRUE(UiSystem().IsOverUi(CenterOf(Ui().unitButtons[0]->GetObject())));
    Ui().gameUI->SetBattleUI();
    Step();
    EXPECT_FALSE(UiSystem().IsOverUi({640.f, 360.f}));
    EXPECT_TRUE(UiSystem().IsOverUi(CenterOf(Ui().attackButton->GetObject())));
}

// Several kinds in one tab, to fill the unit strip.
std::vector<content::UnitButtonInfo> FullTab() {
    // Seven kinds numbered 0 to 6 crowd the Melee tab, and number 7 stands alone under Rifle, so a
    // second tab is in use too.
    std::vector<content::UnitButtonInfo> units;
    for (int i = 0; i < 7; ++i) {
        units.push_back({i, content::UnitTab::Melee, 1, "Unit " + std::to_string(i)});
    }
    units.push_back({7, content::UnitTab::Rifle, 1, "Rifleman"});
    return units;
}

// Adds the screen size as a parameter. Being a type of its own, it leaves the plain UiPanels tests
// without one.
class UiLayout : public UiPanels, public testing::WithParamInterface<glm::ivec2> {};

TEST_P(UiLayout, EveryButtonIsOnScreenAndNoneCoversAnother) {
    const glm::ivec2 screen = GetParam();
    // Both the backend and the world get the size before BuildUi, so the panels are built for this
    // screen from the start.
    h.backend.SetScreenSize(screen);
    World().SetScreenSize(screen);
    BuildUi(20, FullTab());
    const engine::Rect bounds{0.f, 0.f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    auto check = [&](const char* panel) {
        SCOPED_TRACE(panel);
        std::vector<std::pair<std::string, engine::Rect>> rects;
        for (const engine::UiElement& e : UiSystem().Elements()) {
            if (!e.object->GetComponent<engine::UiButton>()) {
                continue;
            }
            const engine::Rect& r = e.layout.rect;
            EXPECT_TRUE(bounds.Contains({r.x, r.y}) &&
                        bounds.Contains({r.x + r.width, r.y + r.height}))
                << e.object->Name() << " leaves the screen";
            rects.emplace_back(e.object->Name(), r);
        }
        // With an empty list the pair loops below would pass without checking anything.
        EXPECT_GE(rects.size(), 4u);
        for (size_t i = 0; i < rects.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a button with itself.
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const engine::Rect& a = rects[i].second;
                const engine::Rect& b = rects[j].second;
                // The comparisons are strict, so buttons may touch: one from x 0 to 100 and
                // another starting at 100 do not overlap.
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                     a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << rects[i].first << " and " << rects[j].first;
            }
        }
    };
    check("formation");
    Ui().gameUI->SetBattleUI();
    check("battle");

    // The battle's buttons stay out of the swipe zone: the left tenth and the top 15 %.
    const float w = static_cast<float>(screen.x);
    const float hgt = static_cast<float>(screen.y);
    // Holds for 1280x720 (about 1.78), 1920x1080 and 2400x1080 (about 2.22), but not for 1024x768
    // (about 1.33), where the left column is not checked. At 1280 wide the two buttons must end by
    // x 128.
    if (w / hgt > 1.7f) {
        for (const auto& b : {Ui().attackButton, Ui().defendButton}) {
            const engine::Rect r = b->GetUiRect()->ScreenRect();
            EXPECT_LE(r.x + r.width, 0.1f * w) << b->GetObject().Name();
        }
    }
    for (const auto& b : Ui().modeButtons) {
        // Checked at each size, unlike the left column: the limit is 612 on a screen 720 high and
        // 652.8 on one 768 high.
        EXPECT_GE(b->GetUiRect()->ScreenRect().y, 0.85f * hgt) << b->GetObject().Name();
    }
    EXPECT_GE(Ui().pauseButton->GetUiRect()->ScreenRect().y, 0.85f * hgt);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, UiLayout,
                         testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1920, 1080},
                                         glm::ivec2{2400, 1080}, glm::ivec2{1024, 768}));

}  // namespace
