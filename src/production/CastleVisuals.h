#pragma once
// CastleVisuals: on a home-base template, the base's pieces in the order they are to fall. Set in
// the template; no code reads it yet.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Castle;

class CastleVisuals : public engine::Component {
public:
    std::vector<engine::Ref<Castle>> CastleDestructionOrder;
};

}  // namespace game
