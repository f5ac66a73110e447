#pragma once
// AnimationSystem: advances every enabled ClipPlayer and Animator once per frame, in the systems
// phase, by the scaled frame time (so animation stalls at time scale 0). Components put themselves
// in its lists when enabled; disabled and destroyed ones drop out when the pass ends. Players run
// in the order they were first enabled, so a replay delivers animation events in the same order.
// Runs before the particle and sound systems, so an event that starts a sound is heard that frame.
//
// A player that only loops a clip without events waits aside (ClipPlayer.h): its entry keeps its
// place with a flag, so the pass skips it without touching it, and the system keeps the frames'
// steps for it to catch up from. A slow round-robin over the list brings waiting players up to
// date, so the kept steps can be dropped.

#include <cstdint>
#include <vector>

#include "engine/core/FrameSteps.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class ClipPlayer;
class Animator;

class AnimationSystem : public System {
public:
    explicit AnimationSystem(World& /*world*/) {}

    void OnFrame(float dt) override;
    int Order() const override { return 100; }

    void Add(ClipPlayer& player);
    void Add(Animator& animator);
    // A listed player or animator went off (disabled, deactivated or about to be destroyed): the
    // lists are checked for entries to drop when their next pass ends. Until one does, nothing
    // listed can have gone off, and the check is skipped.
    void NoteOff() { ++_offs; }
    size_t ListedCount() const { return _players.size() + _animators.size(); }
    size_t WaitingAsideCount() const;

    // For waiting players: how far a player's time has to go. The frames stepped so far and the
    // step of one of them; during the pass, an entry before `PassIndex()` has already taken
    // `PassStep()`, this frame's, which is kept with the others only once the pass is over.
    uint64_t FramesStepped() const { return _steps.FramesStepped(); }
    float StepOf(uint64_t frame) const { return _steps.StepOf(frame); }
    bool InPass() const { return _inPass; }
    size_t PassIndex() const { return _passIndex; }
    float PassStep() const { return _passStep; }

private:
    friend class ClipPlayer;  // clears its own entry's flag when it comes back

    template <class T>
    static void RunList(std::vector<Ref<T>>& list, float dt);
    void RunPlayers(float dt);
    void DropPlayers();
    void CatchUpSome();

    std::vector<Ref<ClipPlayer>> _players;
    std::vector<uint8_t> _playerAside;  // beside _players: 1 while that player waits aside
    FrameSteps _steps;
    size_t _roundCursor = 0;
    bool _inPass = false;
    size_t _passIndex = 0;
    float _passStep = 0.f;
    std::vector<Ref<Animator>> _animators;
    uint64_t _offs = 0;
    uint64_t _playersChecked = 0;
    uint64_t _animatorsChecked = 0;
};

}  // namespace engine
