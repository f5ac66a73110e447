#pragma once
// ShootEnergyBall: an emitter on a unit that sends a homing ball ("Game/" + `_name`) every 2 s,
// whatever the unit is doing. A ball sent by a unit tagged "Enemy" homes in on the enemy side's
// targets.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Character;

class ShootEnergyBall : public engine::Component {
public:
    static constexpr float kInterval = 2.f;

    float _timer = 0.f;
    engine::Ref<Character> _character;
    std::string _name = "EnergyBall";

    void OnUpdate() override;
};

}  // namespace game
