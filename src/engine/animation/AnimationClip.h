#pragma once
// An animation clip as content: a name, a length in seconds, looping or not, events that call a
// method by name at given times, and a pose description that the stick-figure renderer samples
// (AnimationPose.h). Clips are immutable once built and shared (ClipLibrary hands out
// shared_ptr<const AnimationClip>), so a thousand units can play one clip.
//
// Contract:
// - Length is at least kMinLength; a shorter length is raised to it (a looping clip of length 0
//   would otherwise wrap forever in one frame).
// - Event times are clamped into [0, length]; events are kept sorted by time, and events at the
//   same time keep the order they were added in.
// - What "play passes an event" means is defined in AnimationPlayback.h and is the same for the
//   clip player and the animator.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a stick figure moves while the clip plays. The renderer never sees the kind directly: it
// draws the Pose that SamplePose computes from it.
enum class PoseKind {
    Idle,          // standing, slow breathing
    Walk,          // gait cycle, small swings
    Run,           // gait cycle, big swings, forward lean
    AttackSwing,   // overhead swing with the right arm (a blade or a tool)
    AttackStab,    // thrust forward with the right arm (a pole or a short blade)
    Punch,         // alternating fists
    Shoot,         // long gun at the shoulder, a recoil kick at the start of each cycle
    Aim,           // long gun at the shoulder, still
    Throw,         // wind-up and overarm throw
    Reload,        // arms at the chest, working the weapon
    Crouch,        // knees bent, body low
    CrouchShoot,   // crouched with the recoil kick
    CrouchReload,  // crouched reload
    Cast,          // both arms raised, pulsing (spell, spawning)
    Cheer,         // arms up, bouncing
    Death,         // falls onto its back and stays there
    Flap,          // body tilted forward, arms spread and flapping, legs trailing
    Crawl,         // body low and flat, all four limbs splayed and crawling
};

std::string_view PoseKindName(PoseKind kind);

// Tuning of a pose kind; the defaults give the standard motion.
struct PoseParams {
    float amplitude = 1.f;  // scales every swing
    float cycles = 1.f;     // motion cycles over one clip length (steps of a run, swings…)
    float phase = 0.f;      // offset into the cycle, in cycles
    float lean = 0.f;       // extra forward lean of the spine, radians
    bool mirror = false;    // swap left and right (a left-handed swing)
};

struct AnimationEvent {
    float time = 0.f;    // seconds from the clip's start
    std::string method;  // called on the components of the playing object (Object::SendMessage)
};

class AnimationClip {
public:
    static constexpr float kMinLength = 1e-3f;

    AnimationClip(std::string name, float length, bool loop, PoseKind pose = PoseKind::Idle,
                  PoseParams params = {});

    // Builder style, for content: AnimationClip("Swing", 0.8f, false, PoseKind::AttackSwing)
    //                                 .WithEvent(0.4f, "OnSwingSound");
    AnimationClip& WithEvent(float time, std::string method);
    void AddEvent(float time, std::string method);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    PoseKind Kind() const { return _pose; }
    const PoseParams& Params() const { return _params; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

private:
    std::string _name;
    float _length;
    bool _loop;
    PoseKind _pose;
    PoseParams _params;
    std::vector<AnimationEvent> _events;
};

}  // namespace engine
