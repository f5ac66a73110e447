#pragma once
// The per-frame render description: everything a backend needs to draw one frame, gathered from
// the World in one pass. It holds copies and shared sprite refs, nothing that a backend must keep
// in step with the game; object pointers are there to identify a draw, valid for this frame only.
//
// Contents: the camera (the main one, else the first enabled one), the lights, the scene settings
// and quality values, the meshes, sprites (sorted by sorting order, lowest first) and stick figures
// of enabled renderers on active objects within the camera's view, and the UI draw list in draw
// order (bottom first) with colours already multiplied by the state tint and canvas-group alpha.
// Without a camera nothing is culled. The headless backend draws nothing.

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureShape.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphics.h"

namespace engine {

class World;
class Object;

struct CameraView {
    bool present = false;
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    CameraClear clear = CameraClear::Skybox;
    Color background = colors::kBlack;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool orthographic = false;
};

struct LightDraw {
    LightType type = LightType::Directional;
    glm::vec3 position{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
    Color color = colors::kWhite;
    float intensity = 1.f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
    float range = 10.f;
};

struct MeshDraw {
    MeshKind kind = MeshKind::Box;
    glm::mat4 world{1.f};  // includes the renderer's center and size
    Color color = colors::kWhite;
    Color emission = colors::kBlack;
    bool transparent = false;
    bool castShadows = true;
    bool receiveShadows = true;
    const Object* object = nullptr;
};

struct SpriteDraw {
    SpriteRef sprite;
    glm::mat4 world{1.f};  // includes the sprite's world size and the flips
    Color color = colors::kWhite;
    int sortingOrder = 0;
    const Object* object = nullptr;
};

struct FigureDraw {
    FigureShapeRef shape;  // never null in a built frame
    glm::mat4 world{1.f};  // includes the figure's scale
    Color color = colors::kWhite;
    FigurePropMode propMode = FigurePropMode::Auto;
    std::string prop;
    std::string pose;
    float poseTime = 0.f;
    const Object* object = nullptr;
};

enum class UiDrawKind {
    Image,       // a rect, plain or showing a sprite; fill < 1 shows it filled from the left
    Text,        // runs laid out in the rect by the alignment
    SliderFill,  // a slider with no fill rect of its own: a bar filled to `fill`
};

struct UiDraw {
    UiDrawKind kind = UiDrawKind::Image;
    Rect rect;
    Color color = colors::kWhite;
    SpriteRef sprite;
    float fill = 1.f;
    bool preserveAspect = false;
    std::vector<TextRun> runs;  // sizes in pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool outlined = false;
    Color outlineColor = colors::kBlack;
    glm::vec2 outlineDistance{0.f};  // pixels
    const Object* object = nullptr;
};

struct RenderFrame {
    glm::ivec2 screenSize{0};
    CameraView camera;
    std::vector<LightDraw> lights;
    RenderSettings settings;
    QualitySettings quality;
    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<FigureDraw> figures;
    std::vector<UiDraw> ui;

    // The first directional light, the one that casts the scene's shadows.
    const LightDraw* MainLight() const;
};

RenderFrame BuildRenderFrame(World& world);
// Refills `out`, keeping its storage from frame to frame.
void BuildRenderFrame(World& world, RenderFrame& out);

}  // namespace engine
