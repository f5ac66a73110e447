// The settings menu: the settings stored on the first start and applied on every start, the
// reset, freezing the battle while the menu is open, its pages, and leaving for another scene.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/GameUI.h"
#include "battle/Inertia.h"
#include "battle/Settings.h"
#include "controls/CamController.h"
#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundSystem.h"
#include "engine/ui/UiControls.h"

namespace {

using game::Settings;

class SettingsMenu : public testsupport::GameSceneTest {
protected:
    // Returns the live settings of the render system, so a test can set them before the menu
    // starts and read afterwards what the menu applied.
    engine::QualitySettings& Quality() {
        return World().GetSystem<engine::RenderSystem>().Quality();
    }
    Settings& S() { return *Ui().settings; }

    // A slider's value as the player sets it: a tap at a fraction of its track.
    void TapSliderAt(engine::UiSlider& slider, float fraction) {
        // Taps at half the track's height. A fraction of 0.25 on a track 200 wide starting at x =
        // 100 is a tap at x = 150.
        const engine::Rect r = slider.GetUiRect()->ScreenRect();
        h.Tap({r.x + r.width * fraction, r.y + r.height * 0.5f});
    }
};

// The running quality is set up first, then the menu starts with no settings stored, so each value
// it writes can be traced back to the one running. PLAYER_COLOR stands for data that is not a
// setting and must survive.
TEST_F(SettingsMenu, TheFirstStartStoresTheCurrentSettingsAndTouchesNothingElse) {
    Prefs().SetInt("PLAYER_COLOR", 3);
    engine::QualitySettings& q = Quality();
    q.qualityLevel = 2;
    q.antiAliasing = 4;
    q.vSyncCount = 0;
    q.masterTextureLimit = 1;
    q.skinWeights = engine::SkinWeights::FourBones;
    q.anisotropicFiltering = engine::AnisotropicFiltering::ForceEnable;
    q.shadowCascades = 4;
    q.shadowProjection = engine::ShadowProjection::CloseFit;
    // Starts the menu, so everything it is meant to pick up has to be set above this line. The 6
    // is the level, expected back under LEVEL.
    BuildUi(6);

    struct IntKey {
        const char* key;
        int value;
    };
    // Some values are stored in another form than they run in: four bones become 2, forced
    // anisotropic filtering 2, four cascades 4 / 2 = 2, and the close fit projection 0.
    for (IntKey k :
         {IntKey{"QualityLevel", 2}, IntKey{"AntiAliasing", 4}, IntKey{"Vsync", 0},
          IntKey{"textureQuality", 1}, IntKey{"blendWeights", 2}, IntKey{"anisotropicFiltering", 2},
          IntKey{"shadowCascades", 2}, IntKey{"shadowProjection", 0},
          IntKey{"shadowDistance", static_cast<int>(S().shadowDistanceSlider->Value())},
          IntKey{"LEVEL", 6}, IntKey{"PLAYER_COLOR", 3}}) {
        SCOPED_TRACE(k.key);
        ASSERT_TRUE(Prefs().HasKey(k.key));
        // The fallback of -1 matches none of the expected values, so an absent key cannot pass as
        // a stored one.
        EXPECT_EQ(Prefs().GetInt(k.key, -1), k.value);
    }
    struct FloatKey {
        const char* key;
        engine::UiSlider* slider;
    };
    // For these settings the sliders are the reference: what is stored must be what the player
    // sees, whatever the defaults are.
    for (FloatKey k : {FloatKey{"ambientLight", S().brightnessSlider.Get()},
                       FloatKey{"volume", S().volumeSlider.Get()},
                       FloatKey{"camMoveSpeed", S().camMoveSpeedSlider.Get()},
                       FloatKey{"camZoomSpeed", S().camZoomSpeedSlider.Get()},
                       FloatKey{"camMouseSensitivity", S().camMouseSensitivitySlider.Get()},
                       FloatKey{"camClampAngle", S().camClampAngleSlider.Get()}}) {
        SCOPED_TRACE(k.key);
        EXPECT_FLOAT_EQ(Prefs().GetFloat(k.key, -1.f), k.slider->Value());
    }
    // A camera speed of 0 would mean "never stored" again at the next start.
    EXPECT_GT(Prefs().GetFloat("camMoveSpeed"), 0.f);
    // What was stored is what runs: cascades are stored halved and applied doubled.
    EXPECT_EQ(Quality().shadowCascades, 4);
    EXPECT_FLOAT_EQ(game::CamController::movespeed, S().camMoveSpeedSlider->Value());
}

// A stored camera speed other than 0 marks the settings as stored before, so the start reads them
// and writes nothing. Each value is checked both where it takes effect and on its control.
TEST_F(SettingsMenu, StoredSettingsAreAppliedAndShownAtEveryStart) {
    Prefs().SetFloat("camMoveSpeed", 12.f);
    Prefs().SetFloat("camZoomSpeed", 7.f);
    Prefs().SetFloat("camMouseSensitivity", 50.f);
    Prefs().SetFloat("camClampAngle", 45.f);
    Prefs().SetFloat("ambientLight", 0.3f);
    Prefs().SetFloat("volume", 0.25f);
    Prefs().SetInt("shadowDistance", 80);
    Prefs().SetInt("shadowCascades", 1);
    Prefs().SetInt("shadowProjection", 1);
    // Set to the opposite of the stored value, so the check below can only pass if the start
    // really changes it.
    Quality().shadowProjection = engine::ShadowProjection::CloseFit;
    BuildUi();

    EXPECT_FLOAT_EQ(game::CamController::movespeed, 12.f);
    EXPECT_FLOAT_EQ(game::CamController::zoomSpeed, 7.f);
    EXPECT_FLOAT_EQ(game::CamController::mouseSensitivity, 50.f);
    EXPECT_FLOAT_EQ(game::CamController::clampAngle, 45.f);
    EXPECT_FLOAT_EQ(S().camMoveSpeedSlider->Value(), 12.f);
    EXPECT_FLOAT_EQ(S().camClampAngleSlider->Value(), 45.f);
    const engine::Color ambient = World().GetSystem<engine::RenderSystem>().Settings().ambientLight;
    // The one stored brightness goes into red, green and blue alike, with alpha kept at 1.
    EXPECT_EQ(ambient, engine::Color(0.3f, 0.3f, 0.3f, 1.f));
    EXPECT_FLOAT_EQ(S().brightnessSlider->Value(), 0.3f);
    EXPECT_FLOAT_EQ(World().GetSystem<engine::SoundSystem>().ListenerVolume(), 0.25f);
    EXPECT_FLOAT_EQ(S().volumeSlider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(Quality().shadowDistance, 80.f);
    EXPECT_FLOAT_EQ(S().shadowDistanceSlider->Value(), 80.f);
    // The stored value is the dropdown's index, and the running count is twice that: 1 gives 2
    // cascades.
    EXPECT_EQ(Quality().shadowCascades, 2);
    EXPECT_EQ(S().shadowCascadesDropdown->GetComponent<engine::UiDropdown>()->Value(), 1);
    EXPECT_EQ(Quality().shadowProjection, engine::ShadowProjection::StableFit);
    EXPECT_EQ(S().shadowProjectionDropdown->GetComponent<engine::UiDropdown>()->Value(), 1);
    // Stored settings are not written again.
    EXPECT_FALSE(Prefs().HasKey("QualityLevel"));
}

// A hand-edited store: each value comes back within the range its control offers.
TEST_F(SettingsMenu, StoredValuesOutsideTheirControlsRangeAreBroughtWithinIt) {
    // Must not end up as 0, which would count as never stored and send the start down the other
    // path.
    Prefs().SetFloat("camMoveSpeed", 1e9f);
    Prefs().SetFloat("camZoomSpeed", -5.f);
    Prefs().SetFloat("camMouseSensitivity", std::numeric_limits<float>::infinity());
    Prefs().SetFloat("camClampAngle", -std::numeric_limits<float>::infinity());
    Prefs().SetFloat("ambientLight", 40.f);
    Prefs().SetFloat("volume", std::numeric_limits<float>::infinity());
    Prefs().SetInt("shadowDistance", -3);
    Prefs().SetInt("shadowCascades", std::numeric_limits<int>::max());
    BuildUi();

    // Finite values go to the nearer end of the range: 1e9 to 100 and -5 to 1. Infinite ones go to
    // the lowest value whatever their sign, which is why a volume of plus infinity ends at 0 and
    // not at full.
    EXPECT_FLOAT_EQ(game::CamController::movespeed, 100.f);
    EXPECT_FLOAT_EQ(game::CamController::zoomSpeed, 1.f);
    EXPECT_FLOAT_EQ(game::CamController::mouseSensitivity, 10.f) << "not finite: the lowest";
    EXPECT_FLOAT_EQ(game::CamController::clampAngle, 10.f);
    EXPECT_EQ(World().GetSystem<engine::RenderSystem>().Settings().ambientLight,
              engine::Color(1.f, 1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(World().GetSystem<engine::SoundSystem>().ListenerVolume(), 0.f);
    EXPECT_FLOAT_EQ(Quality().shadowDistance, 0.f);
    // The largest int is brought down to index 2 and then doubled to 4. The order matters, because
    // doubling it first would overflow.
    EXPECT_EQ(Quality().shadowCascades, 4);
}

// Only 0 and 1 name a projection, so 7 is ignored and not brought to the nearest of the two. The
// camera speed is there to make the start take the stored settings.
TEST_F(SettingsMenu, AStoredProjectionOtherThanZeroOrOneLeavesTheProjectionAlone) {
    Prefs().SetFloat("camMoveSpeed", 12.f);
    Prefs().SetInt("shadowProjection", 7);
    Quality().shadowProjection = engine::ShadowProjection::CloseFit;
    BuildUi();
    EXPECT_EQ(Quality().shadowProjection, engine::ShadowProjection::CloseFit);
}

// Moves the volume, resets and confirms. The store is emptied, progress included, and then filled
// again from the sliders, so the player's volume returns while the level and colour do not.
TEST_F(SettingsMenu, TheResetClearsEveryStoredValueThenStoresWhatTheSlidersShow) {
    BuildUi(9);
    Prefs().SetInt("PLAYER_COLOR", 2);
    // Waits until the cover has faded before tapping the menu's buttons.
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    TapOn(*Ui().settingsButtons[0]);
    TapOn(Ui().settingsPageButtons[1]);  // music
    TapSliderAt(*S().volumeSlider, 0.25f);
    EXPECT_NEAR(S().volumeSlider->Value(), 0.25f, 0.02f);
    // Goes back to the general page, where the reset button is.
    TapOn(Ui().settingsPageButtons[0]);  // general
    TapOn(Ui().settingsResetButton);
    // It asks first: nothing is cleared until the player confirms.
    EXPECT_TRUE(Prefs().HasKey("LEVEL"));
    // Read before confirming, since the reload does away with this menu and its sliders.
    const float moveSpeed = S().camMoveSpeedSlider->Value();
    // Confirmed, the game reloads afresh, so this menu is gone afterwards.
    TapOn(Ui().settingsResetConfirmButton);

    EXPECT_FALSE(Prefs().HasKey("LEVEL"));
    // With LEVEL gone, the level reads as 1 again.
    EXPECT_EQ(game::GameModel::Level(), 1);
    EXPECT_FALSE(Prefs().HasKey("PLAYER_COLOR"));
    EXPECT_NEAR(Prefs().GetFloat("volume", -1.f), 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("camMoveSpeed"), moveSpeed);
    EXPECT_TRUE(Prefs().HasKey("QualityLevel"));
}

// A flag on the component makes the start itself reset, with no question asked. The stored speed
// of 12 must give way to the slider's value, both in the store and in the running camera.
TEST_F(SettingsMenu, WithTheResetFlagEveryStartResets) {
    Prefs().SetFloat("camMoveSpeed", 12.f);
    BuildUi(8, testsupport::SmallTroopList(), false);
    // BuildUi was told not to start the menu yet, so the flag is in place before Step runs the
    // start.
    S().deletePlayerPrefs = true;
    Step();
    EXPECT_FALSE(Prefs().HasKey("LEVEL"));
    EXPECT_FLOAT_EQ(Prefs().GetFloat("camMoveSpeed"), S().camMoveSpeedSlider->Value());
    EXPECT_FLOAT_EQ(game::CamController::movespeed, S().camMoveSpeedSlider->Value());
}

// Runs the same opening and closing twice. A single game stops time and the swipe camera while the
// menu is open; in multiplayer both carry on. Closing must leave time at 1 and the camera enabled
// in either case.
TEST_F(SettingsMenu, OpenTheMenuFreezesTheBattleAndTheSwipeCameraUnlessMultiplayer) {
    for (bool multiplayer : {false, true}) {
        SCOPED_TRACE(multiplayer);
        BuildUi(1, testsupport::SmallTroopList(), false);
        // Added before the first step, so that it has become Inertia::Instance by the time the
        // menu opens.
        auto& inertia = camera->AddComponent<game::Inertia>();
        S().multiplayer = multiplayer;
        Step();
        StepSeconds(content::kCoverFadeSeconds + 0.1);
        ASSERT_TRUE(game::Inertia::Instance == &inertia);

        TapOn(*Ui().settingsButtons[0]);
        EXPECT_TRUE(S()._settingsMenu->ActiveSelf());
        EXPECT_FLOAT_EQ(World().TimeScale(), multiplayer ? 1.f : 0.f);
        EXPECT_EQ(inertia.Enabled(), multiplayer);
        TapOn(Ui().settingsCloseButton);
        EXPECT_FALSE(S()._settingsMenu->ActiveSelf());
        EXPECT_FLOAT_EQ(World().TimeScale(), 1.f);
        EXPECT_TRUE(inertia.Enabled());
        // The next round builds its own canvas and camera, so these are destroyed and a step is
        // run to finish their removal.
        World().Destroy(*Ui().canvas);
        World().Destroy(*camera);
        Step();
    }
}

// Checks the pages one at a time: the chosen one is active and the other three are not.
TEST_F(SettingsMenu, EachPageShowsAloneAndTheMenuStartsHiddenOnTheGeneralPage) {
    BuildUi();
    Settings& s = S();
    // The order is that of settingsPageButtons, so the same index picks a button and the page it
    // opens.
    const engine::Ref<engine::Object> pages[] = {s.generalPanel, s.musicPanel, s.lightingPanel,
                                                 s.cameraPanel};
    EXPECT_FALSE(s._settingsMenu->ActiveSelf());
    EXPECT_TRUE(Settings::settingsMenuStatic == s._settingsMenu);
    s.openSettingsMenu();
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(pages[p]->ActiveSelf(), p == 0) << p;
    }
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    // The camera page's button is hidden (the free camera is not built); its operation still
    // switches pages.
    for (int shown : {2, 3, 1, 0}) {
        // The sequence starts on lighting and ends on general, so each step moves to a page that
        // was not showing.
        SCOPED_TRACE(shown);
        if (shown == 3) {
            s.CameraPanelActive();
        } else {
            TapOn(Ui().settingsPageButtons[shown]);
        }
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(pages[p]->ActiveSelf(), p == shown) << p;
        }
    }
}

TEST_F(SettingsMenu, BackToTheMapShowsTheGreyCoverAndOpensTheMap) {
    Load(3);
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    TapOn(*Ui().settingsButtons[0]);
    EXPECT_TRUE(Ui().settingsMapButton->GetObject().ActiveInHierarchy());
    S().ButtonBackToMap();
    // The cover must show at once, before any step runs, so that it is up while the scene changes.
    EXPECT_TRUE(S()._greyLoading->ActiveSelf());
    Step(2);
    EXPECT_EQ(World().SceneName(), "Map");
    EXPECT_TRUE(game::MapScreenController::Instance);
}

TEST_F(SettingsMenu, OnlyTheSettingsTheGameAppliesAreShown) {
    BuildUi();
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    TapOn(*Ui().settingsButtons[0]);
    // A reference that is not set counts as not shown. Activity is taken through the parents too,
    // so a control on a closed page is not shown either.
    auto shown = [](const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); };
    EXPECT_TRUE(shown(S().VsyncDropdown));
    EXPECT_TRUE(shown(S().antiAliasingDropdown));
    for (const auto* hidden : {&S().qualityDropdown, &S().textureQualityDropdown,
                               &S().blendWeightsDropdown, &S().anisotropicFilteringDropdown}) {
        // Names the control, because the loop would otherwise not tell which of the four failed.
        EXPECT_FALSE(shown(*hidden)) << (*hidden)->Name();
    }
    TapOn(Ui().settingsPageButtons[2]);  // lighting
    EXPECT_TRUE(S().brightnessSlider->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(S().shadowDistanceSlider->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(shown(S().shadowCascadesDropdown));
    EXPECT_FALSE(shown(S().shadowProjectionDropdown));
    // The free camera's page is not offered.
    EXPECT_FALSE(Ui().settingsPageButtons[3]->GetObject().ActiveInHierarchy());
}

// A renderer that can multisample up to four samples a pixel, drawing nothing.
class FourSamples : public engine::RenderBackend {
public:
    void Render(engine::World&) override {}
    int MaxMultisamples() const override { return 4; }
};

// The settings hold the dropdown's object, so the control itself has to be fetched from it; the
// object must have one.
engine::UiDropdown& AntiAliasing(Settings& s) {
    return *s.antiAliasingDropdown->GetComponent<engine::UiDropdown>();
}

TEST_F(SettingsMenu, AntiAliasingOffersWhatTheRendererDrawsAndTheChoiceReachesIt) {
    // The world is given a pointer to it, so it is static and outlives the test body.
    static FourSamples renderer;
    // Comes before BuildUi, since the start makes up the list of choices from what the renderer
    // can do.
    World().SetRenderBackend(&renderer);
    BuildUi();
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    engine::UiDropdown& d = AntiAliasing(S());
    // A renderer limited to 4 samples gets no 8x entry.
    EXPECT_EQ(d.Options(), (std::vector<std::string>{"Off", "2x", "4x"}));
    EXPECT_TRUE(d.Interactable());
    // The first start stored the running 4 samples, and shows them.
    EXPECT_EQ(Quality().antiAliasing, 4);
    // Index 2 is "4x" in this list. Picking another entry then both changes the running setting
    // and stores it: index 1 gives 2 samples, index 0 gives none.
    EXPECT_EQ(d.Value(), 2);
    d.SetValue(1);
    EXPECT_EQ(Quality().antiAliasing, 2);
    EXPECT_EQ(Prefs().GetInt("AntiAliasing"), 2);
    d.SetValue(0);
    EXPECT_EQ(Quality().antiAliasing, 0);
    EXPECT_EQ(Prefs().GetInt("AntiAliasing"), 0);
    // Hands the world back the harness's own renderer, so it no longer points at this one.
    World().SetRenderBackend(&h.backend);
}

TEST_F(SettingsMenu, AStoredAntiAliasingIsAppliedAtStartAndShownAsTheMostTheRendererCanDo) {
    static FourSamples renderer;
    World().SetRenderBackend(&renderer);
    Prefs().SetFloat("camMoveSpeed", 30.f);  // the settings were stored before
    Prefs().SetInt("AntiAliasing", 8);
    BuildUi();
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    // The player's 8 is kept as it is. Only what is drawn and shown comes down to 4, so a more
    // able renderer could still use the full request.
    EXPECT_EQ(Quality().antiAliasing, 8);
    EXPECT_EQ(engine::UsableAntiAliasing(Quality().antiAliasing, renderer.MaxMultisamples()), 4);
    EXPECT_EQ(AntiAliasing(S()).Options()[static_cast<size_t>(AntiAliasing(S()).Value())], "4x");
    World().SetRenderBackend(&h.backend);
}

TEST_F(SettingsMenu, WithoutMultisamplingTheAntiAliasingChoiceSaysSoAndCannotBeUsed) {
    // The harness's own renderer is left in place here; it offers no multisampling.
    BuildUi();
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    engine::UiDropdown& d = AntiAliasing(S());
    EXPECT_EQ(d.Options(), (std::vector<std::string>{Settings::kAntiAliasingUnavailable}));
    EXPECT_FALSE(d.Interactable());
    const int before = Quality().antiAliasing;
    // Calls the operation directly, past the disabled control, to show that it changes nothing by
    // itself either.
    S().OnSelectAntiAliasing(1);
    EXPECT_EQ(Quality().antiAliasing, before);
}

// A renderer that smooths edges, with or without multisampling.
class Smoothing : public engine::RenderBackend {
public:
    explicit Smoothing(int samples) : _samples(samples) {}
    void Render(engine::World&) override {}
    int MaxMultisamples() const override { return _samples; }
    bool SmoothsEdges() const override { return true; }

private:
    int _samples;
};

// samples is what the renderer can draw and stored is what the player had chosen; options is the
// list that must result and shown the entry that must be selected.
struct SmoothingCase {
    int samples, stored;
    std::vector<std::string> options;
    std::string shown;
};

class SmoothingChoice : public SettingsMenu, public ::testing::WithParamInterface<SmoothingCase> {};

// A renderer that smooths edges always gets "Smooth" right after "Off", and the multisample counts
// follow if it has them. The stored setting stays untouched at the start, even when another entry
// is shown for it.
TEST_P(SmoothingChoice, OffersItAfterOffShowsWhatTheRendererDrawsAndStoresIt) {
    const SmoothingCase& c = GetParam();
    // Static, so the renderer outlives the test body. The next case replaces it, which is fine
    // because each run ends by giving the world its former renderer back.
    static std::unique_ptr<Smoothing> renderer;
    renderer = std::make_unique<Smoothing>(c.samples);
    World().SetRenderBackend(renderer.get());
    Prefs().SetFloat("camMoveSpeed", 30.f);  // the settings were stored before
    Prefs().SetInt("AntiAliasing", c.stored);
    BuildUi();
    StepSeconds(content::kCoverFadeSeconds + 0.1);
    engine::UiDropdown& d = AntiAliasing(S());
    EXPECT_EQ(d.Options(), c.options);
    EXPECT_TRUE(d.Interactable());
    EXPECT_EQ(d.Options()[static_cast<size_t>(d.Value())], c.shown);
    EXPECT_EQ(Quality().antiAliasing, c.stored);
    // Choosing it stores the edge smoothing as its own value.
    d.SetValue(0);
    // Index 0 was picked just before, so choosing 1 is a change even in the cases where "Smooth"
    // was already selected.
    d.SetValue(1);
    EXPECT_EQ(Quality().antiAliasing, engine::kEdgeSmoothing);
    EXPECT_EQ(Prefs().GetInt("AntiAliasing"), engine::kEdgeSmoothing);
    World().SetRenderBackend(&h.backend);
}

// The pairs cover a stored choice the renderer can draw, one above its limit (8 on a renderer with
// 4 shows "4x") and one it has no samples for (4 on a renderer with 0 shows "Smooth"). "Off" stays
// off and is never turned into smoothing.
INSTANTIATE_TEST_SUITE_P(
    Renderers, SmoothingChoice,
    ::testing::Values(SmoothingCase{4, 1, {"Off", "Smooth", "2x", "4x"}, "Smooth"},
                      SmoothingCase{4, 8, {"Off", "Smooth", "2x", "4x"}, "4x"},
                      SmoothingCase{0, 1, {"Off", "Smooth"}, "Smooth"},
                      // Samples it cannot draw are smoothed instead, and shown so.
                      SmoothingCase{0, 4, {"Off", "Smooth"}, "Smooth"},
                      SmoothingCase{0, 0, {"Off", "Smooth"}, "Off"}),
    [](const ::testing::TestParamInfo<SmoothingCase>& p) {
        // Test names must be unique and hold only letters and digits, so the name is built from
        // the two numbers that differ, as in Samples4Stored8.
        return "Samples" + std::to_string(p.param.samples) + "Stored" +
               std::to_string(p.param.stored);
    });

// The result is the largest of 2, 4 and 8 that exceeds neither number, or 0 if there is none. A
// request for 3 gives 2, and 8 on a renderer with 6 gives 4. Requests of 1, 0 or below give 0.
TEST(AntiAliasingSamples, TheLargestCountWithinTheRequestAndTheRenderer) {
    struct Case {
        int requested, available, used;
    };
    for (const Case& c :
         {Case{4, 16, 4}, Case{8, 4, 4}, Case{2, 8, 2}, Case{4, 0, 0}, Case{0, 8, 0}, Case{3, 8, 2},
          Case{8, 6, 4}, Case{1, 8, 0}, Case{-2, 8, 0}}) {
        SCOPED_TRACE(std::to_string(c.requested) + " of " + std::to_string(c.available));
        EXPECT_EQ(engine::UsableAntiAliasing(c.requested, c.available), c.used);
    }
}

}  // namespace
