/*
 * Poses figures into world-space bones and balls gathered in a shared batch, and can then reshape
 * that batch for a small picture. Each figure is appended to what the batch already holds, so the
 * caller clears it between uses. Framing works on the finished batch: it measures the pieces,
 * thickens them in place, then measures again.
 */
#include "platform/GlFigures.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/animation/ClipLibrary.h"
#include "engine/render/FigureShape.h"

namespace platform {

void AddFigure(const engine::FigureDraw& figure, float time, FigureBatch& out) {
    if (!figure.shape) {
        return;
    }
    const engine::FigureShape& shape = *figure.shape;
    // A null clip counts as not dead, so such a figure still adds to `alive`.
    const auto clip = figure.pose.empty() ? nullptr : engine::ClipLibrary::Find(figure.pose);
    const bool dead = clip && clip->Kind() == engine::PoseKind::Death;
    const engine::FigurePropRef prop =
        engine::ResolveFigureProp(shape, figure.propMode, figure.prop, clip.get());

    // Kept between calls on the same thread, so it must be emptied before each build.
    thread_local engine::FigurePieces pieces;
    pieces.Clear();
    engine::BuildFigurePieces(shape, prop.get(), clip.get(), figure.poseTime, figure.color, time,
                              pieces);

    const glm::mat4& world = figure.world;
    // Radii are single numbers, so the x axis's length stands for the whole scale: at scale 2 a
    // radius of 0.1 becomes 0.2. Uneven scaling would stretch positions but not thickness to
    // match.
    const float scale = glm::length(glm::vec3(world[0]));
    const auto at = [&](const glm::vec3& p) { return glm::vec3(world * glm::vec4(p, 1.f)); };
    for (const auto& b : pieces.bones) {
        out.bones.push_back(
            {glm::vec4(at(b.a), b.ra * scale), glm::vec4(at(b.b), b.rb * scale), b.color});
    }
    for (const auto& b : pieces.balls) {
        out.balls.push_back({glm::vec4(at(b.center), b.radius * scale), b.color});
    }
    ++out.figures;
    if (!dead) {
        ++out.alive;
    }
    // A soft dark disc on the ground under the figure stands in for its shadow.
    if (shape.shadowRadius > 0.f) {
        out.groundShadows.push_back({glm::vec3(world[3]), shape.shadowRadius * scale});
    }
}

namespace {

// Starts inside out (lo above hi), so the first Add sets both corners and Empty can tell that none
// came. Side leaves out z, the viewing direction.
struct Bounds {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    void Add(const glm::vec3& p, float r) {
        lo = glm::min(lo, p - glm::vec3(r));
        hi = glm::max(hi, p + glm::vec3(r));
    }
    bool Empty() const { return lo.x > hi.x; }
    float Side() const { return std::max(hi.x - lo.x, hi.y - lo.y); }
};

Bounds BoundsOf(const FigureBatch& batch) {
    Bounds b;
    for (const BoneInstance& bone : batch.bones) {
        b.Add(glm::vec3(bone.start), bone.start.w);
        b.Add(glm::vec3(bone.end), bone.end.w);
    }
    for (const BallInstance& ball : batch.balls) {
        b.Add(glm::vec3(ball.centerRadius), ball.centerRadius.w);
    }
    return b;
}

}  // namespace

PortraitFrame FrameForPortrait(FigureBatch& batch) {
    const Bounds drawn = BoundsOf(batch);
    if (drawn.Empty()) {
        return {};
    }
    // Taken from the size before thickening: a side of 2 gives a least radius of 0.07 and a
    // largest ball of at least 0.14.
    const float least = kPortraitStroke * drawn.Side();
    for (BoneInstance& bone : batch.bones) {
        bone.start.w = std::max(bone.start.w, least);
        bone.end.w = std::max(bone.end.w, least);
    }
    BallInstance* largest = nullptr;
    for (BallInstance& ball : batch.balls) {
        ball.centerRadius.w = std::max(ball.centerRadius.w, least);
        // On a tie the earlier ball stays the largest.
        if (!largest || ball.centerRadius.w > largest->centerRadius.w) {
            largest = &ball;
        }
    }
    if (largest) {
        largest->centerRadius.w = std::max(largest->centerRadius.w, kPortraitHead * drawn.Side());
    }
    // Thickening pushed the outline outwards, so the first bounds would crop it.
    const Bounds thick = BoundsOf(batch);
    PortraitFrame frame;
    frame.centre = 0.5f * (thick.lo + thick.hi);
    // A margin of 4 % round the outline keeps the rounded ends off the picture's edge.
    frame.halfSide = 0.5f * thick.Side() * 1.04f;
    frame.halfDepth = 0.5f * (thick.hi.z - thick.lo.z);
    return frame;
}

}  // namespace platform
