// The battlefield's look on real frames of the GL renderer (software GL under Xvfb, or EGL
// offscreen when there is no display): fog of each mode at a known distance, the sky's gradient,
// a near caster's shadow on the ground, and edge smoothing (edges blended, flat areas
// untouched). Skips when no GL context can be made.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "platform/GlCore.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"

namespace {

constexpr glm::ivec2 kSize{640, 360};
const glm::ivec2 kCentre = kSize / 2;

class SceneShots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!testsupport::OpenGlTestWindow(kSize, window, renderer, error)) {
            GTEST_SKIP() << "no OpenGL: " << error;
        }
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        world->SetInputSource(window.get());
        world->SetScreenSize(kSize);
        Quality().antiAliasing = 0;
        Settings().fog = false;
    }

    engine::QualitySettings& Quality() {
        return world->GetSystem<engine::RenderSystem>().Quality();
    }
    engine::RenderSettings& Settings() {
        return world->GetSystem<engine::RenderSystem>().Settings();
    }

    engine::Camera& Eye(glm::vec3 at, glm::vec3 euler, engine::CameraClear clear) {
        engine::Object& o = world->CreateObject("Camera");
        o.SetTag(engine::Camera::kMainCameraTag);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles(euler);
        auto& camera = o.AddComponent<engine::Camera>();
        camera.SetClearMode(clear);
        camera.SetBackgroundColor(engine::colors::kBlack);
        return camera;
    }

    engine::MeshRenderer& Block(glm::vec3 centre, glm::vec3 size, const engine::MaterialRef& m) {
        engine::Object& o = world->CreateObject("Block");
        o.GetTransform().SetPosition(centre);
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        mesh.SetSize(size);
        mesh.SetSharedMaterial(m);
        return mesh;
    }

    platform::Image Shoot() {
        world->Step(1.f / 60.f);
        renderer->Render(*world);
        renderer->Finish();
        return renderer->ReadFrame();
    }

    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<platform::GlRenderer> renderer;
    std::unique_ptr<engine::World> world;
};

#define NEED_GL()                    \
    if (!renderer) {                 \
        GTEST_SKIP() << "no OpenGL"; \
    }

void ExpectColour(glm::u8vec4 got, glm::vec3 want, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], std::round(want[c] * 255.f), tolerance) << "channel " << c;
    }
}

// A wall 30 units ahead glows one colour (no light reaches it: its surface colour is black), so
// the pixel at the centre is exactly the fog's blend at that distance.
TEST_F(SceneShots, FogOfEachModeBlendsTheWallAtItsDistance) {
    NEED_GL();
    Eye({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, engine::CameraClear::SolidColor);
    auto glow = engine::MakeMaterial(engine::colors::kBlack);
    glow->emission = {0.2f, 0.8f, 0.4f, 1.f};
    Block({0.f, 0.f, 30.5f}, {400.f, 400.f, 1.f}, glow);
    Settings().fogColor = {1.f, 0.f, 0.f, 1.f};
    Settings().fogStart = 10.f;
    Settings().fogEnd = 50.f;
    Settings().fogDensity = 0.02f;
    struct Case {
        bool fog;
        engine::FogMode mode;
        float kept;  // of the wall's own colour
    };
    for (const Case& c :
         {Case{false, engine::FogMode::Linear, 1.f}, Case{true, engine::FogMode::Linear, 0.5f},
          Case{true, engine::FogMode::Exponential, std::exp(-0.6f)},
          Case{true, engine::FogMode::ExponentialSquared, std::exp(-0.36f)},
          Case{true, engine::FogMode::Linear, 0.5f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.fog ? " on" : " off"));
        Settings().fog = c.fog;
        Settings().fogMode = c.mode;
        const glm::vec3 want =
            glm::mix(glm::vec3(1.f, 0.f, 0.f), glm::vec3(0.2f, 0.8f, 0.4f), c.kept);
        ExpectColour(Shoot().PixelAt(kCentre), want, 2);
    }
}

// Looking level, the middle row is the horizon's colour and the top row leans to the top's by
// a power of its ray's height above the horizon.
TEST_F(SceneShots, TheSkyRunsFromItsHorizonToItsTopAndBottom) {
    NEED_GL();
    Eye({0.f, 5.f, 0.f}, {0.f, 0.f, 0.f}, engine::CameraClear::Skybox);
    Settings().skybox = {{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {0.f, 1.f, 0.f, 1.f}};
    const platform::Image image = Shoot();
    // The top row's view ray, up by its height on the screen times tan 30 degrees.
    const float ndc = 1.f - 1.f / static_cast<float>(kSize.y);
    const float rise = ndc * std::tan(glm::radians(30.f));
    const float k = std::pow(rise / std::sqrt(1.f + rise * rise), 0.6f);
    ExpectColour(image.PixelAt({kCentre.x, kCentre.y}), {1.f, 1.f, 1.f}, 6);
    ExpectColour(image.PixelAt({kCentre.x, kSize.y - 1}), {1.f - k, 1.f - k, 1.f}, 3);
    const glm::u8vec4 bottom = image.PixelAt({kCentre.x, 0});
    EXPECT_LT(bottom.r, 90);  // towards the bottom's green
    EXPECT_GT(bottom.g, 200);
}

// A box standing near the camera, lit from its left, darkens the ground on its right; the ground
// on its left stays lit.
TEST_F(SceneShots, ANearBoxCastsItsShadowOnTheGround) {
    NEED_GL();
    Eye({0.f, 12.f, -20.f}, {30.f, 0.f, 0.f}, engine::CameraClear::SolidColor);
    engine::Object& sun = world->CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({40.f, 90.f, 0.f});  // shining down towards +x
    auto& light = sun.AddComponent<engine::Light>();
    light.SetShadows(engine::LightShadows::Hard);
    light.SetShadowStrength(1.f);
    Quality().shadowDistance = 40.f;
    Block({0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}, engine::MakeMaterial({0.5f, 0.5f, 0.5f, 1.f}))
        .SetCastShadows(false);
    Block({0.f, 2.f, 0.f}, {2.f, 4.f, 2.f}, engine::MakeMaterial({0.9f, 0.1f, 0.1f, 1.f}));
    const platform::Image image = Shoot();
    // The box's lowest row on screen, and its left and right ends there.
    const auto red = [](glm::u8vec4 p) { return p.r > 50 && p.g < 30; };
    int bottom = -1, left = kSize.x, right = -1;
    for (int y = kSize.y - 1; y >= 0; --y) {
        for (int x = 0; x < kSize.x; ++x) {
            if (red(image.PixelAt({x, y}))) {
                bottom = y;
            }
        }
    }
    ASSERT_GE(bottom, 0) << "the box is not on screen";
    const int row = bottom + 3;
    for (int x = 0; x < kSize.x; ++x) {
        if (red(image.PixelAt({x, row}))) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_LT(left, right);
    const glm::u8vec4 shaded = image.PixelAt({right + 10, row});
    const glm::u8vec4 lit = image.PixelAt({left - 10, row});
    EXPECT_LT(shaded.g + 25, lit.g) << "shaded " << int(shaded.g) << ", lit " << int(lit.g);
}

// A red box on green ground: smoothed, some edge pixels become blends of the two and no pixel
// away from an edge changes.
TEST_F(SceneShots, EdgeSmoothingBlendsEdgesAndLeavesTheRestAsItWas) {
    NEED_GL();
    Eye({0.f, 6.f, -14.f}, {20.f, 8.f, 0.f}, engine::CameraClear::SolidColor);
    Settings().ambientLight = {1.f, 1.f, 1.f, 1.f};
    Block({0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}, engine::MakeMaterial({0.f, 0.6f, 0.f, 1.f}));
    engine::Object& box = world->CreateObject("Turned box");
    box.GetTransform().SetPosition({0.f, 1.5f, 0.f});
    box.GetTransform().SetEulerAngles({0.f, 30.f, 12.f});
    auto& mesh = box.AddComponent<engine::MeshRenderer>();
    mesh.SetSize({4.f, 3.f, 4.f});
    mesh.SetSharedMaterial(engine::MakeMaterial({0.9f, 0.f, 0.f, 1.f}));

    const platform::Image sharp = Shoot();
    EXPECT_EQ(renderer->Stats().samples, 0);
    Quality().antiAliasing = engine::kEdgeSmoothing;
    const platform::Image smooth = Shoot();
    EXPECT_EQ(renderer->Stats().samples, engine::kEdgeSmoothing);

    // Differences of a level or two are the lighting's rounding, not an edge.
    const auto differ = [](glm::u8vec4 p, glm::u8vec4 q) {
        return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 3;
    };
    const auto blend = [](glm::u8vec4 p) { return p.r > 25 && p.g > 25; };
    int blendsSharp = 0, blendsSmooth = 0, changed = 0, changedInside = 0;
    for (int y = 2; y < kSize.y - 2; ++y) {
        for (int x = 2; x < kSize.x - 2; ++x) {
            const glm::u8vec4 a = sharp.PixelAt({x, y});
            const glm::u8vec4 b = smooth.PixelAt({x, y});
            blendsSharp += blend(a) ? 1 : 0;
            blendsSmooth += blend(b) ? 1 : 0;
            if (!differ(a, b)) {
                continue;
            }
            ++changed;
            // Away from any edge: all eight neighbours alike in the sharp picture.
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    flat = flat && !differ(sharp.PixelAt({x + dx, y + dy}), a);
                }
            }
            changedInside += flat ? 1 : 0;
        }
    }
    EXPECT_GT(blendsSmooth, blendsSharp + 40) << "sharp " << blendsSharp;
    EXPECT_GT(changed, 100);
    EXPECT_LT(changed, kSize.x * kSize.y / 20);
    EXPECT_EQ(changedInside, 0);
}

TEST(SoftwareRenderer, IsKnownByItsRendererString) {
    struct Case {
        const char* name;
        bool software;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Software Rasterizer", true}, Case{"Mesa DRI swrast", true},
          Case{"Google SwiftShader", true},
          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"", false}}) {
        EXPECT_EQ(platform::gl::IsSoftwareRenderer(c.name), c.software) << c.name;
    }
}

}  // namespace
