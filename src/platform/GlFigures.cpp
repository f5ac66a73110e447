#include "platform/GlFigures.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/animation/AnimationPose.h"
#include "engine/animation/ClipLibrary.h"

namespace platform {

namespace {

using engine::FigureJoints;
using engine::FigureLook;
using engine::PoseKind;

struct Placer {
    glm::mat4 world;
    float scale;  // world units per figure unit

    glm::vec3 At(const glm::vec3& p) const { return glm::vec3(world * glm::vec4(p, 1.f)); }
};

glm::vec4 Shade(const glm::vec4& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void Bone(FigureBatch& out, const Placer& at, glm::vec3 a, glm::vec3 b, float ra, float rb,
          const glm::vec4& color) {
    out.bones.push_back(
        {glm::vec4(at.At(a), ra * at.scale), glm::vec4(at.At(b), rb * at.scale), color});
}

void Ball(FigureBatch& out, const Placer& at, glm::vec3 c, float r, const glm::vec4& color) {
    out.balls.push_back({glm::vec4(at.At(c), r * at.scale), color});
}

// Arms, legs, spine and head of a two-legged figure; `thick` scales every radius.
void Biped(FigureBatch& out, const Placer& at, const FigureJoints& j, float thick, float headRadius,
           const glm::vec4& color) {
    const glm::vec4 limbs = Shade(color, 0.9f);
    const float arm = 0.045f * thick;
    const float leg = 0.055f * thick;
    Bone(out, at, j.pelvis, j.chest, 0.075f * thick, 0.085f * thick, color);
    Bone(out, at, j.shoulder[0], j.shoulder[1], arm, arm, color);
    for (int s = 0; s < 2; ++s) {
        Bone(out, at, j.shoulder[s], j.elbow[s], arm, arm * 0.9f, limbs);
        Bone(out, at, j.elbow[s], j.hand[s], arm * 0.9f, arm * 0.8f, limbs);
        Bone(out, at, j.hip[s], j.knee[s], leg, leg * 0.9f, limbs);
        Bone(out, at, j.knee[s], j.foot[s], leg * 0.9f, leg * 0.75f, limbs);
    }
    Ball(out, at, j.head, headRadius, color);
}

engine::FigureWeapon ResolveWeapon(engine::FigureWeapon weapon, const engine::AnimationClip* clip) {
    using engine::FigureWeapon;
    if (weapon != FigureWeapon::Auto) {
        return weapon;
    }
    if (!clip) {
        return FigureWeapon::None;
    }
    switch (clip->Kind()) {
        case PoseKind::Shoot:
        case PoseKind::Aim:
        case PoseKind::Reload:
        case PoseKind::CrouchShoot:
        case PoseKind::CrouchReload:
            return FigureWeapon::Rifle;
        case PoseKind::AttackSwing:
            return FigureWeapon::Sword;
        case PoseKind::AttackStab:
            return FigureWeapon::Spear;
        case PoseKind::Cast:
            return FigureWeapon::Staff;
        default:
            return FigureWeapon::None;
    }
}

// The weapon in the right hand (the bow in the left), along the forearm; `thick` as for Biped.
void Weapon(FigureBatch& out, const Placer& at, const FigureJoints& j, engine::FigureWeapon weapon,
            float thick) {
    using engine::FigureWeapon;
    const glm::vec4 steel{0.78f, 0.8f, 0.85f, 1.f};
    const glm::vec4 wood{0.45f, 0.3f, 0.15f, 1.f};
    const glm::vec4 gun{0.16f, 0.16f, 0.18f, 1.f};
    const glm::vec3 hand = j.hand[1];
    glm::vec3 along = hand - j.elbow[1];
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec3(0, 0, 1);
    const glm::vec3 up{0.f, 1.f, 0.f};
    const float k = thick;
    switch (weapon) {
        case FigureWeapon::Auto:
        case FigureWeapon::None:
            return;
        case FigureWeapon::Sword: {
            const glm::vec3 side = glm::normalize(glm::cross(along, up) + glm::vec3(1e-4f));
            Bone(out, at, hand - along * 0.08f * k, hand + along * 0.75f * k, 0.03f * k, 0.012f * k,
                 steel);
            Bone(out, at, hand + side * 0.09f * k, hand - side * 0.09f * k, 0.02f * k, 0.02f * k,
                 gun);
            return;
        }
        case FigureWeapon::Axe: {
            const glm::vec3 side = glm::normalize(glm::cross(along, up) + glm::vec3(1e-4f));
            const glm::vec3 top = hand + along * 0.6f * k;
            Bone(out, at, hand - along * 0.1f * k, top, 0.025f * k, 0.025f * k, wood);
            Bone(out, at, top - side * 0.02f * k, top + side * 0.2f * k, 0.07f * k, 0.1f * k,
                 steel);
            return;
        }
        case FigureWeapon::Spear:
            Bone(out, at, hand - along * 0.5f * k, hand + along * 1.0f * k, 0.022f * k, 0.022f * k,
                 wood);
            Bone(out, at, hand + along * 1.0f * k, hand + along * 1.25f * k, 0.035f * k, 0.f,
                 steel);
            return;
        case FigureWeapon::Rifle:
            Bone(out, at, hand - along * 0.3f * k, hand + along * 0.55f * k, 0.04f * k, 0.025f * k,
                 gun);
            Bone(out, at, hand - along * 0.05f * k, hand - along * 0.05f * k - up * 0.14f * k,
                 0.025f * k, 0.02f * k, gun);
            return;
        case FigureWeapon::Pistol:
            Bone(out, at, hand - along * 0.02f * k, hand + along * 0.22f * k, 0.03f * k, 0.025f * k,
                 gun);
            return;
        case FigureWeapon::Bow: {
            const glm::vec3 grip = j.hand[0];
            Bone(out, at, grip - up * 0.5f * k, grip, 0.02f * k, 0.025f * k, wood);
            Bone(out, at, grip, grip + up * 0.5f * k, 0.025f * k, 0.02f * k, wood);
            return;
        }
        case FigureWeapon::Staff:
            Bone(out, at, hand - up * 0.9f * k, hand + up * 0.55f * k, 0.028f * k, 0.028f * k,
                 wood);
            Ball(out, at, hand + up * 0.62f * k, 0.08f * k, {0.6f, 0.4f, 1.f, 1.f});
            return;
    }
}

}  // namespace

void AddFigure(const engine::FigureDraw& figure, float time, FigureBatch& out) {
    const auto clip = figure.pose.empty() ? nullptr : engine::ClipLibrary::Find(figure.pose);
    engine::Pose pose = clip ? engine::SamplePose(*clip, figure.poseTime) : engine::RestPose();
    const bool dead = clip && clip->Kind() == PoseKind::Death;
    const engine::FigureWeapon weapon = ResolveWeapon(figure.weapon, clip.get());

    const float scale = glm::length(glm::vec3(figure.world[0]));
    const Placer at{figure.world, scale};
    const glm::vec4 color = figure.color;
    ++out.figures;
    if (!dead) {
        ++out.alive;
    }

    switch (figure.look) {
        case FigureLook::StickFigure: {
            const FigureJoints j = engine::ComputeJoints(pose);
            Biped(out, at, j, 1.f, 0.14f, color);
            Weapon(out, at, j, weapon, 1.f);
            break;
        }
        case FigureLook::Zombie: {
            // Hunched, arms reaching forward, a sickly cast over the side's colour.
            if (!dead) {
                pose.spinePitch += 0.3f;
                pose.headPitch -= 0.2f;
                pose.leftArm.swing = std::max(pose.leftArm.swing, 1.35f);
                pose.rightArm.swing = std::max(pose.rightArm.swing, 1.25f);
            }
            const FigureJoints j = engine::ComputeJoints(pose);
            Biped(out, at, j, 1.f, 0.14f,
                  glm::mix(color, glm::vec4(0.45f, 0.6f, 0.3f, color.a), 0.35f));
            Weapon(out, at, j, weapon, 1.f);
            break;
        }
        case FigureLook::Giant: {
            engine::FigureDimensions dims;
            dims.shoulderHalfWidth = 0.28f;
            dims.hipHalfWidth = 0.14f;
            const FigureJoints j = engine::ComputeJoints(pose, dims);
            Biped(out, at, j, 2.2f, 0.13f, color);
            // A giant's swing is a club's; its other weapons grow with it.
            Weapon(out, at, j,
                   weapon == engine::FigureWeapon::Sword ? engine::FigureWeapon::Axe : weapon,
                   1.6f);
            break;
        }
        case FigureLook::Spider: {
            // A body low between eight legs: the pose's four limbs and a copy of each turned aside.
            const FigureJoints j = engine::ComputeJoints(pose);
            const glm::vec4 legs = Shade(color, 0.7f);
            const glm::vec3 body = (j.pelvis + j.chest) * 0.5f;
            Ball(out, at, body - glm::vec3(0, 0, 0.25f), 0.3f, color);
            Ball(out, at, body + glm::vec3(0, 0, 0.15f), 0.16f, color);
            const glm::vec3 roots[4] = {j.shoulder[0], j.shoulder[1], j.hip[0], j.hip[1]};
            const glm::vec3 mids[4] = {j.elbow[0], j.elbow[1], j.knee[0], j.knee[1]};
            const glm::vec3 ends[4] = {j.hand[0], j.hand[1], j.foot[0], j.foot[1]};
            for (int k = 0; k < 4; ++k) {
                for (int copy = 0; copy < 2; ++copy) {
                    const glm::quat turn = glm::angleAxis(copy == 0 ? 0.f : (k < 2 ? 0.5f : -0.5f),
                                                          glm::vec3(0, 1, 0));
                    const glm::vec3 mid = body + turn * (mids[k] - body) * 1.1f;
                    const glm::vec3 end = body + turn * (ends[k] - body) * 1.1f;
                    const glm::vec3 root = body + turn * (roots[k] - body) * 0.5f;
                    Bone(out, at, root, mid, 0.035f, 0.03f, legs);
                    Bone(out, at, mid, end, 0.03f, 0.015f, legs);
                }
            }
            break;
        }
        case FigureLook::Wasp:
        case FigureLook::Fly: {
            // An insect's body lies along its heading whatever the clip; the clip gives the bob
            // and the legs, the clock the wing beat.
            const bool wasp = figure.look == FigureLook::Wasp;
            const FigureJoints j = engine::ComputeJoints(pose);
            const glm::vec4 dark{0.08f, 0.08f, 0.08f, color.a};
            const glm::vec4 stripe = wasp ? glm::vec4(0.95f, 0.75f, 0.1f, color.a) : dark;
            const glm::vec3 c = glm::vec3(0.f, 0.9f + pose.rootOffset.y * 0.3f, 0.f);
            const glm::vec3 head = c + glm::vec3(0.f, 0.05f, 0.32f);
            // The side's colour on the thorax tells whose insect it is.
            Ball(out, at, c, 0.17f, color);
            Ball(out, at, head, 0.12f, dark);
            Ball(out, at, c + glm::vec3(0.f, -0.03f, -0.3f), 0.16f, stripe);
            Ball(out, at, c + glm::vec3(0.f, -0.07f, -0.52f), 0.15f, wasp ? dark : stripe);
            Ball(out, at, c + glm::vec3(0.f, -0.11f, -0.72f), 0.11f, stripe);
            if (wasp) {
                Bone(out, at, c + glm::vec3(0.f, -0.12f, -0.8f), c + glm::vec3(0.f, -0.16f, -0.95f),
                     0.03f, 0.005f, dark);
            } else {
                for (int s = 0; s < 2; ++s) {
                    const float side = s == 0 ? -1.f : 1.f;
                    Ball(out, at, head + glm::vec3(side * 0.08f, 0.03f, 0.05f), 0.07f,
                         {0.6f, 0.08f, 0.05f, color.a});
                }
            }
            // Legs hang from the thorax, swinging with the clip's legs.
            for (int s = 0; s < 2; ++s) {
                const glm::vec3 hip = c + glm::vec3(s == 0 ? -0.08f : 0.08f, -0.1f, 0.f);
                const glm::vec3 knee = hip + (j.knee[s] - j.hip[s]) * 0.5f;
                const glm::vec3 foot = knee + (j.foot[s] - j.knee[s]) * 0.5f;
                Bone(out, at, hip, knee, 0.02f, 0.02f, dark);
                Bone(out, at, knee, foot, 0.02f, 0.012f, dark);
            }
            if (!dead) {
                const float beat = std::sin((time + figure.poseTime) * 40.f) * 0.6f;
                const glm::vec4 wing{0.85f, 0.9f, 0.95f, 1.f};
                const float length = wasp ? 0.55f : 0.45f;
                for (int s = 0; s < 2; ++s) {
                    const float side = s == 0 ? -1.f : 1.f;
                    const glm::vec3 base = c + glm::vec3(side * 0.05f, 0.12f, -0.05f);
                    const glm::vec3 tip = base + glm::vec3(side * std::cos(beat) * length,
                                                           std::sin(beat) * length + 0.05f, -0.2f);
                    Bone(out, at, base, tip, 0.03f, 0.1f, wing);
                }
            }
            break;
        }
    }

    // A soft dark disc on the ground under the figure stands in for its shadow; fliers have no
    // ground under them that we know of.
    if (figure.look == FigureLook::Wasp || figure.look == FigureLook::Fly) {
        return;
    }
    const glm::vec3 ground = glm::vec3(figure.world[3]);
    const float radius = (figure.look == FigureLook::Giant ? 0.9f : 0.45f) * scale;
    out.groundShadows.push_back({ground, radius});
}

}  // namespace platform
