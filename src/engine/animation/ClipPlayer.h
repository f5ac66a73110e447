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
// - A looping clip without events has nothing to deliver: while it plays, the player waits aside
//   from the animation system's pass (AnimationSystem.h) and works its time out when it is read or
//   a command comes, with the advance's own arithmetic, so every answer is the same as if it had
//   advanced every frame. It keeps its place in the system's list meanwhile.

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
    void SetSpeed(float speed);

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
    // Only a looping clip with no events: every pass would only move its time on.
    bool CanWaitAside() const {
        return _playing && _current && _current->Loop() && _current->Events().empty();
    }
    // Brings the time of a waiting player up to the frames stepped since it went aside.
    void CatchUp() const;
    // Catches up and takes the player back into the pass, at its place in the list.
    void Rejoin();

    // What every frame's advance reads comes first, together right after the component's own
    // fields; the clips and the default are read only when a clip is chosen.
    std::shared_ptr<const AnimationClip> _current;
    mutable double _time = 0.0;  // unwrapped; a waiting player catches up when read
    float _speed = 1.f;
    bool _playing = false;
    bool _listed = false;  // in the animation system's list
    bool _aside = false;   // waiting aside (still listed, at _listIndex)
    size_t _listIndex = 0;
    mutable uint64_t _asideFrom = 0;  // the first of the system's frames not yet in _time
    uint64_t _serial = 0;  // bumped by every Play, so event delivery can tell it was replaced
    std::vector<const AnimationEvent*> _passed;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::string _defaultClip;
};

}  // namespace engine
