#pragma once
// A world with a main camera, a UI canvas and helpers that place UI elements by screen pixels.

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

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

    // A scene object with a box collider of the given size, which the physics raycast finds.
    TapCounter& SceneTarget(glm::vec3 at, glm::vec3 size = glm::vec3(2.f)) {
        engine::Object& o = World().CreateObject("Target");
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        target = &o;
        return o.AddComponent<TapCounter>();
    }

    glm::vec2 ScreenCenter() { return glm::vec2(World().ScreenSize()) * 0.5f; }

    engine::Camera* camera = nullptr;
    engine::Object* canvas = nullptr;
    engine::Object* target = nullptr;
    std::vector<std::string> clicks;
};

}  // namespace uitest
