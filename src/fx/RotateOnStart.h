#pragma once
// RotateOnStart: when it starts, turns its object about its own vertical axis by a random whole
// number of degrees from 0 to 359, so rows of the same prop do not all face one way.

#include "engine/core/Component.h"

namespace game {

class RotateOnStart : public engine::Component {
public:
    void OnStart() override;
};

}  // namespace game
