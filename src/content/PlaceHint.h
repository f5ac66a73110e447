#pragma once
// The formation screen's placing hint: a PlaceTutorial ("PlaceTutorial") whose hint plate sits on
// the formation panel over the field (taps go through it to the grid), and the call of its Init()
// when the formation screen first shows (the scene's start).

#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {
class PlaceTutorial;
}

namespace content {

inline constexpr const char* kPlaceHintText =
    "Pick a unit on the right, then tap the markers to place three";

engine::Ref<game::PlaceTutorial> BuildPlaceHint(engine::Object& formationPanel);

}  // namespace content
