#include "platform/GlFigures.h"

#include <glm/geometric.hpp>

#include "engine/animation/ClipLibrary.h"
#include "engine/render/FigureShape.h"

namespace platform {

void AddFigure(const engine::FigureDraw& figure, float time, FigureBatch& out) {
    if (!figure.shape) {
        return;
    }
    const engine::FigureShape& shape = *figure.shape;
    const auto clip = figure.pose.empty() ? nullptr : engine::ClipLibrary::Find(figure.pose);
    const bool dead = clip && clip->Kind() == engine::PoseKind::Death;
    const engine::FigurePropRef prop =
        engine::ResolveFigureProp(shape, figure.propMode, figure.prop, clip.get());

    thread_local engine::FigurePieces pieces;
    pieces.Clear();
    engine::BuildFigurePieces(shape, prop.get(), clip.get(), figure.poseTime, figure.color, time,
                              pieces);

    const glm::mat4& world = figure.world;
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

}  // namespace platform
