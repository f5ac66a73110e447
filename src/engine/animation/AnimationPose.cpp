/*
 * Turns a pose kind, its tuning and a position in the clip into joint angles, and joint angles
 * into joint positions. SamplePose cleans its inputs, reduces the position to a cycle in [0, 1],
 * and lets one helper per motion fill a Pose, either from sines or by easing between key poses.
 * Lean, mirroring and grounding follow in that order, and grounding itself calls ComputeJoints to
 * find the lowest point. Nothing here keeps state between calls, so equal inputs give equal poses.
 */
#include "engine/animation/AnimationPose.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;

float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}

LimbPose LerpLimb(const LimbPose& a, const LimbPose& b, float t) {
    return {LerpF(a.swing, b.swing, t), LerpF(a.spread, b.spread, t), LerpF(a.bend, b.bend, t)};
}

float Smooth(float t) {
    return t * t * (3.f - 2.f * t);
}

float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

struct Key {
    float t;
    Pose pose;
};

// Key poses eased one into the next; p in [0, 1], keys in increasing t from 0 to 1.
Pose Keyed(std::initializer_list<Key> keys, float p) {
    // The list must not be empty, since the first key is taken without a check.
    const Key* prev = keys.begin();
    for (const Key* k = keys.begin() + 1; k != keys.end(); ++k) {
        // The first key at or after p ends the segment. In Swing, p = 0.425 lies halfway between
        // the keys at 0.35 and 0.5, so the result is midway between raised and struck.
        if (p <= k->t) {
            float span = k->t - prev->t;
            // Two keys at the same time have no span to divide by; the later one is then taken
            // whole.
            float t = span > 0.f ? (p - prev->t) / span : 1.f;
            return Lerp(prev->pose, k->pose, Smooth(Clamp01(t)));
        }
        prev = k;
    }
    return prev->pose;
}

// Left leg ahead, right leg behind. Only the swings scale with amp, so at amp 0 the legs hang side
// by side with slightly bent knees.
Pose Stance(float amp) {
    Pose p = RestPose();
    p.leftLeg = {0.25f * amp, 0.05f, 0.2f};
    p.rightLeg = {-0.2f * amp, 0.05f, 0.25f};
    return p;
}

// The angles ignore the amplitude. The pelvis is not lowered here; Ground does that later from the
// bent legs.
Pose Crouched() {
    Pose p = RestPose();
    p.spinePitch = 0.35f;
    p.leftLeg = {1.45f, 0.1f, 1.55f};   // front knee up
    p.rightLeg = {0.05f, 0.1f, 1.65f};  // back knee on the ground
    return p;
}

// Assigns the arms and head outright, so it has to run before Recoil, which adds to them. The left
// arm's swing stops growing at amp 1, so a larger amplitude does not lift it past 1.5.
void ShoulderedArms(Pose& p, float amp) {
    p.rightArm = {1.3f, 0.25f, 1.0f};
    p.leftArm = {1.5f * std::min(amp, 1.f), -0.15f, 0.35f};
    p.headPitch = 0.12f;
}

void ReloadArms(Pose& p, float cycle, float amp) {
    // The factor 2 gives two working strokes of the left arm per cycle.
    float work = std::sin(cycle * kTwoPi * 2.f) * amp;
    p.rightArm = {0.75f, 0.15f, 1.8f};
    p.leftArm = {1.0f + 0.15f * work, -0.1f, 1.2f + 0.3f * work};
    p.headPitch = 0.4f;
}

// Recoil of one shot at the start of each cycle, fading out quickly.
void Recoil(Pose& p, float cycle, float amp) {
    // The kick falls from 1 at the cycle's start to 0 at 0.2, and squaring makes it drop faster at
    // first. At cycle 0.1 with amp 1, k is 0.5 squared, 0.25, which adds 0.075 to each arm's
    // swing.
    float k = std::max(0.f, 1.f - cycle / 0.2f);
    k = k * k * amp;
    p.rightArm.swing += 0.3f * k;
    p.leftArm.swing += 0.3f * k;
    p.spinePitch -= 0.1f * k;
    p.headPitch -= 0.1f * k;
}

// One cycle is two steps, with the legs in opposite phase. At cycle 0.25 s is 1: the left leg is
// fully forward and the right one fully back; at 0.75 they have changed places.
Pose Gait(float cycle, float amp, bool run) {
    float a = cycle * kTwoPi;
    float s = std::sin(a);
    float c = std::cos(a);
    float legSwing = (run ? 0.8f : 0.45f) * amp;
    float kneeBase = run ? 0.35f : 0.1f;
    float kneeLift = (run ? 1.2f : 0.55f) * amp;
    float armSwing = (run ? 0.7f : 0.35f) * amp;
    float elbow = run ? 1.4f : 0.3f;
    Pose p = RestPose();
    p.spinePitch = run ? 0.3f : 0.06f;
    p.headPitch = run ? -0.15f : 0.f;
    // The twist is negative while the right arm swings forward, which carries the right shoulder
    // forward with it.
    p.spineTwist = -0.08f * s * amp;
    // a knee folds while its leg travels forward
    p.leftLeg = {legSwing * s, 0.04f, kneeBase + kneeLift * std::max(0.f, c)};
    p.rightLeg = {-legSwing * s, 0.04f, kneeBase + kneeLift * std::max(0.f, -c)};
    // Each arm swings against the leg on its own side.
    p.leftArm = {-armSwing * s, 0.1f, elbow};
    p.rightArm = {armSwing * s, 0.1f, elbow};
    return p;
}

// The cycle starts and ends in the ready pose, so a loop has no jump. The struck pose appears at
// both 0.5 and 0.65, which holds the blow for that stretch.
Pose Swing(float cycle, float amp) {
    Pose ready = Stance(amp);
    ready.rightArm = {0.5f, 0.15f, 0.9f};
    ready.leftArm = {0.7f, 0.2f, 1.2f};
    Pose raised = ready;
    // The cap at 1.1 limits the swing to 3.19, just beyond straight up (pi), so a large amplitude
    // does not carry the arm far behind the head.
    raised.rightArm = {2.9f * std::min(amp, 1.1f), 0.2f, 1.1f};
    raised.spineTwist = 0.3f * amp;
    raised.spinePitch = -0.1f;
    Pose struck = ready;
    struck.rightArm = {0.6f, 0.1f, 0.1f};
    struck.spineTwist = -0.35f * amp;
    struck.spinePitch = 0.4f * amp;
    struck.headPitch = 0.2f;
    return Keyed({{0.f, ready}, {0.35f, raised}, {0.5f, struck}, {0.65f, struck}, {1.f, ready}},
                 cycle);
}

// The elbow folds to 2.0 in the drawn pose and is nearly straight in the thrust. Drawing back
// takes 0.4 of the cycle and the thrust only 0.15, which makes it read as a quick stroke.
Pose Stab(float cycle, float amp) {
    Pose guard = Stance(amp);
    guard.rightArm = {0.9f, 0.2f, 1.6f};
    guard.leftArm = {0.8f, 0.15f, 1.4f};
    Pose drawn = guard;
    drawn.rightArm = {0.4f, 0.25f, 2.0f};
    drawn.spineTwist = 0.25f * amp;
    Pose thrust = guard;
    thrust.rightArm = {1.55f, 0.05f, 0.05f};
    thrust.spineTwist = -0.3f * amp;
    thrust.spinePitch = 0.3f * amp;
    return Keyed({{0.f, guard}, {0.4f, drawn}, {0.55f, thrust}, {0.7f, thrust}, {1.f, guard}},
                 cycle);
}

// One cycle holds two punches, the right at 0.2 and the left at 0.7. The repeated guard keys keep
// the fists still from 0.4 to 0.5 and from 0.9 to 1.
Pose PunchPose(float cycle, float amp) {
    Pose guard = Stance(amp);
    guard.rightArm = {1.0f, 0.15f, 1.9f};
    guard.leftArm = {1.0f, 0.15f, 1.9f};
    guard.spinePitch = 0.1f;
    Pose right = guard;
    right.rightArm = {1.5f, 0.f, 0.1f};
    right.spineTwist = -0.3f * amp;
    Pose left = guard;
    left.leftArm = {1.5f, 0.f, 0.1f};
    left.spineTwist = 0.3f * amp;
    return Keyed({{0.f, guard},
                  {0.2f, right},
                  {0.4f, guard},
                  {0.5f, guard},
                  {0.7f, left},
                  {0.9f, guard},
                  {1.f, guard}},
                 cycle);
}

Pose ThrowPose(float cycle, float amp) {
    Pose ready = Stance(amp);
    ready.leftLeg = {0.35f * amp, 0.05f, 0.2f};
    ready.rightLeg = {-0.3f * amp, 0.05f, 0.3f};
    ready.rightArm = {0.3f, 0.15f, 0.4f};
    ready.leftArm = {0.3f, 0.15f, 0.4f};
    Pose wound = ready;
    // wound back and up behind the head: past pi so that the throw comes over the top
    wound.rightArm = {kTwoPi - 2.2f * amp, 0.2f, 1.3f};
    wound.leftArm = {1.4f, 0.1f, 0.2f};
    wound.spineTwist = 0.5f * amp;
    wound.spinePitch = -0.15f;
    Pose released = ready;
    // At amp 1 the wound arm is at 6.28 - 2.2 = 4.08, so easing to 2.3 passes 3.14, straight up.
    // Written as -2.2, the same direction would ease through 0 and throw underarm.
    released.rightArm = {2.3f, 0.1f, 0.2f};
    released.leftArm = {0.5f, 0.2f, 0.6f};
    released.spineTwist = -0.4f * amp;
    released.spinePitch = 0.35f * amp;
    // Starting from the released pose keeps its twist and left arm while the right arm comes down.
    Pose follow = released;
    follow.rightArm = {0.8f, 0.1f, 0.3f};
    follow.spinePitch = 0.3f * amp;
    return Keyed({{0.f, ready}, {0.35f, wound}, {0.55f, released}, {0.75f, follow}, {1.f, ready}},
                 cycle);
}

// Takes the clip position u, not the cycle. The fall is complete at u = 0.7 and the pose stays
// still from there on.
Pose DeathPose(float u, float amp) {
    float fall = Smooth(Clamp01(u / 0.7f));
    // Rises to 1 at u = 0.35 and is back to 0 at 0.7, so the knees and spine give way in mid-fall
    // and straighten out again.
    float buckle = std::sin(kPi * Clamp01(u / 0.7f));
    Pose p = RestPose();
    p.rootPitch = -1.5f * fall;
    p.rootRoll = 0.15f * fall * amp;
    p.spinePitch = 0.3f * buckle - 0.1f * fall;
    p.headPitch = 0.4f * buckle - 0.3f * fall;
    // The arms are flung forward by u = 0.4; the factor 1 - fall then takes the fling away as the
    // body lands.
    float arms = std::sin(kPi * 0.5f * Clamp01(u / 0.4f));
    p.leftArm = {LerpF(0.f, 0.5f, fall) + 1.2f * arms * (1.f - fall), LerpF(0.1f, 1.1f, fall),
                 0.4f * fall};
    p.rightArm = {LerpF(0.f, 0.3f, fall) + 1.4f * arms * (1.f - fall), LerpF(0.1f, 1.3f, fall),
                  0.2f * fall};
    p.leftLeg = {0.2f * fall, LerpF(0.04f, 0.3f, fall), 0.9f * buckle + 0.2f * fall};
    p.rightLeg = {0.1f * fall, LerpF(0.04f, 0.2f, fall), 0.7f * buckle + 0.5f * fall};
    return p;
}

Pose FlapPose(float cycle, float amp) {
    float s = std::sin(cycle * kTwoPi);
    Pose p = RestPose();
    p.rootPitch = 1.0f;
    p.headPitch = -0.8f;
    // Both arms use the same sign of s and beat together, while the legs below use opposite signs
    // and paddle in turn.
    p.leftArm = {0.3f, 1.35f + 0.5f * s * amp, 0.3f};
    p.rightArm = {0.3f, 1.35f + 0.5f * s * amp, 0.3f};
    p.leftLeg = {-0.3f, 0.1f, 0.4f + 0.1f * s};
    p.rightLeg = {-0.2f, 0.1f, 0.5f - 0.1f * s};
    // SamplePose does not ground this kind, so this bob is the whole vertical offset from standing
    // height.
    p.rootOffset.y = 0.12f * s * amp;
    return p;
}

Pose CrawlPose(float cycle, float amp) {
    float s = std::sin(cycle * kTwoPi) * 0.35f * amp;
    Pose p = RestPose();
    p.rootPitch = 1.4f;
    // Undoes most of the 1.4 body pitch, leaving the head tipped only 0.2 forward so that it faces
    // ahead.
    p.headPitch = -1.2f;
    // diagonal pairs step together, like a crawling beast
    // the body is tipped flat, so limbs swing forward by about as much to reach the ground
    p.leftArm = {1.6f + s, 0.8f, 0.2f};
    p.rightLeg = {1.5f + s, 0.8f, 1.0f};
    p.rightArm = {1.6f - s, 0.8f, 0.2f};
    p.leftLeg = {1.5f - s, 0.8f, 1.0f};
    return p;
}

// Spread and bend are measured relative to the limb's own side, so swapping limbs is enough for
// them. Twist, roll and yaw have a left and a right and change sign; the pitches do not. The
// sideways root offset is left alone, as no pose here sets it.
void Mirror(Pose& p) {
    std::swap(p.leftArm, p.rightArm);
    std::swap(p.leftLeg, p.rightLeg);
    p.spineTwist = -p.spineTwist;
    p.rootRoll = -p.rootRoll;
    p.rootYaw = -p.rootYaw;
}

// Lowers or lifts the figure so that its lowest contact point is on the ground.
void Ground(Pose& p, bool anyJoint) {
    // The kind's own hop is set aside while the joints are measured and added back at the end;
    // otherwise the measurement would cancel it. A Cheer hop of 0.1 therefore lifts the lowest
    // foot to 0.1.
    float extra = p.rootOffset.y;
    p.rootOffset.y = 0.f;
    // Measured with the default FigureDimensions, so contact at y = 0 is worked out for those
    // proportions.
    FigureJoints j = ComputeJoints(p);
    float lowest = std::min({j.foot[0].y, j.foot[1].y, j.knee[0].y, j.knee[1].y});
    if (anyJoint) {
        // The head joint is the centre of the head, so its radius is subtracted to get the
        // underside.
        lowest = std::min({lowest, j.pelvis.y, j.chest.y, j.head.y - FigureDimensions{}.headRadius,
                           j.hand[0].y, j.hand[1].y, j.elbow[0].y, j.elbow[1].y});
    }
    p.rootOffset.y = extra - lowest;
}

// The fields are listed by hand. A field added to Pose must be added here and in Lerp too, or it
// goes unchecked and unblended.
bool Finite(const Pose& p) {
    const float values[] = {
        p.rootOffset.x,   p.rootOffset.y,   p.rootOffset.z,   p.rootPitch,       p.rootRoll,
        p.rootYaw,        p.spinePitch,     p.spineTwist,     p.headPitch,       p.leftArm.swing,
        p.leftArm.spread, p.leftArm.bend,   p.rightArm.swing, p.rightArm.spread, p.rightArm.bend,
        p.leftLeg.swing,  p.leftLeg.spread, p.leftLeg.bend,   p.rightLeg.swing,  p.rightLeg.spread,
        p.rightLeg.bend};
    for (float v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Angles are blended as plain numbers, not by the shortest way round, and ThrowPose relies on
// this. t is not clamped, so values outside [0, 1] extrapolate.
Pose Lerp(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.rootOffset = a.rootOffset + (b.rootOffset - a.rootOffset) * t;
    p.rootPitch = LerpF(a.rootPitch, b.rootPitch, t);
    p.rootRoll = LerpF(a.rootRoll, b.rootRoll, t);
    p.rootYaw = LerpF(a.rootYaw, b.rootYaw, t);
    p.spinePitch = LerpF(a.spinePitch, b.spinePitch, t);
    p.spineTwist = LerpF(a.spineTwist, b.spineTwist, t);
    p.headPitch = LerpF(a.headPitch, b.headPitch, t);
    p.leftArm = LerpLimb(a.leftArm, b.leftArm, t);
    p.rightArm = LerpLimb(a.rightArm, b.rightArm, t);
    p.leftLeg = LerpLimb(a.leftLeg, b.leftLeg, t);
    p.rightLeg = LerpLimb(a.rightLeg, b.rightLeg, t);
    return p;
}

Pose RestPose() {
    Pose p;
    p.leftArm = {0.f, 0.1f, 0.1f};
    p.rightArm = {0.f, 0.1f, 0.1f};
    p.leftLeg = {0.f, 0.04f, 0.f};
    p.rightLeg = {0.f, 0.04f, 0.f};
    return p;
}

Pose SamplePose(PoseKind kind, const PoseParams& params, float u, bool loop) {
    if (!std::isfinite(u)) {
        u = 0.f;
    }
    // A negative amplitude becomes 0 and one above 3 becomes 3. Zero or negative cycles fall back
    // to 1, unlike a zero amplitude, which is kept and stills the swings.
    float amp = std::isfinite(params.amplitude) ? std::clamp(params.amplitude, 0.f, 3.f) : 1.f;
    float cycles = std::isfinite(params.cycles) && params.cycles > 0.f ? params.cycles : 1.f;
    float phase = std::isfinite(params.phase) ? params.phase : 0.f;
    if (loop) {
        // Works for negative positions too: 2.25 becomes 0.25 and -0.25 becomes 0.75.
        u -= std::floor(u);
    } else {
        u = Clamp01(u);
    }
    // With u = 0.75, two cycles and a phase of 0.1, x is 1.6 and the cycle is 0.6.
    float x = u * cycles + phase;
    float cycle = x - std::floor(x);
    // a one-shot clip that ends exactly on a cycle boundary holds its final key, not its first
    if (!loop && u >= 1.f && cycle == 0.f) {
        // A Shoot clip with one cycle and no phase shows why: at u = 1 a cycle of 0 would freeze
        // it in full recoil, whereas 1 gives none.
        cycle = 1.f;
    }

    Pose p;
    bool groundAnyJoint = false;
    bool grounded = true;
    switch (kind) {
        case PoseKind::Idle: {
            float s = std::sin(cycle * kTwoPi);
            p = RestPose();
            p.spinePitch = 0.03f + 0.02f * s * amp;
            p.headPitch = 0.02f * s * amp;
            p.leftArm = {0.04f * s * amp, 0.12f, 0.15f};
            p.rightArm = {0.04f * s * amp, 0.12f, 0.15f};
            p.leftLeg.spread = p.rightLeg.spread = 0.07f;
            break;
        }
        case PoseKind::Walk:
            p = Gait(cycle, amp, false);
            break;
        case PoseKind::Run:
            p = Gait(cycle, amp, true);
            break;
        case PoseKind::AttackSwing:
            p = Swing(cycle, amp);
            break;
        case PoseKind::AttackStab:
            p = Stab(cycle, amp);
            break;
        case PoseKind::Punch:
            p = PunchPose(cycle, amp);
            break;
        case PoseKind::Shoot:
            p = Stance(amp);
            ShoulderedArms(p, amp);
            Recoil(p, cycle, amp);
            break;
        case PoseKind::Aim:
            p = Stance(amp);
            ShoulderedArms(p, amp);
            break;
        case PoseKind::Throw:
            p = ThrowPose(cycle, amp);
            break;
        case PoseKind::Reload:
            p = Stance(amp);
            ReloadArms(p, cycle, amp);
            break;
        case PoseKind::Crouch:
            p = Crouched();
            p.leftArm = {0.6f, 0.2f, 0.8f};
            p.rightArm = {0.6f, 0.2f, 0.8f};
            break;
        case PoseKind::CrouchShoot:
            p = Crouched();
            ShoulderedArms(p, amp);
            Recoil(p, cycle, amp);
            break;
        case PoseKind::CrouchReload:
            p = Crouched();
            ReloadArms(p, cycle, amp);
            break;
        case PoseKind::Cast: {
            float s = std::sin(cycle * kTwoPi);
            p = RestPose();
            p.spinePitch = -0.1f;
            p.headPitch = -0.2f;
            p.leftArm = {2.6f, 0.5f, 0.3f + 0.25f * s * amp};
            p.rightArm = {2.6f, 0.5f, 0.3f + 0.25f * s * amp};
            p.leftLeg.spread = p.rightLeg.spread = 0.12f;
            break;
        }
        case PoseKind::Cheer: {
            float s = std::sin(cycle * kTwoPi);
            p = RestPose();
            p.leftArm = {2.9f + 0.2f * s * amp, 0.3f, 0.2f};
            p.rightArm = {2.9f - 0.2f * s * amp, 0.3f, 0.2f};
            // The absolute value gives two hops per cycle, while the arms above go up and down
            // once, in opposite phase.
            p.rootOffset.y = 0.1f * std::abs(s) * amp;
            break;
        }
        case PoseKind::Death:
            // falls once over the clip, whatever the cycle count
            p = DeathPose(u, amp);
            groundAnyJoint = true;
            break;
        case PoseKind::Flap:
            p = FlapPose(cycle, amp);
            grounded = false;
            break;
        case PoseKind::Crawl:
            p = CrawlPose(cycle, amp);
            groundAnyJoint = true;
            break;
    }
    // Lean and mirroring come before grounding, because for Death and Crawl the lowest point may
    // be the chest, head or a hand, which the lean moves.
    p.spinePitch += std::isfinite(params.lean) ? params.lean : 0.f;
    if (params.mirror) {
        Mirror(p);
    }
    if (grounded) {
        Ground(p, groundAnyJoint);
    }
    // Finite inputs can still overflow: if u * cycles + phase reaches infinity, cycle becomes NaN
    // and so do the Gait angles. The rest pose is returned instead.
    return Finite(p) ? p : RestPose();
}

// Three seconds into a looping clip of length 2 gives u = 1.5, which wraps to 0.5; a one-shot clip
// holds at 1.
Pose SamplePose(const AnimationClip& clip, float time) {
    return SamplePose(clip.Kind(), clip.Params(), time / clip.Length(), clip.Loop());
}

// Works outward from the pelvis, each bone's rotation multiplied onto its parent's, so a parent's
// turn carries everything attached to it.
FigureJoints ComputeJoints(const Pose& pose, const FigureDimensions& d) {
    const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
    const glm::vec3 down(0, -1, 0);
    FigureJoints j;
    // The rightmost rotation acts first: roll, then pitch, then yaw. Roll is negated because a
    // positive turn about z would tip the figure toward -x.
    glm::quat root = glm::angleAxis(pose.rootYaw, kY) * glm::angleAxis(pose.rootPitch, kX) *
                     glm::angleAxis(-pose.rootRoll, kZ);
    j.pelvis = glm::vec3(0, d.thigh + d.shin, 0) + pose.rootOffset;
    // Pitch acts before twist, so a leaning chest leans toward where the twist turns it.
    glm::quat chest =
        root * glm::angleAxis(pose.spineTwist, kY) * glm::angleAxis(pose.spinePitch, kX);
    j.chest = j.pelvis + chest * glm::vec3(0, d.spine, 0);
    j.head = j.chest +
             chest * glm::angleAxis(pose.headPitch, kX) * glm::vec3(0, d.neck + d.headRadius, 0);

    auto limb = [&](const glm::quat& frame, const LimbPose& l, float side, float upper, float lower,
                    float bendSign, glm::vec3 base, glm::vec3& mid, glm::vec3& end) {
        // spread first, so that an outward limb stays outward whichever way it swings
        glm::quat q1 = frame * glm::angleAxis(-l.swing, kX) * glm::angleAxis(side * l.spread, kZ);
        mid = base + q1 * down * upper;
        // The bend is added in the upper bone's frame, so it is relative to that bone. A bendSign
        // of -1 folds the forearm forward and +1 folds the shin backward.
        glm::quat q2 = q1 * glm::angleAxis(bendSign * l.bend, kX);
        end = mid + q2 * down * lower;
    };
    const LimbPose* arms[2] = {&pose.leftArm, &pose.rightArm};
    const LimbPose* legs[2] = {&pose.leftLeg, &pose.rightLeg};
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.f : 1.f;
        // Shoulders ride on the chest frame, while the hips below use the root frame, so spine
        // lean and twist move the arms but leave the legs in place.
        j.shoulder[i] = j.chest + chest * glm::vec3(side * d.shoulderHalfWidth, -d.shoulderDrop, 0);
        limb(chest, *arms[i], side, d.upperArm, d.forearm, -1.f, j.shoulder[i], j.elbow[i],
             j.hand[i]);
        j.hip[i] = j.pelvis + root * glm::vec3(side * d.hipHalfWidth, 0, 0);
        limb(root, *legs[i], side, d.thigh, d.shin, 1.f, j.hip[i], j.knee[i], j.foot[i]);
    }
    return j;
}

}  // namespace engine
