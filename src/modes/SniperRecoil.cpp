#include "modes/SniperRecoil.h"

#include "engine/core/World.h"

namespace game {

void SniperRecoil::OnStart() {
    StartActionUp();
}

void SniperRecoil::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void SniperRecoil::OnDestroy() {
    if (_action) {
        AddedHeight = 0.f;
    }
}

void SniperRecoil::StartActionUp() {
    _speedMultiplier = 2.f;
    _timer = 0.f;
    AddedHeight = 0.f;
    _action = &SniperRecoil::ActionUp;
}

void SniperRecoil::ActionUp() {
    const float dt = GetWorld().DeltaTime();
    _timer += dt;
    AddedHeight += dt * 3.f * _speedMultiplier;
    _speedMultiplier -= dt;
    if (_timer > _maxTimerUp) {
        StartActionDown();
    }
}

void SniperRecoil::StartActionDown() {
    _speedMultiplier = 1.5f;
    _timer = 0.f;
    AddedHeight = 0.f;
    _action = &SniperRecoil::ActionDown;
}

void SniperRecoil::ActionDown() {
    _timer += GetWorld().DeltaTime();
    AddedHeight += GetWorld().DeltaTime() * -0.05f * _speedMultiplier;
    if (_timer > _maxTimerDown) {
        _timer = 0.f;
        _speedMultiplier = 1.f;
        AddedHeight = 0.f;
        _action = nullptr;
        GetWorld().Destroy(*this);
    }
}

}  // namespace game
