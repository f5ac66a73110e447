#pragma once
// RemoveCloseGold: when it starts, destroys every registered deposit closer than `_goldDist` (in
// three dimensions) to its object, e.g. under a building placed on the field.

#include "engine/core/Component.h"

namespace game {

class RemoveCloseGold : public engine::Component {
public:
    float _goldDist = 5.f;

    void OnStart() override;
};

}  // namespace game
