#pragma once
// Turns the frame's posed figures into the instances the renderer draws: tapered bones and balls
// in world space, one instanced draw for each kind whatever the number of figures. A figure's pose
// comes from its clip (by name, in the clip library) and time; a clip that is not there shows the
// rest pose. Its shape (FigureShape.h, registered by the content) builds the body and the prop in
// its hand; the shape also sizes the shadow disc under it.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"

namespace platform {

struct BoneInstance {
    glm::vec4 start;  // xyz, w = radius there
    glm::vec4 end;    // xyz, w = radius there
    glm::vec4 color;
};

struct BallInstance {
    glm::vec4 centerRadius;
    glm::vec4 color;
};

struct FigureBatch {
    std::vector<BoneInstance> bones;
    std::vector<BallInstance> balls;
    std::vector<glm::vec4> groundShadows;  // xyz on the ground, w = radius
    int figures = 0;
    int alive = 0;  // figures whose clip is not a death

    void Clear() {
        bones.clear();
        balls.clear();
        groundShadows.clear();
        figures = alive = 0;
    }
};

// Adds one figure; `time` is the frame's time in seconds, for motion a clip does not give.
void AddFigure(const engine::FigureDraw& figure, float time, FigureBatch& out);

// A figure made to read as a small picture: every bone and ball thickened to at least
// `kPortraitStroke` of the figure's larger side (limbs drawn to scale are a pixel or two wide at
// icon size), its largest ball (the head, a spider's body) grown to `kPortraitHead` of it, and the
// square it is framed in, seen along +z: its centre and half its side, the figure's outline
// touching two of its sides but for a thin margin.
struct PortraitFrame {
    glm::vec3 centre{0.f};
    float halfSide = 0.f;   // 0 for a batch with nothing in it
    float halfDepth = 0.f;  // how far the figure reaches towards the viewer from the centre
};
inline constexpr float kPortraitStroke = 0.035f;
inline constexpr float kPortraitHead = 0.07f;
PortraitFrame FrameForPortrait(FigureBatch& batch);

}  // namespace platform
