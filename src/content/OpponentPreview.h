#pragma once
// The formation screen's preview of the opponent's lines (battle/OpponentPreview): a still figure
// in the opponent's colour on every enemy spawn point of the level's army, wearing the kinds of
// the level's unit group in turn. Which kind stands on which point is drawn when the battle
// starts, so the preview shows where and how many, and what kinds the level sends.

namespace engine {
class World;
}

namespace content {

void BuildOpponentPreview(engine::World& world);

}  // namespace content
