#pragma once
// Turns the frame's stick figures into the instances the renderer draws: tapered bones (limbs,
// spine, wings) and balls (heads, bodies, eyes), in world space, one instanced draw for each kind
// whatever the number of figures. A figure's pose comes from its clip (by name, in the clip
// library) and time; a clip that is not there shows the rest pose. Each look has its own build:
// the stick figure, the hunched zombie, the heavy giant, the eight-legged spider, and the winged
// wasp and fly.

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

// Adds one figure; `time` is the frame's time in seconds, for motion a clip does not give (wings).
void AddFigure(const engine::FigureDraw& figure, float time, FigureBatch& out);

}  // namespace platform
