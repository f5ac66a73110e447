#pragma once
// RandomTranslateY: when it starts, moves its object along its own up axis by a random distance
// from `_min` to `_max`.

#include "engine/core/Component.h"

namespace game {

class RandomTranslateY : public engine::Component {
public:
    float _min = 1.f;
    float _max = 2.f;

    void OnStart() override;
};

}  // namespace game
