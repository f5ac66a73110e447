#pragma once
// Troop: one producible unit of the player, as the scene's troop list sets it (from
// assets/troops.json): which template to instantiate, its price in internal gold units (shown × 3),
// its picture and kind, and its build time. `button` is filled when build buttons are made.

#include <string>

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "model/UnitTypes.h"

namespace engine {
class UiButton;
}

namespace game {

struct Troop {
    // Resource path of the unit's template ("Units/" + kind name).
    std::string deployableTroops;
    int troopCosts = 0;
    engine::SpriteRef buttonImage;
    UnitTypes UnitType = UnitTypes::Random;
    engine::Ref<engine::UiButton> button;
    float buildTime = 0.f;
};

}  // namespace game
