#pragma once
// ClipPlayer: plain clip animation on a figure. It holds a set of clips by name and plays one at a
// time.
//
// Contract:
// - Play(name) starts a clip from its beginning, whether or not it was already playing; an unknown
//   name is logged and changes nothing. Stop() ends play and leaves the figure in the pose it had.
// - Time advances in the animation system's frame work (after updates, delayed calls and routines)
//   by the scaled frame time × Speed(): it stalls at time scale 0. A clip started during a frame,
//   before that point, already advances in that frame.
// - A looping clip plays until stopped; any other clip stops by itself once its time reaches its
//   length (IsPlaying() turns false in that frame) and holds its last pose.
// - Events: each time play passes an event's time (AnimationPlayback.h) the event's method is sent
//   by name to every component of this object (Object::SendMessage, which logs when none answers).
//   If a handler starts another clip, the rest of the old clip's events in that frame are dropped.
// - While the component is disabled or its object inactive, time stands still.
// - A default clip, when set, starts playing when the component starts.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"
#include "engine/core/Component.h"

namespace engine {

class ClipPlayer : public Component {
public:
    // A clip of the same name replaces the one held.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    // From the ClipLibrary; false and a log line when the library has no such clip.
    bool AddClip(std::string_view libraryName);
    bool HasClip(std::string_view name) const;
    const AnimationClip* GetClip(std::string_view name) const;
    size_t ClipCount() const { return _clips.size(); }

    void SetDefaultClip(std::string name) { _defaultClip = std::move(name); }
    const std::string& DefaultClip() const { return _defaultClip; }

    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view name) const;

    // The clip playing, or the last one played; nullptr before any.
    const AnimationClip* CurrentClip() const { return _current.get(); }
    std::string_view CurrentClipName() const;

    // Seconds into the current clip (within one loop for a looping clip).
    float Time() const;
    // Moves the playhead of the named clip when it is the current one (play continues from there,
    // events before it are not replayed). Other clips start from 0 when played, so setting their
    // time does nothing. An unknown name is logged.
    void SetTime(std::string_view name, float seconds);
    void SetTime(float seconds);

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed > 0.f ? speed : 0.f; }

    // What the renderer draws: the current clip at its time, or the rest pose before any clip.
    Pose CurrentPose() const;

    // Called by the animation system.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    friend class AnimationSystem;

    std::shared_ptr<const AnimationClip> Find(std::string_view name) const;

    // What every frame's advance reads comes first, together right after the component's own
    // fields; the clips and the default are read only when a clip is chosen.
    std::shared_ptr<const AnimationClip> _current;
    double _time = 0.0;  // unwrapped
    float _speed = 1.f;
    bool _playing = false;
    bool _listed = false;  // in the animation system's list
    uint64_t _serial = 0;  // bumped by every Play, so event delivery can tell it was replaced
    std::vector<const AnimationEvent*> _passed;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::string _defaultClip;
};

}  // namespace engine
