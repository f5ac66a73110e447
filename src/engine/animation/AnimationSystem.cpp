#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/EnabledList.h"

namespace engine {

// Runs the players listed when the pass began (those enabled during it start next frame).
template <class T>
void AnimationSystem::RunList(std::vector<Ref<T>>& list, float dt) {
    // Each entry is a component somewhere else in memory; the one a few places on is asked for
    // early (its first two cache lines: the component's state and the player's own), so that
    // its load overlaps this one's advance.
    constexpr size_t kAhead = 4;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            if (const T* ahead = list[i + kAhead].Get()) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        if (T* item = list[i].Get(); item && item->IsActiveAndEnabled()) {
            item->Advance(dt);
        }
    }
}

// After each pass, the entries that were disabled or destroyed are dropped, once something
// listed went off since the last check (what goes off during a pass counts for it). One marked
// for destroying that has not gone off yet stays until it does: it is skipped meanwhile and
// cannot come back, so nothing differs.
// The players' pass: as RunList, but an entry that waits aside is skipped without touching its
// player, and a player left with only a looping clip without events goes aside after its advance.
void AnimationSystem::RunPlayers(float dt) {
    constexpr size_t kAhead = 4;
    const size_t count = _players.size();
    _inPass = true;
    _passStep = dt;
    for (size_t i = 0; i < count; ++i) {
        _passIndex = i;
        if (i + kAhead < count && !_playerAside[i + kAhead]) {
            if (const ClipPlayer* ahead = _players[i + kAhead].Get()) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        if (_playerAside[i]) {
            continue;
        }
        ClipPlayer* p = _players[i].Get();
        if (!p || !p->IsActiveAndEnabled()) {
            continue;
        }
        p->Advance(dt);
        // Its own events may have changed what it plays, or switched it off.
        if (_players[i].Get() == p && p->IsActiveAndEnabled() && p->CanWaitAside()) {
            _playerAside[i] = 1;
            p->_aside = true;
            p->_asideFrom = _steps.FramesStepped() + 1;  // this frame's step is in its time already
        }
    }
    _inPass = false;
    _steps.Push(dt);
    CatchUpSome();
}

void AnimationSystem::DropPlayers() {
    size_t kept = 0;
    size_t cursor = _roundCursor;
    for (size_t i = 0; i < _players.size(); ++i) {
        if (i == _roundCursor) {
            cursor = kept;  // the round goes on at the same player
        }
        ClipPlayer* p = _players[i].Get();
        if (p && p->IsActiveAndEnabled()) {
            _players[kept] = _players[i];
            _playerAside[kept] = _playerAside[i];
            p->_listIndex = kept;
            ++kept;
            continue;
        }
        if (p) {
            if (p->_aside) {
                p->CatchUp();
                p->_aside = false;
            }
            p->_listed = false;
        }
    }
    if (_roundCursor >= _players.size()) {
        cursor = kept;
    }
    _players.resize(kept);
    _playerAside.resize(kept);
    _roundCursor = cursor;
}

void AnimationSystem::CatchUpSome() {
    // Enough entries a frame to go round the whole list within about this many frames.
    constexpr size_t kRoundFrames = 512;
    for (size_t visits = _players.size() / kRoundFrames + 1;
         visits > 0 && _roundCursor < _players.size(); --visits, ++_roundCursor) {
        if (_playerAside[_roundCursor]) {
            if (const ClipPlayer* p = _players[_roundCursor].Get()) {
                p->CatchUp();
            }
        }
    }
    if (_roundCursor < _players.size()) {
        return;
    }
    // Every player waiting now has caught up (or went aside) since the round began.
    _steps.EndRound();
    _roundCursor = 0;
}

size_t AnimationSystem::WaitingAsideCount() const {
    size_t n = 0;
    for (uint8_t aside : _playerAside) {
        n += aside;
    }
    return n;
}

void AnimationSystem::OnFrame(float dt) {
    RunPlayers(dt);
    if (_offs != _playersChecked) {
        _playersChecked = _offs;
        DropPlayers();
    }
    RunList(_animators, dt);
    if (_offs != _animatorsChecked) {
        _animatorsChecked = _offs;
        DropDisabled(_animators, [](Animator& item) { item._listed = false; });
    }
}

void AnimationSystem::Add(ClipPlayer& player) {
    player._listed = true;
    player._listIndex = _players.size();
    _players.emplace_back(&player);
    _playerAside.push_back(0);
}

void AnimationSystem::Add(Animator& animator) {
    animator._listed = true;
    _animators.emplace_back(&animator);
}

}  // namespace engine
