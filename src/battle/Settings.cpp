/*
 * Keeps three things in step: the stored preferences, the live engine and camera settings, and the
 * controls of the settings menu. OnStart fills an empty store from the scene's values, then
 * carries the stored values, held to their ranges, into the engine and onto the controls.
 * StoreSettings goes the other way, from the live quality settings and the sliders into the store.
 * The remaining methods answer buttons: they open and close the menu, switch its pages or load
 * another scene.
 */
#include "battle/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/GameSounds.h"
#include "battle/FreeCameraSpeeds.h"
#include "battle/Inertia.h"
#include "engine/core/Backend.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundSystem.h"
#include "engine/ui/UiControls.h"
#include "model/GameModel.h"
#include "services/PrivacyPolicy.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) {
        obj->SetActive(on);
    }
}

// Set without notifying, so that showing a loaded value does not set off the slider's change
// handler.
void ShowValue(const engine::Ref<engine::UiSlider>& slider, float value) {
    if (engine::UiSlider* s = slider.Get()) {
        s->SetValueWithoutNotify(value);
    }
}

void ShowOption(const engine::Ref<engine::Object>& holder, int value) {
    if (engine::Object* o = holder.Get()) {
        if (auto* dropdown = o->GetComponent<engine::UiDropdown>()) {
            dropdown->SetValueWithoutNotify(value);
        }
    }
}

// Without its slider the key is left as it was, not overwritten with a made-up value.
void StoreSlider(engine::Preferences& prefs, std::string_view key,
                 const engine::Ref<engine::UiSlider>& slider) {
    if (engine::UiSlider* s = slider.Get()) {
        prefs.SetFloat(key, s->Value());
    }
}

// A stored setting within the range its control offers: an edited or damaged store may hold
// anything, and a value such as a huge cascade count would overflow where it is used.
float StoredFloat(const engine::Preferences& prefs, std::string_view key, float min, float max) {
    const float v = prefs.GetFloat(key);
    // The finite test comes first because clamping cannot bring a NaN into range. An infinity
    // gives min as well, not max. For a range of 1 to 100, 500 becomes 100 and 0 becomes 1.
    return std::isfinite(v) ? std::clamp(v, min, max) : min;
}

int StoredInt(const engine::Preferences& prefs, std::string_view key, int min, int max) {
    return std::clamp(prefs.GetInt(key), min, max);
}

void PlayButtonSound() {
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlayButtonSound();
    }
}

void SetSwipeCamera(bool on) {
    if (Inertia* inertia = Inertia::Instance.Get()) {
        inertia->SetEnabled(on);
    }
}

}  // namespace

void Settings::OnStart() {
    Show(_greyLoading, false);
    // Published for Manager, which hides the minimap while this menu is open.
    settingsMenuStatic = _settingsMenu;
    // Has to run before the panels are hidden at the end, so that a panel also named in this list
    // still ends up hidden.
    for (const auto& ui : _allUIToActovate) {
        Show(ui, true);
    }

    engine::Preferences& prefs = engine::Preferences::Current();
    // A move speed of 0 stands for an empty store, as the usable range starts at 1. StoreSettings
    // reads the sliders, so this must happen while they still hold the scene's values, before the
    // stored ones are shown on them.
    if (deletePlayerPrefs) {
        DeletePlayerPrefs();
    } else if (prefs.GetFloat(kCamMoveSpeed) == 0.f) {
        StoreSettings();
    }

    ApplyStoredCameraSpeeds();
    // The sliders are set from the live speeds and not the raw store, so they show the values
    // after clamping.
    const FreeCameraSpeeds& camera = FreeCameraSpeeds::Live();
    ShowValue(camMoveSpeedSlider, camera.movespeed);
    ShowValue(camZoomSpeedSlider, camera.zoomSpeed);
    ShowValue(camMouseSensitivitySlider, camera.mouseSensitivity);
    ShowValue(camClampAngleSlider, camera.clampAngle);

    engine::World& world = GetWorld();
    auto& render = world.GetSystem<engine::RenderSystem>();
    const float brightness = StoredFloat(prefs, kAmbientLight, 0.f, 1.f);
    // One number drives all three channels, so the ambient light is always a grey: 0.4 gives 0.4,
    // 0.4, 0.4.
    render.Settings().ambientLight = {brightness, brightness, brightness, 1.f};
    ShowValue(brightnessSlider, brightness);
    const float volume = StoredFloat(prefs, kVolume, 0.f, 1.f);
    world.GetSystem<engine::SoundSystem>().SetListenerVolume(volume);
    ShowValue(volumeSlider, volume);

    engine::QualitySettings& quality = render.Quality();
    const int shadowDistance = StoredInt(prefs, kShadowDistance, 0, 150);
    quality.shadowDistance = static_cast<float>(shadowDistance);
    ShowValue(shadowDistanceSlider, static_cast<float>(shadowDistance));
    const int cascades = StoredInt(prefs, kShadowCascades, 0, 2);
    // The store holds the dropdown's option and the renderer takes the count: options 0, 1 and 2
    // mean 0, 2 and 4 cascades. StoreSettings halves the count again, so the two must change
    // together.
    quality.shadowCascades = 2 * cascades;
    ShowOption(shadowCascadesDropdown, cascades);
    const int projection = prefs.GetInt(kShadowProjection);
    // Any other number leaves the renderer's projection as it was.
    if (projection == 0) {
        quality.shadowProjection = engine::ShadowProjection::CloseFit;
    } else if (projection == 1) {
        quality.shadowProjection = engine::ShadowProjection::StableFit;
    }
    ShowOption(shadowProjectionDropdown, projection);

    // A stored count the renderer cannot draw falls back to the largest it can.
    quality.antiAliasing = std::clamp(prefs.GetInt(kAntiAliasing, quality.antiAliasing), 0, 8);
    // Picks the shown option from the quality settings, so it must come after the stored value has
    // been put there.
    ShowAntiAliasing();

    // The general panel is not hidden here, which leaves it as the page to see when the menu is
    // first opened.
    Show(musicPanel, false);
    Show(lightingPanel, false);
    Show(cameraPanel, false);
    Show(_settingsMenu, false);
}

// Works from the store and the live speeds alone and touches no control. Each speed has a lower
// bound above 0, so a missing or damaged entry still leaves a camera that moves: a stored
// sensitivity of 0 becomes 10.
void Settings::ApplyStoredCameraSpeeds() {
    const engine::Preferences& prefs = engine::Preferences::Current();
    FreeCameraSpeeds& camera = FreeCameraSpeeds::Live();
    camera.movespeed = StoredFloat(prefs, kCamMoveSpeed, 1.f, 100.f);
    camera.zoomSpeed = StoredFloat(prefs, kCamZoomSpeed, 1.f, 100.f);
    camera.mouseSensitivity = StoredFloat(prefs, kCamMouseSensitivity, 10.f, 300.f);
    camera.clampAngle = StoredFloat(prefs, kCamClampAngle, 10.f, 89.f);
}

// The position in this list is the dropdown's option number, so ShowAntiAliasing and
// OnSelectAntiAliasing both build on it. Off comes first, then smoothing if there is any, then the
// sample counts upwards: a backend with smoothing and at most 4 samples gives off, smoothing, 2,
// 4. Without a backend only off remains.
std::vector<int> Settings::AntiAliasingChoices() const {
    const engine::RenderBackend* backend = GetWorld().GetRenderBackend();
    const int available = backend ? backend->MaxMultisamples() : 0;
    std::vector<int> choices{0};
    if (backend && backend->SmoothsEdges()) {
        choices.push_back(engine::kEdgeSmoothing);
    }
    for (int samples : {2, 4, 8}) {
        if (samples <= available) {
            choices.push_back(samples);
        }
    }
    return choices;
}

void Settings::ShowAntiAliasing() {
    engine::Object* o = antiAliasingDropdown.Get();
    auto* dropdown = o ? o->GetComponent<engine::UiDropdown>() : nullptr;
    if (!dropdown) {
        return;
    }
    const std::vector<int> choices = AntiAliasingChoices();
    // With off as the only choice there is nothing to select, so the dropdown shows a fixed text
    // and is locked.
    if (choices.size() < 2) {
        dropdown->SetOptions({kAntiAliasingUnavailable});
        dropdown->SetValueWithoutNotify(0);
        dropdown->SetInteractable(false);
        return;
    }
    std::vector<std::string> names;
    int shown = 0;
    const int asked = GetWorld().GetSystem<engine::RenderSystem>().Quality().antiAliasing;
    const bool smoothing = choices.size() > 1 && choices[1] == engine::kEdgeSmoothing;
    // As the renderer does: anti-aliasing it cannot multisample for is smoothed.
    int used = engine::UsableAntiAliasing(asked, choices.back());
    if (used == 0 && asked > 0 && smoothing) {
        used = engine::kEdgeSmoothing;
    }
    for (size_t i = 0; i < choices.size(); ++i) {
        names.push_back(choices[i] == 0                        ? "Off"
                        : choices[i] == engine::kEdgeSmoothing ? kAntiAliasingSmooth
                                                               : std::to_string(choices[i]) + "x");
        // If no choice matches, shown stays 0 and the dropdown reads "Off".
        if (choices[i] == used) {
            shown = static_cast<int>(i);
        }
    }
    dropdown->SetOptions(std::move(names));
    dropdown->SetValueWithoutNotify(shown);
    dropdown->SetInteractable(true);
}

// Rebuilds the list to turn the option back into a setting, and ignores an option outside it. The
// setting itself is stored, not its position, because another backend may offer a different list:
// with off, smoothing, 2, 4, option 3 stores 4.
void Settings::OnSelectAntiAliasing(int option) {
    const std::vector<int> choices = AntiAliasingChoices();
    if (choices.size() < 2 || option < 0 || option >= static_cast<int>(choices.size())) {
        return;
    }
    const int samples = choices[static_cast<size_t>(option)];
    GetWorld().GetSystem<engine::RenderSystem>().Quality().antiAliasing = samples;
    engine::Preferences::Current().SetInt(kAntiAliasing, samples);
    ShowAntiAliasing();
}

// Takes quality values from the renderer but brightness, volume, shadow distance and camera speeds
// from the sliders, so those must show the wanted values when this is called.
void Settings::StoreSettings() {
    engine::Preferences& prefs = engine::Preferences::Current();
    const engine::QualitySettings& quality = GetWorld().GetSystem<engine::RenderSystem>().Quality();
    prefs.SetInt(kQualityLevel, quality.qualityLevel);
    prefs.SetInt(kAntiAliasing, quality.antiAliasing);
    prefs.SetInt(kVsync, quality.vSyncCount);
    prefs.SetInt(kTextureQuality, quality.masterTextureLimit);
    StoreSlider(prefs, kAmbientLight, brightnessSlider);
    StoreSlider(prefs, kVolume, volumeSlider);
    if (engine::UiSlider* s = shadowDistanceSlider.Get()) {
        // The distance is stored as a whole number, the form OnStart reads it in: 49.9 becomes 49.
        prefs.SetInt(kShadowDistance, static_cast<int>(std::trunc(s->Value())));
    }
    prefs.SetInt(kShadowCascades, quality.shadowCascades / 2);
    StoreSlider(prefs, kCamMoveSpeed, camMoveSpeedSlider);
    StoreSlider(prefs, kCamZoomSpeed, camZoomSpeedSlider);
    StoreSlider(prefs, kCamMouseSensitivity, camMouseSensitivitySlider);
    StoreSlider(prefs, kCamClampAngle, camClampAngleSlider);
    switch (quality.skinWeights) {
        case engine::SkinWeights::OneBone:
            prefs.SetInt(kBlendWeights, 0);
            break;
        case engine::SkinWeights::TwoBones:
            prefs.SetInt(kBlendWeights, 1);
            break;
        case engine::SkinWeights::FourBones:
            prefs.SetInt(kBlendWeights, 2);
            break;
        // Any other bone count has no option number, so the stored one is kept.
        default:
            break;
    }
    switch (quality.anisotropicFiltering) {
        case engine::AnisotropicFiltering::Disable:
            prefs.SetInt(kAnisotropicFiltering, 0);
            break;
        case engine::AnisotropicFiltering::Enable:
            prefs.SetInt(kAnisotropicFiltering, 1);
            break;
        case engine::AnisotropicFiltering::ForceEnable:
            prefs.SetInt(kAnisotropicFiltering, 2);
            break;
    }
    prefs.SetInt(kShadowProjection,
                 quality.shadowProjection == engine::ShadowProjection::CloseFit ? 0 : 1);
}

// Empties the whole store, not just the keys of this menu, then writes back what the renderer and
// sliders hold at this moment. The settings in use therefore survive the deletion.
void Settings::DeletePlayerPrefs() {
    engine::Preferences::Current().DeleteAll();
    StoreSettings();
}

void Settings::openSettingsMenu() {
    // A multiplayer battle runs on behind the menu; otherwise time stops and the swipe camera is
    // switched off, so that drags on the menu do not pan the field.
    if (!multiplayer) {
        GetWorld().SetTimeScale(0.f);
        SetSwipeCamera(false);
    }
    PlayButtonSound();
    Show(_settingsMenu, true);
}

void Settings::closeSettingsMenu() {
    PlayButtonSound();
    // Must mirror the test in openSettingsMenu, or time and the swipe camera would stay stopped
    // after closing. Time goes to 1, whatever it was before.
    if (!multiplayer) {
        GetWorld().SetTimeScale(1.f);
        SetSwipeCamera(true);
    }
    Show(_settingsMenu, false);
}

// Shows the given page and hides the other three. A new page has to join this list, or it would
// stay visible under the others.
void Settings::ShowPage(const engine::Ref<engine::Object>& page) {
    for (const engine::Ref<engine::Object>* p :
         {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel}) {
        Show(*p, *p == page);
    }
}

void Settings::GeneralPanelActive() {
    ShowPage(generalPanel);
}
void Settings::MusicPanelActive() {
    ShowPage(musicPanel);
}
void Settings::LightningPanelActive() {
    ShowPage(lightingPanel);
}
void Settings::CameraPanelActive() {
    ShowPage(cameraPanel);
}

void Settings::ButtonBackToMap() {
    PlayButtonSound();
    Show(_greyLoading, true);
    LoadMapScreen();
}

void Settings::ButtonRestart() {
    PlayButtonSound();
    Show(_greyLoading, true);
    ReloadGame();
}

void Settings::ButtonChooseColour() {
    PlayButtonSound();
    GameModel::SetPlayerColorSet(false);
    // Opening the menu may have set the time scale to 0, so it is put back before the next scene
    // loads.
    GetWorld().SetTimeScale(1.f);
    GetWorld().LoadScene(kColourScene);
}

void Settings::ButtonPrivacy() {
    PlayButtonSound();
    if (PrivacyPolicy* policy = PrivacyPolicy::Instance.Get()) {
        policy->ActivatePolicyGUI();
    }
}

void Settings::LoadMapScreen() {
    GetWorld().LoadScene("Map");
}

// Leaves GameModel::LocationInfo alone, so the reloaded battle is for the same location.
void Settings::ReloadGame() {
    GetWorld().LoadScene("Game");
}

// Lookups by name use these strings, so they must keep their exact spelling even where it differs
// from the member: "LightningPanelActive" opens lightingPanel.
void Settings::DescribeMethods(engine::MethodTable<Settings> m) {
    m.Add("openSettingsMenu", &Settings::openSettingsMenu);
    m.Add("closeSettingsMenu", &Settings::closeSettingsMenu);
    m.Add("GeneralPanelActive", &Settings::GeneralPanelActive);
    m.Add("MusicPanelActive", &Settings::MusicPanelActive);
    m.Add("LightningPanelActive", &Settings::LightningPanelActive);
    m.Add("CameraPanelActive", &Settings::CameraPanelActive);
    m.Add("DeletePlayerPrefs", &Settings::DeletePlayerPrefs);
    m.Add("ButtonBackToMap", &Settings::ButtonBackToMap);
    m.Add("ButtonRestart", &Settings::ButtonRestart);
    m.Add("ButtonChooseColour", &Settings::ButtonChooseColour);
    m.Add("ButtonPrivacy", &Settings::ButtonPrivacy);
    m.Add("SetQuality", &Settings::SetQuality);
    m.Add("LoadMapScreen", &Settings::LoadMapScreen);
    m.Add("ReloadGame", &Settings::ReloadGame);
}

}  // namespace game
