#pragma once
// AnimationSystem: advances every enabled ClipPlayer and Animator once per frame, in the systems
// phase, by the scaled frame time (so animation stalls at time scale 0). Components put themselves
// in its lists when enabled; disabled and destroyed ones drop out when the pass ends. Players run
// in the order they were first enabled, so a replay delivers animation events in the same order.
// Runs before the particle and sound systems, so an event that starts a sound is heard that frame.

#include <cstdint>
#include <vector>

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

private:
    template <class T>
    static void RunList(std::vector<Ref<T>>& list, float dt);

    std::vector<Ref<ClipPlayer>> _players;
    std::vector<Ref<Animator>> _animators;
    uint64_t _offs = 0;
    uint64_t _playersChecked = 0;
    uint64_t _animatorsChecked = 0;
};

}  // namespace engine
