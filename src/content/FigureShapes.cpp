/*
 * Describes the bodies of the figures and the things they hold as sets of tapered bones and balls
 * instead of loaded models. RegisterFigureShapes puts each shape into the engine's library with a
 * `build` function, which turns a frame's joints, pose, colour and time into pieces. Humanoid is
 * the base that Zombie, Giant, Robot and Rider take and alter, while Spider and Insect start from
 * an empty shape. Props are fixed piece lists. The striking weapons come from one table that feeds
 * both their registration and MeleePropNames, and each is registered plain and bloodied.
 */
#include "content/FigureShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/FigureShape.h"

namespace content {

namespace {

using engine::FigureFrame;
using engine::FigurePieces;
using engine::FigureProp;
using engine::FigureShape;
using engine::PoseKind;

// Scales brightness only and keeps alpha, so a fading figure fades evenly. Nothing is clamped, so
// `k` above 1 can push a channel past 1.
glm::vec4 Shade(const glm::vec4& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Arms, legs, spine and head of a two-legged body; `thick` scales every radius.
void Biped(const engine::FigureJoints& j, float thick, float headRadius, const glm::vec4& color,
           FigurePieces& out) {
    const glm::vec4 limbs = Shade(color, 0.9f);
    // Each bone starts with the radius at which the one before it ended (0.9 at elbow and knee),
    // so the limbs taper without a step. With `thick` 2.2 an arm runs from 0.099 at the shoulder
    // to about 0.079 at the hand. The head has its own radius and does not follow `thick`.
    const float arm = 0.045f * thick;
    const float leg = 0.055f * thick;
    out.AddBone(j.pelvis, j.chest, 0.075f * thick, 0.085f * thick, color);
    out.AddBone(j.shoulder[0], j.shoulder[1], arm, arm, color);
    for (int s = 0; s < 2; ++s) {
        out.AddBone(j.shoulder[s], j.elbow[s], arm, arm * 0.9f, limbs);
        out.AddBone(j.elbow[s], j.hand[s], arm * 0.9f, arm * 0.8f, limbs);
        out.AddBone(j.hip[s], j.knee[s], leg, leg * 0.9f, limbs);
        out.AddBone(j.knee[s], j.foot[s], leg * 0.9f, leg * 0.75f, limbs);
    }
    out.AddBall(j.head, headRadius, color);
}

// Maps a pose to the name of the prop that goes with it. The names have to match those added by
// RegisterProps.
const std::map<PoseKind, std::string> kHumanoidProps = {
    {PoseKind::Shoot, "Rifle"},        {PoseKind::Aim, "Rifle"},
    {PoseKind::Reload, "Rifle"},       {PoseKind::CrouchShoot, "Rifle"},
    {PoseKind::CrouchReload, "Rifle"}, {PoseKind::AttackSwing, "Sword"},
    {PoseKind::AttackStab, "Spear"},   {PoseKind::Punch, ""},
    {PoseKind::Cast, "Staff"},
};

// The lambda copies `thick` and `headRadius`, because the shape outlives this call. A shape that
// replaces `build` drops both values and has to pass its own to Biped.
FigureShape Humanoid(std::string name, float thick, float headRadius) {
    FigureShape shape;
    shape.name = std::move(name);
    shape.autoProps = kHumanoidProps;
    shape.build = [thick, headRadius](const FigureFrame& f, FigurePieces& out) {
        Biped(f.joints, thick, headRadius, f.color, out);
    };
    return shape;
}

// Hunched, arms reaching forward, a sickly cast over the side's colour; it claws bare-handed
// unless its kind gives it a weapon.
FigureShape Zombie(std::string name, float thick) {
    FigureShape shape = Humanoid(std::move(name), thick, 0.14f);
    // Removes the weapons Humanoid attached to poses, so an attack clip alone does not put a sword
    // or rifle in a zombie's hand.
    shape.autoProps.clear();
    // Works on top of whatever clip is playing. The bend of spine and head is added, but the arms
    // only get a minimum: a left swing of 0.5 is raised to 1.35, while one of 2 stays. The two
    // minimums differ, so the arms do not hang in perfect symmetry.
    shape.adjustPose = [](engine::Pose& p) {
        p.spinePitch += 0.3f;
        p.headPitch -= 0.2f;
        p.leftArm.swing = std::max(p.leftArm.swing, 1.35f);
        p.rightArm.swing = std::max(p.rightArm.swing, 1.25f);
    };
    // Replaces Humanoid's build in order to tint the colour: 65% of the side's colour and 35%
    // green, so a red of 1 becomes 0.65 + 0.35 * 0.45, about 0.81. Both colours carry the same
    // alpha, which therefore stays as it was.
    shape.build = [thick](const FigureFrame& f, FigurePieces& out) {
        Biped(f.joints, thick, 0.14f,
              glm::mix(f.color, glm::vec4(0.45f, 0.6f, 0.3f, f.color.a), 0.35f), out);
    };
    return shape;
}

// Keeps Humanoid's build and changes only proportions, props and shadow.
FigureShape Giant(std::string name, float thick) {
    FigureShape shape = Humanoid(std::move(name), thick, 0.13f);
    shape.dims.shoulderHalfWidth = 0.28f;
    shape.dims.hipHalfWidth = 0.14f;
    // A giant's swing is a club's; its other weapons grow with it.
    shape.propSwaps = {{"Sword", "Axe"}};
    shape.propScale = 1.6f;
    shape.shadowRadius = 0.9f;
    return shape;
}

// Plated limbs, a box of a chest and a visor across the face.
FigureShape Robot() {
    FigureShape shape = Humanoid("Robot", 1.5f, 0.15f);
    shape.dims.shoulderHalfWidth = 0.24f;
    shape.shadowRadius = 0.55f;
    // Draws a normal body first and lays the armour over it, so the plates must be thicker than
    // what they cover. The shoulder balls of 0.11 stand over an arm of 0.0675, and the knee balls
    // of 0.08 over a knee of about 0.074.
    shape.build = [](const FigureFrame& f, FigurePieces& out) {
        const auto& j = f.joints;
        Biped(j, 1.5f, 0.15f, f.color, out);
        const glm::vec4 steel =
            Shade(glm::mix(f.color, glm::vec4(0.7f, 0.72f, 0.78f, 1.f), 0.5f), 1.f);
        const glm::vec4 dark{0.1f, 0.1f, 0.12f, f.color.a};
        for (int k = 0; k < 2; ++k) {
            out.AddBall(j.shoulder[k], 0.11f, steel);
            out.AddBall(j.knee[k], 0.08f, steel);
        }
        // The chest box spans from 45% to 90% of the way from pelvis to chest and follows the
        // spine as it bends. Its 0.16 to 0.17 radius clears the trunk, which is under 0.13.
        out.AddBone(glm::mix(j.pelvis, j.chest, 0.45f), glm::mix(j.pelvis, j.chest, 0.9f), 0.16f,
                    0.17f, steel);
        // The visor uses the figure's fixed +z and not the direction of the head, so it moves with
        // the head but does not tilt with it.
        const glm::vec3 forward = glm::normalize(glm::vec3(0.f, 0.f, 1.f));
        const glm::vec3 eye = j.head + forward * 0.1f + glm::vec3(0.f, 0.02f, 0.f);
        out.AddBone(eye - glm::vec3(0.08f, 0.f, 0.f), eye + glm::vec3(0.08f, 0.f, 0.f), 0.035f,
                    0.035f, {0.3f, 0.9f, 1.f, f.color.a});
        // An aerial starting at the head's centre; with a head radius of 0.15, about 0.07 of its
        // 0.22 shows.
        out.AddBone(j.head, j.head + glm::vec3(0.f, 0.22f, 0.f), 0.012f, 0.01f, dark);
    };
    return shape;
}

// A rider on a four-legged mount: the mount's legs take the clip's legs, the rider the clip's
// arms and body, seated on its back.
FigureShape Rider() {
    FigureShape shape = Humanoid("Rider", 1.f, 0.14f);
    shape.shadowRadius = 0.8f;
    shape.build = [](const FigureFrame& f, FigurePieces& out) {
        const auto& j = f.joints;
        const glm::vec4 coat = glm::mix(glm::vec4(0.42f, 0.28f, 0.16f, f.color.a), f.color, 0.2f);
        const glm::vec4 legs = Shade(coat, 0.8f);
        // Mount and saddle both take half of the clip's vertical bounce, so they rise and fall
        // together.
        const float bob = f.pose.rootOffset.y * 0.5f;
        const glm::vec3 back{0.f, 1.0f + bob, -0.45f};
        const glm::vec3 front{0.f, 1.05f + bob, 0.5f};
        out.AddBone(back, front, 0.22f, 0.24f, coat);
        const glm::vec3 withers = front + glm::vec3(0.f, 0.1f, 0.05f);
        const glm::vec3 poll = front + glm::vec3(0.f, 0.5f, 0.3f);
        out.AddBone(withers, poll, 0.12f, 0.09f, coat);
        out.AddBone(poll, poll + glm::vec3(0.f, -0.12f, 0.28f), 0.09f, 0.06f, coat);
        out.AddBone(back, back + glm::vec3(0.f, -0.45f, -0.2f), 0.05f, 0.02f, Shade(coat, 0.5f));
        // Each leg swings as the clip's leg on its side; front and back legs move in turn.
        for (int k = 0; k < 4; ++k) {
            const int side = k % 2;
            // Front legs follow the clip's leg on their own side, back legs the opposite one, so
            // diagonal pairs move together as in a trot: k = 0 and k = 3 use leg 0, k = 1 and k =
            // 2 use leg 1.
            const int gait = k < 2 ? side : 1 - side;
            const glm::vec3 root =
                (k < 2 ? front : back) + glm::vec3(side == 0 ? -0.12f : 0.12f, -0.15f, 0.f);
            // Only the offsets from the hip are taken, so the clip's leg can hang from the mount's
            // own leg roots. Zeroing x keeps each leg swinging in a plane along the body.
            glm::vec3 knee = j.knee[gait] - j.hip[gait];
            glm::vec3 foot = j.foot[gait] - j.hip[gait];
            knee.x = foot.x = 0.f;
            out.AddBone(root, root + knee * 1.05f, 0.06f, 0.05f, legs);
            out.AddBone(root + knee * 1.05f, root + foot * 1.05f, 0.05f, 0.035f, legs);
        }
        // The rider: its upper body moved onto the saddle, legs astride.
        const glm::vec3 seat = glm::vec3(0.f, 1.3f + bob, -0.05f);
        // One shift moves the pelvis exactly onto the seat and is added to every upper-body joint,
        // so the clip's pose stays intact. A pelvis at height 0.95 would give a lift of 0.35. Any
        // joint drawn without it would be left behind inside the mount.
        const glm::vec3 shift = seat - j.pelvis;
        const glm::vec4 limbs = Shade(f.color, 0.9f);
        out.AddBone(j.pelvis + shift, j.chest + shift, 0.075f, 0.085f, f.color);
        out.AddBone(j.shoulder[0] + shift, j.shoulder[1] + shift, 0.045f, 0.045f, f.color);
        for (int s = 0; s < 2; ++s) {
            out.AddBone(j.shoulder[s] + shift, j.elbow[s] + shift, 0.045f, 0.04f, limbs);
            out.AddBone(j.elbow[s] + shift, j.hand[s] + shift, 0.04f, 0.036f, limbs);
            // The rider's legs are fixed to the seat and ignore the clip, whose legs already drive
            // the mount.
            const float x = s == 0 ? -0.26f : 0.26f;
            out.AddBone(seat + glm::vec3(x * 0.5f, 0.f, 0.f), seat + glm::vec3(x, -0.3f, 0.15f),
                        0.05f, 0.045f, limbs);
            out.AddBone(seat + glm::vec3(x, -0.3f, 0.15f), seat + glm::vec3(x, -0.7f, 0.05f),
                        0.045f, 0.04f, limbs);
        }
        out.AddBall(j.head + shift, 0.14f, f.color);
    };
    return shape;
}

// A body low between eight legs: the pose's four limbs and a copy of each turned aside.
FigureShape Spider() {
    FigureShape shape;
    shape.name = "Spider";
    shape.build = [](const FigureFrame& f, FigurePieces& out) {
        const auto& j = f.joints;
        const glm::vec4 legs = Shade(f.color, 0.7f);
        // The middle of the trunk serves as the pivot for all legs, so the spider follows the
        // pose's trunk wherever it goes.
        const glm::vec3 body = (j.pelvis + j.chest) * 0.5f;
        out.AddBall(body - glm::vec3(0, 0, 0.25f), 0.3f, f.color);
        out.AddBall(body + glm::vec3(0, 0, 0.15f), 0.16f, f.color);
        const glm::vec3 roots[4] = {j.shoulder[0], j.shoulder[1], j.hip[0], j.hip[1]};
        const glm::vec3 mids[4] = {j.elbow[0], j.elbow[1], j.knee[0], j.knee[1]};
        const glm::vec3 ends[4] = {j.hand[0], j.hand[1], j.foot[0], j.foot[1]};
        for (int k = 0; k < 4; ++k) {
            for (int copy = 0; copy < 2; ++copy) {
                // The first copy keeps the limb where the pose has it; the second is turned about
                // the vertical by 0.5 radians, some 29 degrees. Arms and legs turn in opposite
                // senses. Four limbs with two copies each make the eight legs.
                const glm::quat turn =
                    glm::angleAxis(copy == 0 ? 0.f : (k < 2 ? 0.5f : -0.5f), glm::vec3(0, 1, 0));
                // Distances from the body are stretched by a tenth for knees and feet but halved
                // for the roots, so the legs start close to the body and still reach wide.
                const glm::vec3 mid = body + turn * (mids[k] - body) * 1.1f;
                const glm::vec3 end = body + turn * (ends[k] - body) * 1.1f;
                const glm::vec3 root = body + turn * (roots[k] - body) * 0.5f;
                out.AddBone(root, mid, 0.035f, 0.03f, legs);
                out.AddBone(mid, end, 0.03f, 0.015f, legs);
            }
        }
    };
    return shape;
}

// An insect's body lies along its heading whatever the clip; the clip gives the bob and the legs,
// the clock the wing beat.
FigureShape Insect(std::string name, bool wasp) {
    FigureShape shape;
    shape.name = std::move(name);
    shape.shadowRadius = 0.f;  // fliers have no ground under them that we know of
    shape.build = [wasp](const FigureFrame& f, FigurePieces& out) {
        const auto& j = f.joints;
        const glm::vec4& color = f.color;
        const glm::vec4 dark{0.08f, 0.08f, 0.08f, color.a};
        // A wasp's abdomen goes yellow, dark, yellow. For a fly `stripe` is already dark, so the
        // same three balls come out plain.
        const glm::vec4 stripe = wasp ? glm::vec4(0.95f, 0.75f, 0.1f, color.a) : dark;
        // The body hangs from this fixed point and no trunk joint is read, so a clip that bends
        // the spine cannot tip the insect over. Only 0.3 of the clip's bounce comes through.
        const glm::vec3 c = glm::vec3(0.f, 0.9f + f.pose.rootOffset.y * 0.3f, 0.f);
        const glm::vec3 head = c + glm::vec3(0.f, 0.05f, 0.32f);
        // The side's colour on the thorax tells whose insect it is.
        out.AddBall(c, 0.17f, color);
        out.AddBall(head, 0.12f, dark);
        out.AddBall(c + glm::vec3(0.f, -0.03f, -0.3f), 0.16f, stripe);
        out.AddBall(c + glm::vec3(0.f, -0.07f, -0.52f), 0.15f, wasp ? dark : stripe);
        out.AddBall(c + glm::vec3(0.f, -0.11f, -0.72f), 0.11f, stripe);
        if (wasp) {
            out.AddBone(c + glm::vec3(0.f, -0.12f, -0.8f), c + glm::vec3(0.f, -0.16f, -0.95f),
                        0.03f, 0.005f, dark);
        } else {
            for (int s = 0; s < 2; ++s) {
                const float side = s == 0 ? -1.f : 1.f;
                out.AddBall(head + glm::vec3(side * 0.08f, 0.03f, 0.05f), 0.07f,
                            {0.6f, 0.08f, 0.05f, color.a});
            }
        }
        // Legs hang from the thorax, swinging with the clip's legs.
        for (int s = 0; s < 2; ++s) {
            const glm::vec3 hip = c + glm::vec3(s == 0 ? -0.08f : 0.08f, -0.1f, 0.f);
            // Thigh and shin are taken as separate offsets and halved, which gives short legs that
            // still bend at the knee like the clip's.
            const glm::vec3 knee = hip + (j.knee[s] - j.hip[s]) * 0.5f;
            const glm::vec3 foot = knee + (j.foot[s] - j.knee[s]) * 0.5f;
            out.AddBone(hip, knee, 0.02f, 0.02f, dark);
            out.AddBone(knee, foot, 0.02f, 0.012f, dark);
        }
        // A dead insect is drawn without wings.
        if (!f.dead) {
            // The angle swings between -0.6 and 0.6 radians, at 40 / 2π or about 6.4 beats a
            // second. Side is applied only to x below, so both wings go up and down together. At
            // the top of the beat a wasp's wing tip is about 0.45 out and 0.36 up from its base.
            const float beat = std::sin(f.time * 40.f) * 0.6f;
            const glm::vec4 wing{0.85f, 0.9f, 0.95f, 1.f};
            const float length = wasp ? 0.55f : 0.45f;
            for (int s = 0; s < 2; ++s) {
                const float side = s == 0 ? -1.f : 1.f;
                const glm::vec3 base = c + glm::vec3(side * 0.05f, 0.12f, -0.05f);
                const glm::vec3 tip = base + glm::vec3(side * std::cos(beat) * length,
                                                       std::sin(beat) * length + 0.05f, -0.2f);
                out.AddBone(base, tip, 0.03f, 0.1f, wing);
            }
        }
    };
    return shape;
}

const glm::vec4 kSteel{0.78f, 0.8f, 0.85f, 1.f};
const glm::vec4 kWood{0.45f, 0.3f, 0.15f, 1.f};
const glm::vec4 kGun{0.16f, 0.16f, 0.18f, 1.f};
const glm::vec4 kRust{0.5f, 0.32f, 0.2f, 1.f};
const glm::vec4 kBlood{0.55f, 0.03f, 0.03f, 1.f};

using Piece = FigureProp::Piece;

// Points are in the prop's own space. Blades, hafts and barrels run along +x with the grip near 0,
// while the staff and the bow stand along y.
Piece Bone(glm::vec3 a, glm::vec3 b, float ra, float rb, glm::vec4 color) {
    return Piece{a, b, ra, rb, color, false};
}
// A ball is stored as a bone of no length, with the same point and radius at both ends; the last
// flag tells the two kinds apart.
Piece Ball(glm::vec3 at, float r, glm::vec4 color) {
    return Piece{at, at, r, r, color, true};
}

// `hand` picks the hand that holds the prop. The bow is the only one here that passes 0.
FigureProp Prop(std::string name, std::vector<Piece> pieces, int hand = 1) {
    FigureProp p;
    p.name = std::move(name);
    p.pieces = std::move(pieces);
    p.hand = hand;
    return p;
}

// The weapons that strike: each piece flagged as the part that strikes turns red when bloodied.
struct Melee {
    const char* name;
    // The flag goes on the part that hits: the sword's blade but not its guard, the spear's head
    // but not its shaft. Single-piece weapons such as the club are flagged whole.
    std::vector<std::pair<Piece, bool>> pieces;  // piece, strikes
};

// Built once, on first use. A new row is enough to register a weapon in both forms and list it in
// MeleePropNames, in the order of the table.
const std::vector<Melee>& MeleeProps() {
    static const std::vector<Melee> props = {
        {"Sword",
         {{Bone({-0.08f, 0, 0}, {0.75f, 0, 0}, 0.03f, 0.012f, kSteel), true},
          {Bone({0, 0, 0.09f}, {0, 0, -0.09f}, 0.02f, 0.02f, kGun), false}}},
        {"Axe",
         {{Bone({-0.1f, 0, 0}, {0.6f, 0, 0}, 0.025f, 0.025f, kWood), false},
          {Bone({0.6f, 0, -0.02f}, {0.6f, 0, 0.2f}, 0.07f, 0.1f, kSteel), true}}},
        {"Spear",
         {{Bone({-0.5f, 0, 0}, {1.f, 0, 0}, 0.022f, 0.022f, kWood), false},
          {Bone({1.f, 0, 0}, {1.25f, 0, 0}, 0.035f, 0.f, kSteel), true}}},
        {"Club", {{Bone({-0.08f, 0, 0}, {0.65f, 0, 0}, 0.035f, 0.085f, kWood), true}}},
        {"Cleaver",
         {{Bone({-0.06f, 0, 0}, {0.12f, 0, 0}, 0.025f, 0.025f, kWood), false},
          {Bone({0.14f, 0.f, 0.05f}, {0.42f, 0.f, 0.05f}, 0.075f, 0.075f, kSteel), true}}},
        {"Hammer",
         {{Bone({-0.1f, 0, 0}, {0.7f, 0, 0}, 0.025f, 0.025f, kWood), false},
          {Bone({0.72f, 0, -0.14f}, {0.72f, 0, 0.14f}, 0.09f, 0.09f, kGun), true}}},
        {"Knife", {{Bone({-0.04f, 0, 0}, {0.32f, 0, 0}, 0.025f, 0.008f, kSteel), true}}},
        {"Pipe", {{Bone({-0.1f, 0, 0}, {0.7f, 0, 0}, 0.03f, 0.03f, kRust), true}}},
    };
    return props;
}

void RegisterProps() {
    for (const Melee& m : MeleeProps()) {
        std::vector<Piece> clean, bloody;
        for (const auto& [piece, strikes] : m.pieces) {
            clean.push_back(piece);
            // The red version is a copy, so the piece in the table and the plain prop keep their
            // colour.
            Piece red = piece;
            if (strikes) {
                // 70% blood and 30% of the old colour: steel's green of 0.8 drops to 0.24 + 0.021,
                // about 0.26, while its red only falls to about 0.62.
                red.color = glm::mix(piece.color, kBlood, 0.7f);
            }
            bloody.push_back(red);
        }
        engine::FigurePropLibrary::Add(Prop(m.name, std::move(clean)));
        // The name goes through BloodyPropName so that anyone who builds it the same way finds
        // this prop.
        engine::FigurePropLibrary::Add(Prop(BloodyPropName(m.name), std::move(bloody)));
    }
    // The props from here on are not in the melee table and get no bloodied version.
    engine::FigurePropLibrary::Add(
        Prop("Staff", {Bone({0, -0.9f, 0}, {0, 0.55f, 0}, 0.028f, 0.028f, kWood),
                       Ball({0, 0.62f, 0}, 0.08f, {0.6f, 0.4f, 1.f, 1.f})}));
    engine::FigurePropLibrary::Add(Prop("Bow",
                                        {Bone({0, -0.5f, 0}, {0, 0, 0}, 0.02f, 0.025f, kWood),
                                         Bone({0, 0, 0}, {0, 0.5f, 0}, 0.025f, 0.02f, kWood)},
                                        0));
    // The guns are also listed by name in GunPropNames. The two places are not linked, so adding
    // or renaming one means editing both.
    engine::FigurePropLibrary::Add(
        Prop("Rifle", {Bone({-0.3f, 0, 0}, {0.55f, 0, 0}, 0.04f, 0.025f, kGun),
                       Bone({-0.05f, 0, 0}, {-0.05f, -0.14f, 0}, 0.025f, 0.02f, kGun)}));
    engine::FigurePropLibrary::Add(
        Prop("Pistol", {Bone({-0.02f, 0, 0}, {0.22f, 0, 0}, 0.03f, 0.025f, kGun),
                        Bone({0.f, 0, 0}, {-0.02f, -0.1f, 0}, 0.022f, 0.02f, kGun)}));
    engine::FigurePropLibrary::Add(
        Prop("Shotgun", {Bone({-0.3f, 0, 0}, {0.6f, 0, 0}, 0.045f, 0.04f, kGun),
                         Bone({-0.35f, -0.02f, 0}, {-0.05f, -0.02f, 0}, 0.05f, 0.045f, kWood)}));
    // The tube lies 0.06 above the hand, and the second piece narrows to radius 0 to form the
    // rocket's pointed nose.
    engine::FigurePropLibrary::Add(
        Prop("Launcher",
             {Bone({-0.45f, 0.06f, 0}, {0.55f, 0.06f, 0}, 0.07f, 0.07f, {0.3f, 0.36f, 0.24f, 1.f}),
              Bone({0.55f, 0.06f, 0}, {0.68f, 0.06f, 0}, 0.05f, 0.f, kRust)}));
    engine::FigurePropLibrary::Add(Prop(
        "Blaster", {Bone({-0.25f, 0, 0}, {0.5f, 0, 0}, 0.05f, 0.03f, {0.85f, 0.88f, 0.92f, 1.f}),
                    Ball({0.5f, 0, 0}, 0.04f, {0.3f, 0.9f, 1.f, 1.f})}));
}

}  // namespace

// Names are copied from the table on the first call. The list is static, so the returned reference
// stays valid while the program runs.
const std::vector<std::string>& MeleePropNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Melee& m : MeleeProps()) {
            out.emplace_back(m.name);
        }
        return out;
    }();
    return names;
}

const std::vector<std::string>& GunPropNames() {
    static const std::vector<std::string> names = {"Rifle",    "Pistol",  "Shotgun",
                                                   "Launcher", "Blaster", "Bow"};
    return names;
}

// Joins the text without checking it: "Sword" gives "Sword Bloody". For a prop outside the melee
// table the result names nothing that RegisterProps adds.
std::string BloodyPropName(std::string_view prop) {
    return std::string(prop) + " Bloody";
}

// The strings are the keys by which shapes are found, so renaming one breaks whoever asks for it.
// The numbers are thickness factors: 1.25 makes a stocky figure's arms about 0.056 instead of
// 0.045.
void RegisterFigureShapes() {
    engine::FigureShapeLibrary::Add(Humanoid("StickFigure", 1.f, 0.14f));
    engine::FigureShapeLibrary::Add(Humanoid("StickFigure Stocky", 1.25f, 0.15f));
    engine::FigureShapeLibrary::Add(Humanoid("StickFigure Lean", 0.8f, 0.13f));
    engine::FigureShapeLibrary::Add(Zombie("Zombie", 1.f));
    engine::FigureShapeLibrary::Add(Zombie("Zombie Bloated", 1.45f));
    engine::FigureShapeLibrary::Add(Zombie("Zombie Thin", 0.75f));
    engine::FigureShapeLibrary::Add(Giant("Giant", 2.2f));
    engine::FigureShapeLibrary::Add(Giant("Giant Heavy", 2.7f));
    engine::FigureShapeLibrary::Add(Robot());
    engine::FigureShapeLibrary::Add(Rider());
    engine::FigureShapeLibrary::Add(Spider());
    engine::FigureShapeLibrary::Add(Insect("Wasp", true));
    engine::FigureShapeLibrary::Add(Insect("Fly", false));
    // Props are registered along with the shapes because the shapes refer to them by name, so one
    // call sets up both.
    RegisterProps();
}

}  // namespace content
