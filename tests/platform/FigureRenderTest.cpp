// Stick figures on real frames of the GL renderer (software GL under Xvfb, or EGL offscreen when
// there is no display): a figure at battle distance covers the rows and columns its pieces
// project to, feet on the ground; the nearer of two figures hides the other whichever is drawn
// first; a wall in front hides a figure's legs and one behind hides nothing; outlines blend into
// the ground only when the frame is multisampled; a portrait fills its picture. Skips when no GL
// context can be made.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "GlTestWindow.h"
#include "content/FigureShapes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/SpriteFigure.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "platform/GlFigures.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"

namespace {

constexpr glm::ivec2 kSize{1280, 720};

// Unlit-looking test colours: the body colours are pure channels, so lighting scales a channel
// but never mixes in another, and any pixel with two channels is a blend of two surfaces.
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};
const engine::Color kBlue{0.f, 0.f, 1.f, 1.f};
const engine::Color kGreen{0.f, 0.55f, 0.f, 1.f};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

bool IsRed(glm::u8vec4 p) {
    return p.r > 40 && p.g < 12 && p.b < 12;
}
bool IsBlue(glm::u8vec4 p) {
    return p.b > 40 && p.r < 12 && p.g < 12;
}
bool IsGround(glm::u8vec4 p) {
    return p.g > 40 && p.r < 12 && p.b < 12;
}
// Red and green at once: a pixel where a red outline meets the green ground.
bool IsRedOnGround(glm::u8vec4 p) {
    return p.r > 20 && p.g > 20 && p.b < 12;
}

struct Box {
    int left = kSize.x, right = -1, bottom = kSize.y, top = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
};

Box Find(const platform::Image& image, bool (*test)(glm::u8vec4)) {
    Box b;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (test(image.PixelAt({x, y}))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.bottom = std::min(b.bottom, y);
                b.top = std::max(b.top, y);
                ++b.count;
            }
        }
    }
    return b;
}

class FigureShots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!testsupport::OpenGlTestWindow(kSize, window, renderer, error)) {
            GTEST_SKIP() << "no OpenGL: " << error;
        }
        content::RegisterFigureShapes();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        world->SetInputSource(window.get());
        world->SetScreenSize(kSize);
        // The battle's camera: above and behind, looking down the strip's depth.
        engine::Object& cam = world->CreateObject("Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.GetTransform().SetPosition({0.f, 9.f, -22.f});
        cam.GetTransform().SetEulerAngles({18.f, 0.f, 0.f});
        cam.AddComponent<engine::Camera>();
        engine::Object& sun = world->CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
        sun.AddComponent<engine::Light>();
        Quality().antiAliasing = 0;
        auto& settings = world->GetSystem<engine::RenderSystem>().Settings();
        settings.fog = false;
        // The ground's top at y = 0.
        Block({0.f, -0.5f, 20.f}, {400.f, 1.f, 120.f}, kGreen);
    }

    engine::QualitySettings& Quality() {
        return world->GetSystem<engine::RenderSystem>().Quality();
    }

    void Block(glm::vec3 centre, glm::vec3 size, const engine::Color& color) {
        engine::Object& o = world->CreateObject("Block");
        o.GetTransform().SetPosition(centre);
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        mesh.SetSize(size);
        mesh.SetSharedMaterial(engine::MakeMaterial(color));
    }

    engine::Object& Figure(glm::vec3 at, float yaw, const engine::Color& color) {
        engine::Object& o = world->CreateObject("Figure");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles({0.f, yaw, 0.f});
        o.AddComponent<engine::StickFigureRenderer>().SetBodyColor(color);
        return o;
    }

    platform::Image Shoot() {
        world->Step(1.f / 60.f);
        renderer->Render(*world);
        renderer->Finish();
        return renderer->ReadFrame();
    }

    // The screen box (pixels, origin bottom left) the last frame's figures' pieces project to:
    // each piece end's centre, widened by its radius at its depth.
    Box Projected() {
        engine::RenderFrame frame;
        engine::BuildRenderFrame(*world, frame);
        platform::FigureBatch batch;
        for (const engine::FigureDraw& f : frame.figures) {
            platform::AddFigure(f, 0.f, batch);
        }
        const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
        const float focal = 0.5f * static_cast<float>(kSize.y) * frame.camera.projection[1][1];
        Box b;
        const auto add = [&](const glm::vec4& end) {
            const glm::vec4 clip = viewProj * glm::vec4(glm::vec3(end), 1.f);
            const glm::vec2 px = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kSize);
            const float r = end.w * focal / clip.w;
            b.left = std::min(b.left, static_cast<int>(px.x - r));
            b.right = std::max(b.right, static_cast<int>(px.x + r));
            b.bottom = std::min(b.bottom, static_cast<int>(px.y - r));
            b.top = std::max(b.top, static_cast<int>(px.y + r));
            ++b.count;
        };
        for (const auto& bone : batch.bones) {
            add(bone.start);
            add(bone.end);
        }
        for (const auto& ball : batch.balls) {
            add(ball.centerRadius);
        }
        return b;
    }

    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<platform::GlRenderer> renderer;
    std::unique_ptr<engine::World> world;
};

#define NEED_GL()                    \
    if (!renderer) {                 \
        GTEST_SKIP() << "no OpenGL"; \
    }

TEST_F(FigureShots, AFigureCoversWhatItsPiecesProjectToWithItsFeetOnTheGround) {
    NEED_GL();
    const struct { float z, yaw; } cases[] = {{0.f, 90.f}, {0.f, 0.f}, {14.f, -90.f}, {30.f, 35.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("z " + std::to_string(c.z) + " yaw " + std::to_string(c.yaw));
        engine::Object& figure = Figure({1.f, 0.f, c.z}, c.yaw, kRed);
        const platform::Image image = Shoot();
        const Box expected = Projected();
        const Box seen = Find(image, IsRed);
        ASSERT_FALSE(seen.Empty());
        // At battle distance a figure is a few dozen pixels tall: its outline is where its
        // pieces are, to a pixel or so (the head's top, the hands or feet at the sides).
        EXPECT_NEAR(seen.top, expected.top, 2);
        EXPECT_NEAR(seen.left, expected.left, 2);
        EXPECT_NEAR(seen.right, expected.right, 2);
        // The feet meet the ground: neither hidden under it nor floating over it, and right
        // under the lowest figure pixel there is ground.
        EXPECT_NEAR(seen.bottom, expected.bottom, 2);
        int groundBelow = 0;
        for (int x = seen.left; x <= seen.right; ++x) {
            if (IsRed(image.PixelAt({x, seen.bottom})) &&
                IsGround(image.PixelAt({x, seen.bottom - 2}))) {
                ++groundBelow;
            }
        }
        EXPECT_GT(groundBelow, 0);
        world->Destroy(figure);
    }
}

TEST_F(FigureShots, TheNearerOfTwoFiguresHidesTheOtherWhicheverIsDrawnFirst) {
    NEED_GL();
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "the near one drawn first" : "the far one drawn first");
        // The far figure stands a little aside, so that part of it shows past the near one.
        engine::Object* nearOne = nullptr;
        engine::Object* farOne = nullptr;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == nearFirst) {
                nearOne = &Figure({0.f, 0.f, -12.f}, 180.f, kRed);
            } else {
                farOne = &Figure({0.2f, 0.f, -11.f}, 180.f, kBlue);
            }
        }
        const platform::Image both = Shoot();
        farOne->SetActive(false);
        const platform::Image nearAlone = Shoot();
        farOne->SetActive(true);
        nearOne->SetActive(false);
        const platform::Image farAlone = Shoot();
        int overlap = 0, showingThrough = 0, farSeen = 0;
        for (int y = 1; y < kSize.y - 1; ++y) {
            for (int x = 1; x < kSize.x - 1; ++x) {
                farSeen += IsBlue(both.PixelAt({x, y})) ? 1 : 0;
                // Inside the near figure (not on its outline) where the far one is too.
                const bool inner =
                    IsRed(nearAlone.PixelAt({x, y})) && IsRed(nearAlone.PixelAt({x - 1, y})) &&
                    IsRed(nearAlone.PixelAt({x + 1, y})) && IsRed(nearAlone.PixelAt({x, y - 1})) &&
                    IsRed(nearAlone.PixelAt({x, y + 1}));
                if (inner && IsBlue(farAlone.PixelAt({x, y}))) {
                    ++overlap;
                    showingThrough += IsRed(both.PixelAt({x, y})) ? 0 : 1;
                }
            }
        }
        EXPECT_GT(overlap, 100);       // the two overlap on screen
        EXPECT_LE(showingThrough, 3);  // and there the near one is what shows
        EXPECT_GT(farSeen, 100);       // while the far one's uncovered side still shows
        world->Destroy(*nearOne);
        world->Destroy(*farOne);
    }
}

TEST_F(FigureShots, AWallHidesTheLegsOfAFigureBehindItAndNothingOfOneBeforeIt) {
    NEED_GL();
    // A grey wall 0.9 high across the view at z = 5; the figure stands 1.5 behind it or before it.
    Block({0.f, 0.45f, 5.f}, {6.f, 0.9f, 0.2f}, kGrey);
    const struct {
        float z;
        bool legsHidden;
    } cases[] = {{6.5f, true}, {3.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("figure at z " + std::to_string(c.z));
        engine::Object& figure = Figure({0.f, 0.f, c.z}, 90.f, kRed);
        const Box seen = Find(Shoot(), IsRed);
        const Box expected = Projected();
        ASSERT_FALSE(seen.Empty());
        EXPECT_NEAR(seen.top, expected.top, 2);
        const int height = expected.top - expected.bottom;
        if (c.legsHidden) {
            // About half of the figure (the wall's 0.9 of its 1.85) is behind the wall.
            EXPECT_GT(seen.bottom - expected.bottom, height / 4);
        } else {
            EXPECT_NEAR(seen.bottom, expected.bottom, 2);
        }
        world->Destroy(figure);
    }
}

TEST_F(FigureShots, OutlinesBlendIntoTheGroundOnlyWhenTheFrameIsMultisampled) {
    NEED_GL();
    if (renderer->MaxMultisamples() < 4) {
        GTEST_SKIP() << "no 4x multisampling here";
    }
    for (int x = -4; x <= 4; ++x) {
        Figure({static_cast<float>(x) * 1.2f, 0.f, 6.f}, 90.f, kRed);
    }
    Quality().antiAliasing = 0;
    const int hard = Find(Shoot(), IsRedOnGround).count;
    Quality().antiAliasing = 4;
    const int smooth = Find(Shoot(), IsRedOnGround).count;
    EXPECT_LE(hard, 5);
    EXPECT_GT(smooth, 300);  // nine figures' outlines, a few hundred pixels each
}

TEST_F(FigureShots, APortraitFillsItsPictureWithTheFigure) {
    NEED_GL();
    engine::Object& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<engine::UiCanvas>().SetReferenceResolution(kSize);
    engine::EnsureUiRect(canvas);
    engine::Object& picture = world->CreateObject("Portrait", &canvas.GetTransform());
    // 200 × 200 at the canvas's centre.
    engine::EnsureUiRect(picture).Place({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->size = {200.f, 200.f};
    sprite->parts = {{engine::SpriteShape::Rectangle, {0, 0, 1, 1}, kGrey, 0.f, 0.f}};
    auto figure = std::make_shared<engine::SpriteFigure>();
    figure->color = kRed;
    figure->yawDegrees = 0.f;
    sprite->figure = figure;
    picture.AddComponent<engine::UiImage>().SetSprite(sprite);
    const Box seen = Find(Shoot(), IsRed);
    ASSERT_FALSE(seen.Empty());
    // Framed to its own bounds with room around them: it stands well over half the picture's
    // height, in the middle, and is a figure (taller than wide), not a filled square.
    const int height = seen.top - seen.bottom + 1;
    const int width = seen.right - seen.left + 1;
    EXPECT_GT(height, 120);
    EXPECT_LE(height, 200);
    EXPECT_LT(width, height * 3 / 4);
    EXPECT_NEAR((seen.left + seen.right) / 2, kSize.x / 2, 20);
    EXPECT_NEAR((seen.bottom + seen.top) / 2, kSize.y / 2, 20);
    EXPECT_LT(seen.count, width * height * 2 / 3);
}

}  // namespace
