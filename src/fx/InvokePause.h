#pragma once
// InvokePause: a development aid that pauses a scene editor `_timeDelay` seconds in. The game has
// no editor, so in a running game it does nothing; it exists so that a scene may carry it.

#include "engine/core/Component.h"

namespace game {

class InvokePause : public engine::Component {
public:
    float _timeDelay = 0.2f;
};

}  // namespace game
