/*
 * Plays one clip at a time from a small set held by name, and sends the clip's events as its time
 * passes them. The animation system calls Advance each frame, except while the player waits aside;
 * then _time lags behind and CatchUp adds the missed steps when someone needs the time. Code that
 * changes the clip, time, speed or playing state from outside calls Rejoin first, which settles
 * the old time and puts the player back into the pass. _serial changes on Play and Stop, which
 * ends event delivery already under way.
 */
#include "engine/animation/ClipPlayer.h"

#include <cmath>

#include "engine/animation/AnimationPlayback.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return;
    }
    for (auto& held : _clips) {
        if (held->Name() == clip->Name()) {
            // Only the held entry changes. A clip that is playing is kept by _current and goes on
            // until the next Play.
            held = std::move(clip);
            return;
        }
    }
    _clips.push_back(std::move(clip));
}

bool ClipPlayer::AddClip(std::string_view libraryName) {
    auto clip = ClipLibrary::Find(libraryName);
    if (!clip) {
        LogWarning("ClipPlayer: no clip '" + std::string(libraryName) + "' in the clip library");
        return false;
    }
    AddClip(std::move(clip));
    return true;
}

std::shared_ptr<const AnimationClip> ClipPlayer::Find(std::string_view name) const {
    for (const auto& clip : _clips) {
        if (clip->Name() == name) {
            return clip;
        }
    }
    return nullptr;
}

bool ClipPlayer::HasClip(std::string_view name) const {
    return Find(name) != nullptr;
}

const AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    // The pointer does not keep the clip alive; replacing the clip through AddClip may release it.
    return Find(name).get();
}

bool ClipPlayer::Play(std::string_view name) {
    auto clip = Find(name);
    if (!clip) {
        LogWarning("ClipPlayer on '" + GetObject().Name() + "': no clip '" + std::string(name) +
                   "'");
        return false;
    }
    // Without this the pass would go on skipping the player, and a later CatchUp would add steps
    // from before this Play to the new time.
    Rejoin();
    _current = std::move(clip);
    _time = 0.0;
    _playing = true;
    ++_serial;
    return true;
}

void ClipPlayer::Stop() {
    // The clip and its time are kept, so CurrentPose holds the pose reached.
    Rejoin();
    _playing = false;
    ++_serial;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return _playing && _current && _current->Name() == name;
}

std::string_view ClipPlayer::CurrentClipName() const {
    return _current ? std::string_view(_current->Name()) : std::string_view();
}

float ClipPlayer::Time() const {
    if (!_current) {
        return 0.f;
    }
    if (_aside) {
        CatchUp();
    }
    double length = _current->Length();
    if (_current->Loop()) {
        // Wraps into one loop: 5.5 seconds on a clip of 2 gives 5.5 - 2 * 2 = 1.5.
        return static_cast<float>(_time - std::floor(_time / length) * length);
    }
    return static_cast<float>(_time < length ? _time : length);
}

void ClipPlayer::SetTime(std::string_view name, float seconds) {
    if (!Find(name)) {
        LogWarning("ClipPlayer on '" + GetObject().Name() + "': no clip '" + std::string(name) +
                   "'");
        return;
    }
    // A clip that is held but not current is left alone, without a log line.
    if (_current && _current->Name() == name) {
        SetTime(seconds);
    }
}

void ClipPlayer::SetTime(float seconds) {
    if (!_current) {
        return;
    }
    Rejoin();
    double t = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.0;
    if (!_current->Loop() && t > _current->Length()) {
        t = _current->Length();
    }
    _time = t;
}

void ClipPlayer::SetSpeed(float speed) {
    // Must come before the assignment: the frames missed so far have to be added at the old speed.
    Rejoin();
    _speed = speed > 0.f ? speed : 0.f;
}

// What Advance does to the time of a looping clip without events, once per frame missed.
void ClipPlayer::CatchUp() const {
    const AnimationSystem* system = GetWorld().FindSystem<AnimationSystem>();
    if (!system) {
        return;
    }
    const uint64_t end = system->FramesStepped();
    if (_asideFrom < end) {
        // Covers the frames from _asideFrom up to but not including end. Steps are added one at a
        // time, as summing them first could round differently.
        for (uint64_t frame = _asideFrom; frame < end; ++frame) {
            double delta = static_cast<double>(system->StepOf(frame)) * _speed;
            if (!(delta > 0.0)) {
                delta = 0.0;
            }
            _time = _time + delta;
        }
        _asideFrom = end;
    }
    // In the middle of a pass that has gone past this player's place: this frame's step too.
    if (system->InPass() && _listIndex < system->PassIndex() && _asideFrom == end) {
        double delta = static_cast<double>(system->PassStep()) * _speed;
        if (!(delta > 0.0)) {
            delta = 0.0;
        }
        _time = _time + delta;
        // This frame's step is not among the kept ones yet. Marking it as taken stops the loop
        // above from adding it again once the pass is over. A player that went aside in this very
        // pass already has this value, so its step is not counted twice.
        _asideFrom = end + 1;
    }
}

void ClipPlayer::Rejoin() {
    if (!_aside) {
        return;
    }
    CatchUp();
    _aside = false;
    if (AnimationSystem* system = GetWorld().FindSystem<AnimationSystem>()) {
        // The index has to match the player's place in the list, which DropPlayers keeps up to
        // date when entries move.
        system->_playerAside[_listIndex] = 0;
    }
}

Pose ClipPlayer::CurrentPose() const {
    return _current ? SamplePose(*_current, Time()) : RestPose();
}

void ClipPlayer::Advance(float dt) {
    if (!_playing || !_current) {
        return;
    }
    // hold the clip: a handler may replace it (Play) while its events are being delivered
    std::shared_ptr<const AnimationClip> clip = _current;
    _passed.clear();
    PlayheadAdvance step = AdvancePlayhead(*clip, clip->Loop(), _time,
                                           static_cast<double>(dt) * _speed, true, _passed);
    _time = step.time;
    // Cleared before the events go out, so a handler that calls Play leaves the player playing.
    if (step.reachedEnd) {
        _playing = false;
    }
    if (_passed.empty()) {
        return;
    }
    std::vector<const AnimationEvent*> passed;
    passed.swap(_passed);
    // SetTime and SetSpeed do not change the serial, so the remaining events are still sent after
    // a handler calls those.
    const uint64_t serial = _serial;
    Ref<ClipPlayer> self(this);
    for (const AnimationEvent* e : passed) {
        GetObject().SendMessage(e->method);
        // `self` is tested first because the members cannot be read once the player is gone.
        if (!self || _serial != serial || IsDestroying()) {
            break;
        }
    }
}

void ClipPlayer::OnEnable() {
    if (!_listed) {
        GetWorld().GetSystem<AnimationSystem>().Add(*this);
    }
}

void ClipPlayer::OnDisable() {
    // Brings the time up to the moment of switching off, so frames that pass while disabled are
    // not added later.
    Rejoin();
    if (_listed) {
        if (auto* system = GetWorld().FindSystem<AnimationSystem>()) {
            system->NoteOff();
        }
    }
}

void ClipPlayer::OnStart() {
    // A clip started before OnStart is not replaced by the default one.
    if (!_defaultClip.empty() && !_playing) {
        Play(_defaultClip);
    }
}

}  // namespace engine
