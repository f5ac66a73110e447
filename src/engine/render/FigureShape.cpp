/*
 * Decides which prop a figure holds and assembles the figure's pieces. The prop is looked up by
 * name from the mode, the clip's pose kind and the shape's swaps; the caller then passes it in
 * when building. Building runs in a fixed order: pose, joints, body, prop, each step using the one
 * before.
 */
#include "engine/render/FigureShape.h"

#include <glm/geometric.hpp>

namespace engine {

FigurePropRef ResolveFigureProp(const FigureShape& shape, FigurePropMode mode,
                                std::string_view chosen, const AnimationClip* clip) {
    std::string_view byClip;
    // With no clip this name stays empty, so both Auto and InAction end in empty hands.
    if (clip && mode != FigurePropMode::Always) {
        if (auto it = shape.autoProps.find(clip->Kind()); it != shape.autoProps.end()) {
            byClip = it->second;
        }
    }
    std::string_view name = chosen;
    if (mode == FigurePropMode::Auto) {
        name = byClip;
    } else if (mode == FigurePropMode::InAction && byClip.empty()) {
        name = {};
    }
    if (name.empty()) {
        return nullptr;
    }
    // Swaps are applied once, not chained: with A to B and B to C, A gives B.
    if (auto swap = shape.propSwaps.find(name); swap != shape.propSwaps.end()) {
        name = swap->second;
    }
    return FigurePropLibrary::Find(name);
}

namespace {

void AddProp(const FigureProp& prop, const FigureJoints& j, float scale, FigurePieces& out) {
    const int h = prop.hand == 0 ? 0 : 1;
    const glm::vec3 hand = j.hand[h];
    glm::vec3 along = hand - j.elbow[h];
    // A forearm of almost no length has no direction to normalize, so forward stands in.
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec3(0, 0, 1);
    const glm::vec3 up{0.f, 1.f, 0.f};
    glm::vec3 across = glm::cross(along, up);
    // A vertical forearm is parallel to up and their cross product vanishes, hence the fixed side
    // axis.
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : glm::vec3(1, 0, 0);
    const auto at = [&](const glm::vec3& p) {
        return hand + (along * p.x + up * p.y + across * p.z) * scale;
    };
    for (const FigureProp::Piece& piece : prop.pieces) {
        if (piece.ball) {
            out.AddBall(at(piece.a), piece.ra * scale, piece.color);
        } else {
            out.AddBone(at(piece.a), at(piece.b), piece.ra * scale, piece.rb * scale, piece.color);
        }
    }
}

}  // namespace

FigureJoints BuildFigurePieces(const FigureShape& shape, const FigureProp* prop,
                               const AnimationClip* clip, float poseTime, const glm::vec4& color,
                               float clock, FigurePieces& out) {
    Pose pose = clip ? SamplePose(*clip, poseTime) : RestPose();
    const bool dead = clip && clip->Kind() == PoseKind::Death;
    // A death clip keeps its sampled pose; the adjustment must precede the joints, which are
    // computed from it.
    if (!dead && shape.adjustPose) {
        shape.adjustPose(pose);
    }
    const FigureJoints joints = ComputeJoints(pose, shape.dims);
    if (shape.build) {
        shape.build(FigureFrame{pose, joints, color, dead, clock + poseTime}, out);
    }
    if (prop) {
        AddProp(*prop, joints, shape.propScale, out);
    }
    return joints;
}

}  // namespace engine
