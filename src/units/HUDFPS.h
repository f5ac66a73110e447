#pragma once
// HUDFPS: the frame-rate meter. Over each interval of `updateInterval` seconds it sums
// time scale ÷ frame time per frame, counts the frames, and publishes the mean in the shared `fps`.
// Wizards summon only while `fps` is above 14; with no meter in the scene `fps` stays 0.

#include "engine/core/Component.h"
#include "engine/core/WorldState.h"

namespace game {

class HUDFPS : public engine::Component {
public:
    // The measured frame rate, shared by every reader; 0 until a meter has measured one interval.
    inline static thread_local float& fps = engine::PerWorld<HUDFPS, float>();

    float updateInterval = 0.5f;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    float _timeLeft = 0.f;
    float _accum = 0.f;
    int _frames = 0;
};

}  // namespace game
