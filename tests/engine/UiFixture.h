#pragma once
// A world with a main camera, a UI canvas and helpers that place UI elements by screen pixels.

#include <optional>

#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/UiCanvas.h"
#include "engine/UiControls.h"
#include "engine/UiGraphics.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"

namespace uitest {

// Counts the taps its object receives.
struct TapCounter : engine::Component {
    int taps = 0;
    void OnTap() override { ++taps; }
};

class UiWorldTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Object& cam = World().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.GetTransform().SetPosition({0.f, 0.f, -10.f});
        camera = &cam.AddComponent<engine::Camera>();
        canvas = &Canvas();
    }

    engine::UiSystem& Ui() { return World().GetSystem<engine::UiSystem>(); }

    engine::Object& Canvas(int sortOrder = 0) {
        engine::Object& o = World().CreateObject("Canvas");
        o.AddComponent<engine::UiCanvas>().SetSortOrder(sortOrder);
        return o;
    }

    // An element whose lower-left corner is at `at` (layout units from the parent's lower left).
    engine::Object& Element(engine::Object& parent, glm::vec2 at, glm::vec2 size,
                            const char* name = "Element") {
        engine::Object& o = World().CreateObject(name, &parent.GetTransform());
        engine::EnsureUiRect(o).Place({0.f, 0.f}, at, size);
        return o;
    }

    engine::UiButton& Button(engine::Object& parent, glm::vec2 at, glm::vec2 size,
                             const char* name = "Button") {
        engine::Object& o = Element(parent, at, size, name);
        o.AddComponent<engine::UiImage>();
        auto& b = o.AddComponent<engine::UiButton>();
        b.onClick.AddListener([this, &o] { clicks.push_back(o.Name()); });
        return b;
    }

    // A scene object the fake raycaster hits within `radius` of its position.
    TapCounter& SceneTarget(glm::vec3 at, float radius = 1.f) {
        engine::Object& o = World().CreateObject("Target");
        o.GetTransform().SetPosition(at);
        targetRadius = radius;
        target = &o;
        return o.AddComponent<TapCounter>();
    }

    // Ray against the one scene target's sphere.
    void UseFakeRaycaster() {
        Ui().SetSceneRaycaster(
            [this](const engine::Ray& ray, float maxDistance) -> std::optional<engine::RaycastHit> {
                if (!target) {
                    return std::nullopt;
                }
                glm::vec3 c = target->GetTransform().Position();
                float along = glm::dot(c - ray.origin, ray.direction);
                glm::vec3 closest = ray.At(along);
                if (along < 0.f || along > maxDistance || glm::length(closest - c) > targetRadius) {
                    return std::nullopt;
                }
                engine::RaycastHit hit;
                hit.object = target;
                hit.point = closest;
                hit.distance = along;
                return hit;
            });
    }

    glm::vec2 ScreenCenter() { return glm::vec2(World().ScreenSize()) * 0.5f; }

    engine::Camera* camera = nullptr;
    engine::Object* canvas = nullptr;
    engine::Object* target = nullptr;
    float targetRadius = 1.f;
    std::vector<std::string> clicks;
};

}  // namespace uitest
