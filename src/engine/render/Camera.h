#pragma once
// The camera component. The main camera is the first enabled camera, on an active object tagged
// "MainCamera", in the order the cameras were enabled; the frame is drawn with it.
//
// Camera space follows the object: it looks along its transform's forward (+z), with +x to the
// right and +y up. Screen points are pixels with the origin at the bottom left; their z, where
// there is one, is the distance in front of the camera along its forward axis. The aspect ratio is
// the World's screen size.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/render/RenderColor.h"

namespace engine {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    static Camera* Main(const World& world);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    void SetClipPlanes(float nearClip, float farClip) {
        _near = nearClip;
        _far = farClip;
    }
    CameraClear ClearMode() const { return _clear; }
    void SetClearMode(CameraClear mode) { _clear = mode; }
    const Color& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& c) { _background = c; }
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool on) { _orthographic = on; }
    // Half the view's height in world units, when orthographic.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float s) { _orthographicSize = s; }

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // From the near plane through the screen point; direction of unit length.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // (pixel x, pixel y, distance in front); a point behind the camera has a negative distance.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: the world point at that pixel and that distance in front.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

private:
    friend class RenderSystem;
    int _registryIndex = -1;
    float _fieldOfView = 60.f;
    float _near = 0.3f;
    float _far = 1000.f;
    CameraClear _clear = CameraClear::Skybox;
    Color _background{0.19f, 0.3f, 0.47f, 1.f};
    bool _orthographic = false;
    float _orthographicSize = 5.f;
};

}  // namespace engine
