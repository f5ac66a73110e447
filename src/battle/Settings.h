#pragma once
// Settings: the in-battle settings menu. When the scene starts it applies the stored camera
// speeds, brightness, volume and shadow settings (writing them from the current values and the
// sliders the first time, when "camMoveSpeed" reads 0), and hides its pages but the general one
// and the menu itself. Open, it freezes the battle and the swipe camera (unless `multiplayer`);
// it offers the reset of every stored value, the way back to the map and a restart.
//
// The sliders show the stored values; moving one stores nothing by itself — the reset stores what
// they show. The quality dropdowns are not driven by code; the shadow dropdowns show the stored
// values. One per battle scene; the menu panel of the current scene is `settingsMenuStatic`.
//
// Anti-aliasing reaches the renderer: the stored "AntiAliasing" samples are applied when the
// scene starts, and the dropdown offers the sample counts the renderer can draw ("Off", "2x",
// ...); choosing one applies and stores it at once. Where the renderer cannot multisample the
// dropdown says so and cannot be opened.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class UiSlider;
}

namespace game {

class Settings : public engine::Component {
public:
    // Preference keys.
    static constexpr std::string_view kCamMoveSpeed = "camMoveSpeed";
    static constexpr std::string_view kCamZoomSpeed = "camZoomSpeed";
    static constexpr std::string_view kCamMouseSensitivity = "camMouseSensitivity";
    static constexpr std::string_view kCamClampAngle = "camClampAngle";
    static constexpr std::string_view kAmbientLight = "ambientLight";
    static constexpr std::string_view kVolume = "volume";
    static constexpr std::string_view kShadowDistance = "shadowDistance";
    static constexpr std::string_view kShadowCascades = "shadowCascades";
    static constexpr std::string_view kShadowProjection = "shadowProjection";
    static constexpr std::string_view kQualityLevel = "QualityLevel";
    static constexpr std::string_view kAntiAliasing = "AntiAliasing";
    static constexpr std::string_view kVsync = "Vsync";
    static constexpr std::string_view kTextureQuality = "textureQuality";
    static constexpr std::string_view kBlendWeights = "blendWeights";
    static constexpr std::string_view kAnisotropicFiltering = "anisotropicFiltering";

    bool multiplayer = false;
    bool deletePlayerPrefs = false;
    engine::Ref<engine::Object> qualityDropdown;
    engine::Ref<engine::Object> antiAliasingDropdown;
    engine::Ref<engine::Object> VsyncDropdown;
    engine::Ref<engine::Object> textureQualityDropdown;
    engine::Ref<engine::Object> blendWeightsDropdown;
    engine::Ref<engine::Object> anisotropicFilteringDropdown;
    engine::Ref<engine::Object> shadowCascadesDropdown;
    engine::Ref<engine::Object> shadowProjectionDropdown;
    engine::Ref<engine::UiSlider> brightnessSlider;
    engine::Ref<engine::UiSlider> volumeSlider;
    engine::Ref<engine::UiSlider> shadowDistanceSlider;
    engine::Ref<engine::UiSlider> camMoveSpeedSlider;
    engine::Ref<engine::UiSlider> camZoomSpeedSlider;
    engine::Ref<engine::UiSlider> camMouseSensitivitySlider;
    engine::Ref<engine::UiSlider> camClampAngleSlider;
    engine::Ref<engine::Object> _settingsMenu;
    inline static thread_local engine::Ref<engine::Object>& settingsMenuStatic =
        engine::PerWorld<Settings, engine::Ref<engine::Object>>();
    engine::Ref<engine::Object> generalPanel;
    engine::Ref<engine::Object> musicPanel;
    engine::Ref<engine::Object> lightingPanel;
    engine::Ref<engine::Object> cameraPanel;
    std::vector<engine::Ref<engine::Object>> _allUIToActovate;
    engine::Ref<engine::Object> _greyLoading;

    void OnStart() override;

    static constexpr const char* kColourScene = "CharacterCustomization";

    // The free camera's speeds from the store, each within the range its slider offers (a scene
    // without the menu applies them this way too).
    static void ApplyStoredCameraSpeeds();

    void openSettingsMenu();
    void closeSettingsMenu();
    void GeneralPanelActive();
    void MusicPanelActive();
    void LightningPanelActive();
    void CameraPanelActive();
    // Clears every stored value (progress included), then stores the settings.
    void DeletePlayerPrefs();
    void ButtonBackToMap();
    void ButtonRestart();
    // The colour screen again (its choice is asked anew), and the privacy window over the menu.
    void ButtonChooseColour();
    void ButtonPrivacy();
    // Does nothing: the other quality dropdowns are not driven by code.
    void SetQuality() {}
    // The anti-aliasing dropdown's choice: its option index among AntiAliasingChoices().
    void OnSelectAntiAliasing(int option);
    // The sample counts offered, "Off" (0) first, then engine::kEdgeSmoothing where the renderer
    // smooths edges; only 0 where it can do neither.
    std::vector<int> AntiAliasingChoices() const;
    static constexpr const char* kAntiAliasingUnavailable = "Unavailable on this display";
    // The edge-smoothing pass, offered where the renderer has it (the first choice after "Off").
    static constexpr const char* kAntiAliasingSmooth = "Smooth";
    void LoadMapScreen();
    void ReloadGame();

    static void DescribeMethods(engine::MethodTable<Settings> m);

private:
    // Writes the current render settings and the sliders' values to the store.
    void StoreSettings();
    void ShowPage(const engine::Ref<engine::Object>& page);
    void ShowAntiAliasing();
};

}  // namespace game
