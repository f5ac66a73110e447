#pragma once
// SniperRecoil: the kick of one shot of an aimed weapon. Attached to the rig on every shot, it
// animates the shared `AddedHeight` (the offset the aimed views add to their camera): a quick rise
// for 0.1 s, then a slow settle for 0.6 s, after which it resets the offset and removes itself.
// Several shots in quick succession each attach their own, all writing the same offset.

#include "engine/core/Component.h"

namespace game {

class SniperRecoil : public engine::Component {
public:
    using Action = void (SniperRecoil::*)();

    Action _action = nullptr;
    float _timer = 0.f;
    inline static float AddedHeight = 0.f;
    float _maxTimerUp = 0.1f;
    float _maxTimerDown = 0.6f;
    float _speedMultiplier = 1.f;

    void OnStart() override;
    void OnUpdate() override;
    // A recoil cut short (the scene goes) leaves no offset behind for the next battle.
    void OnDestroy() override;

    void StartActionUp();
    void ActionUp();
    void StartActionDown();
    void ActionDown();
};

}  // namespace game
