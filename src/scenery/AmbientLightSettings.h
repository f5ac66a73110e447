#pragma once
// AmbientLightSettings: applies a battle field's light and air when the scene starts: the main
// camera's background colour and clear mode (with the sky of `_skyboxMaterial` when it clears to a
// sky), the ambient intensity, the colour and intensity of the "Directional Light", and the fog's
// switch, mode, distances and density. The fog's colour comes from the ground slot
// (TerrainVisuals), and `ambientLight` from the brightness setting, so neither is applied here.

#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderSettings.h"

namespace game {

class AmbientLightSettings : public engine::Component {
public:
    static constexpr const char* kDirectionalLightName = "Directional Light";

    float ambientIntensity = 1.f;
    engine::Color backgroundColor = engine::colors::kBlack;
    engine::Color lightDirectionalColor = engine::colors::kWhite;
    float lightDirectionalIntensity = 1.f;
    engine::Color ambientLight = engine::colors::kWhite;
    bool useFog = false;
    engine::Color fogColor = engine::colors::kWhite;
    float fogStart = 100.f;
    float fogEnd = 300.f;
    engine::CameraClear _backgroundType = engine::CameraClear::SolidColor;
    std::optional<engine::Skybox> _skyboxMaterial;
    engine::FogMode _fogMode = engine::FogMode::Linear;
    float _fogDensity = 1.f;

    static const char* FogModeName(engine::FogMode mode);

    void OnStart() override;
};

}  // namespace game
