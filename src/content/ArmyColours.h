#pragma once
// The army colours, one per colour index: the swatches of the colour screen, the player's army
// (the stored index) and the opponent's (GameModel::EnemyUnitColor, chosen at each battle start
// so it never equals the player's). Index 0 is the first launch's blue, 1 the red that the
// opponent of level 1 wears.

#include <vector>

#include "engine/render/RenderColor.h"

namespace engine {
class World;
}
namespace game {
class MaterialsSettings;
}

namespace content {

const std::vector<engine::Color>& ArmyColours();
// The colour of index `c`, or index 0's for an index outside the table.
engine::Color ArmyColour(int c);
// The scene's colour table (MaterialsSettings) on an object of its own.
game::MaterialsSettings& AddMaterialsSettings(engine::World& world);

}  // namespace content
