#pragma once
// The scene's look that is not tied to one object: ambient light, fog and the sky. Plain values,
// one set per World (RenderSystem::Settings()); the game writes them when a scene starts and the
// render description copies them every frame.

#include "engine/render/RenderColor.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// A sky drawn as a vertical gradient, for cameras that clear to the skybox.
struct Skybox {
    Color top{0.35f, 0.55f, 0.85f, 1.f};
    Color horizon{0.75f, 0.85f, 0.95f, 1.f};
    Color bottom{0.45f, 0.45f, 0.42f, 1.f};
};

struct RenderSettings {
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.f};
    float ambientIntensity = 1.f;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStart = 0.f;  // linear fog
    float fogEnd = 300.f;
    float fogDensity = 0.01f;  // exponential fogs
    Skybox skybox;
};

}  // namespace engine
