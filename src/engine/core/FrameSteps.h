#pragma once
// FrameSteps: the scaled time step of every frame since the oldest one still needed, for things
// that wait aside from a per-frame pass and work their time out from the steps when asked (clip
// players, sound sources). Their system keeps a round-robin over the waiting ones; when a round
// is over, every one of them has caught up since the round began, and the older steps go.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class FrameSteps {
public:
    void Push(float dt) {
        _steps.push_back(dt);
        ++_framesStepped;
    }
    uint64_t FramesStepped() const { return _framesStepped; }
    float StepOf(uint64_t frame) const { return _steps[static_cast<size_t>(frame - _stepsFrom)]; }

    // Every waiting one caught up (or went aside) since the round began: a new round starts and
    // the steps before the last one's start are dropped.
    void EndRound() {
        _steps.erase(_steps.begin(), _steps.begin() + static_cast<long>(_roundFrom - _stepsFrom));
        _stepsFrom = _roundFrom;
        _roundFrom = _framesStepped;
    }
    // Nothing waits any more: no step is needed.
    void Clear() {
        _steps.clear();
        _stepsFrom = _framesStepped;
        _roundFrom = _framesStepped;
    }

private:
    std::vector<float> _steps;  // the step of every frame from _stepsFrom on
    uint64_t _stepsFrom = 0;
    uint64_t _framesStepped = 0;
    uint64_t _roundFrom = 0;  // the frame the round-robin last started over
};

}  // namespace engine
