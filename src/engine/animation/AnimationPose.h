#pragma once
// Stick-figure poses: what a renderer needs to draw a figure in the middle of a clip.
//
// A Pose is a handful of joint angles and a root offset for a simple skeleton: pelvis, a spine to
// the chest, a head on top, two arms (shoulder, elbow, hand) and two legs (hip, knee, foot).
// SamplePose computes it from a clip's PoseKind and PoseParams at a time; ComputeJoints turns it
// into joint positions in the figure's own space, which a renderer scales and places with the
// object's transform. Both are pure functions.
//
// Figure space: y up, +z forward (the way the object faces), +x the figure's right. The feet of a
// standing figure are at y = 0. Angles are radians:
// - rootPitch tips the whole figure forward (positive) or backward about the pelvis, rootRoll
//   sideways (positive toward +x), rootYaw turns it about y;
// - spinePitch leans the chest forward, spineTwist turns the chest toward +x;
// - headPitch nods the head forward;
// - a limb's swing turns it forward from hanging straight down (pi/2 points it straight ahead, pi
//   straight up; negative swings backward), spread lifts it outward to its own side, bend is the
//   elbow (forearm forward) or the knee (shin backward).
// Sampled poses keep the figure on the ground: rootOffset.y is chosen so that its lowest foot or
// knee (any joint, for Death) is at y = 0, plus the kind's own hop or bob.

#include <glm/vec3.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct LimbPose {
    float swing = 0.f;
    float spread = 0.f;
    float bend = 0.f;
};

struct Pose {
    glm::vec3 rootOffset{0.f};  // the pelvis, relative to its standing height
    float rootPitch = 0.f;
    float rootRoll = 0.f;
    float rootYaw = 0.f;
    float spinePitch = 0.f;
    float spineTwist = 0.f;
    float headPitch = 0.f;
    LimbPose leftArm, rightArm, leftLeg, rightLeg;
};

// Blends every angle and the offset; t = 0 gives a, t = 1 gives b.
Pose Lerp(const Pose& a, const Pose& b, float t);

// The figure standing still, arms hanging.
Pose RestPose();

// The pose of a clip at a time in seconds. Looping clips wrap; other clips hold their last pose
// past their length (a death stays down). Non-finite times read as 0. The result is always finite.
Pose SamplePose(const AnimationClip& clip, float time);
// The same from a kind and its parameters, at a position u through the clip (0 = start, 1 = end).
Pose SamplePose(PoseKind kind, const PoseParams& params, float u, bool loop);

// Bone lengths of a figure about 1.8 tall.
struct FigureDimensions {
    float thigh = 0.45f;
    float shin = 0.45f;
    float spine = 0.55f;
    float neck = 0.08f;
    float headRadius = 0.12f;
    float upperArm = 0.3f;
    float forearm = 0.3f;
    float shoulderHalfWidth = 0.2f;
    float shoulderDrop = 0.04f;  // shoulders sit a little below the top of the spine
    float hipHalfWidth = 0.1f;
};

// Index 0 is the left limb (-x), 1 the right (+x).
struct FigureJoints {
    glm::vec3 pelvis{0.f};
    glm::vec3 chest{0.f};  // top of the spine, base of the neck
    glm::vec3 head{0.f};   // centre of the head
    glm::vec3 shoulder[2]{};
    glm::vec3 elbow[2]{};
    glm::vec3 hand[2]{};
    glm::vec3 hip[2]{};
    glm::vec3 knee[2]{};
    glm::vec3 foot[2]{};
};

FigureJoints ComputeJoints(const Pose& pose, const FigureDimensions& dims = {});

}  // namespace engine
