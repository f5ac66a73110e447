/*
 * Copies the scene's values once into the render settings, the main camera and the sun, so
 * changing a field afterwards has no effect by itself. A missing camera or light skips only its
 * own part, and the rest is still applied.
 */
#include "scenery/AmbientLightSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace game {

const char* AmbientLightSettings::FogModeName(engine::FogMode mode) {
    switch (mode) {
        case engine::FogMode::Linear:
            return "Linear";
        case engine::FogMode::Exponential:
            return "Exponential";
        case engine::FogMode::ExponentialSquared:
            return "ExponentialSquared";
    }
    // Reached only by a value outside the three modes; leaving out a default case lets the
    // compiler warn when a new mode is not handled.
    return "Linear";
}

void AmbientLightSettings::OnStart() {
    engine::World& world = GetWorld();
    engine::RenderSettings& settings = world.GetSystem<engine::RenderSystem>().Settings();
    engine::Camera* camera = engine::Camera::Main(world);
    if (camera) {
        camera->SetBackgroundColor(backgroundColor);
    }
    settings.ambientIntensity = ambientIntensity;

    if (engine::Object* sun = world.Find(kDirectionalLightName)) {
        if (auto* light = sun->GetComponent<engine::Light>()) {
            light->SetColor(lightDirectionalColor);
            light->SetIntensity(lightDirectionalIntensity);
        }
    }

    settings.fog = useFog;
    settings.fogMode = _fogMode;
    settings.fogStart = fogStart;
    settings.fogEnd = fogEnd;
    settings.fogDensity = _fogDensity;
    engine::Log(std::string("Fog mode: ") + FogModeName(settings.fogMode));

    if (camera) {
        camera->SetClearMode(_backgroundType);
    }
    // Without a material the settings keep the sky they already had, even though the camera clears
    // to a sky.
    if (_backgroundType == engine::CameraClear::Skybox && _skyboxMaterial) {
        settings.skybox = *_skyboxMaterial;
    }
}

}  // namespace game
