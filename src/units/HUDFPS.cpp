#include "units/HUDFPS.h"

#include "engine/core/World.h"

namespace game {

void HUDFPS::OnStart() {
    _timeLeft = updateInterval;
    _accum = 0.f;
    _frames = 0;
}

void HUDFPS::OnUpdate() {
    const engine::World& world = GetWorld();
    float dt = world.DeltaTime();
    _timeLeft -= dt;
    if (dt > 0.f) {
        _accum += world.TimeScale() / dt;
    }
    ++_frames;
    if (_timeLeft <= 0.f) {
        fps = _frames > 0 ? _accum / static_cast<float>(_frames) : 0.f;
        _timeLeft = updateInterval;
        _accum = 0.f;
        _frames = 0;
    }
}

// A meter that leaves takes its reading with it, so the next scene starts from "unmeasured".
void HUDFPS::OnDestroy() {
    fps = 0.f;
}

}  // namespace game
