#pragma once
// SetFogNBackground: an empty marker that some scenes carry; it does nothing.

#include "engine/core/Component.h"

namespace game {

class SetFogNBackground : public engine::Component {};

}  // namespace game
