/*
 * Holds a light's settings and ties its time in RenderSystem's list to being enabled. The setters
 * only store their value, without clamping or notifying anyone, so a reader sees a change the next
 * time it asks.
 */
#pragma once
// A light in the scene. Directional lights shine along their transform's forward (+z); point
// lights spread from their position out to their range.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderColor.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    LightType Type() const { return _type; }
    void SetType(LightType t) { _type = t; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows s) { _shadows = s; }
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float s) { _shadowStrength = s; }
    float Range() const { return _range; }
    void SetRange(float r) { _range = r; }

    // Read from the transform on each call, so turning the object turns the light with nothing to
    // update here.
    glm::vec3 Direction() const;

private:
    friend class RenderSystem;
    // Starts at -1, which is no valid index; this class never touches it, and friendship gives
    // RenderSystem access.
    int _registryIndex = -1;
    LightType _type = LightType::Directional;
    Color _color = colors::kWhite;
    float _intensity = 1.f;
    LightShadows _shadows = LightShadows::Soft;
    float _shadowStrength = 1.f;
    float _range = 10.f;
};

}  // namespace engine
