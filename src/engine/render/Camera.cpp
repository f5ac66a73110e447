/*
 * Turns a camera's transform and lens settings into view and projection matrices, and uses them to
 * convert between pixels and world space. The matrices are rebuilt on each call from the
 * transform, the settings and the World's screen size, so there is no cached copy to refresh.
 * Enabling adds the camera to RenderSystem's list and disabling removes it; the search for the
 * main camera walks that list.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Camera* Camera::Main(const World& world) {
    const auto* render = world.FindSystem<RenderSystem>();
    if (!render) {
        return nullptr;
    }
    for (Camera* c : render->Cameras()) {
        if (c->GetObject().CompareTag(kMainCameraTag) && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

void Camera::OnCreate() {
    // Taps on the scene go through the main camera, so a camera means taps need routing.
    GetWorld().GetSystem<UiSystem>();
}

void Camera::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Add(*this);
}

void Camera::OnDisable() {
    // Without a render system there is no list to leave, so null is skipped.
    if (auto* render = GetWorld().FindSystem<RenderSystem>()) {
        render->Remove(*this);
    }
}

float Camera::Aspect() const {
    glm::ivec2 s = GetWorld().ScreenSize();
    // A height of zero gives 1 instead of a division by zero; 1600x800 gives 2.
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The object's scale is left out, so a scaled object does not distort the view.
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (_orthographic) {
        float h = _orthographicSize;
        // The half width follows from the half height: size 5 at aspect 2 shows 20 by 10 units.
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, _near, _far);
    }
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect, _near, _far);
}

namespace {

glm::vec2 ToNdc(glm::vec2 pixel, glm::ivec2 screen) {
    // Maps 0 to -1 and the full size to 1: pixel 200 of 800 gives -0.5.
    return {2.f * pixel.x / static_cast<float>(screen.x) - 1.f,
            2.f * pixel.y / static_cast<float>(screen.y) - 1.f};
}

glm::vec3 Unproject(const glm::mat4& inverseViewProjection, glm::vec3 ndc) {
    glm::vec4 p = inverseViewProjection * glm::vec4(ndc, 1.f);
    return glm::vec3(p) / p.w;
}

}  // namespace

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    glm::vec2 ndc = ToNdc(screenPoint, GetWorld().ScreenSize());
    glm::mat4 inv = glm::inverse(ViewProjection());
    glm::vec3 nearPoint = Unproject(inv, {ndc, -1.f});
    glm::vec3 farPoint = Unproject(inv, {ndc, 1.f});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::ivec2 screen = GetWorld().ScreenSize();
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.f);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Depth comes from camera space because the projected z is not linear in distance under
    // perspective.
    float depth = (ViewMatrix() * glm::vec4(world, 1.f)).z;
    return {(ndc.x + 1.f) * 0.5f * static_cast<float>(screen.x),
            (ndc.y + 1.f) * 0.5f * static_cast<float>(screen.y), depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 ndc = ToNdc(glm::vec2(screen), GetWorld().ScreenSize());
    glm::mat4 invProjection = glm::inverse(ProjectionMatrix());
    // A camera-space point on the pixel's line, scaled out to the asked distance.
    glm::vec3 onLine = Unproject(invProjection, {ndc, 0.f});
    glm::vec3 cameraPoint;
    if (_orthographic) {
        cameraPoint = {onLine.x, onLine.y, screen.z};
    } else {
        // Perspective pixel lines pass through the camera's origin, so scaling keeps the pixel:
        // (1, 0, 2) asked for distance 10 becomes (5, 0, 10).
        cameraPoint = onLine * (screen.z / onLine.z);
    }
    glm::vec4 w = glm::inverse(ViewMatrix()) * glm::vec4(cameraPoint, 1.f);
    return glm::vec3(w);
}

}  // namespace engine
