#pragma once
// The castle battle's gold on the field:
//   "Game/Gold/Gold0"  one deposit (GoldResource): a heap of gold nuggets, the scaled body
//                      "Container"; mined by miners, it shrinks and vanishes when empty.
// AddGoldMinerParts gives a miner's unit its bucket (ResourceBucketVisuals, carried in front of
// the figure) and its GoldMinerWork; the unit builder calls it for every kind of the miner role.

namespace engine {
class Object;
}

namespace game {

class Character;

void RegisterGoldTemplates();
void AddGoldMinerParts(engine::Object& root, Character& character);

}  // namespace game
