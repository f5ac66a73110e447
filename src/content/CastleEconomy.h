#pragma once
// The economy of a castle battle, added to the Game scene by its builder when a location is set:
//   - the CharacterManager gets the castle battle's build list (assets/castle.json) and the build
//     button template; it makes the buttons under "Character buttons" itself;
//   - "EnemySpawner", the opponent's producer, with the kinds the file lists for the location
//     (released at the enemy base's "Enemy spawn position");
//   - one GoldField in front of each base, between it and the middle of the field.
// The "Character buttons" row itself belongs to the battle panel: BuildCharacterButtonsRow
// (content/BuildButtons.h).

#include <string_view>

#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace game {
class CharacterManager;
class EnemySpawner;
class GoldField;
}  // namespace game

namespace content {

struct CastleEconomyRefs {
    engine::Ref<game::EnemySpawner> spawner;
    engine::Ref<game::GoldField> playerGold;
    engine::Ref<game::GoldField> enemyGold;
};

// `stem` is the location's key stem ("0_3").
CastleEconomyRefs BuildCastleEconomy(engine::World& world, game::CharacterManager& manager,
                                     std::string_view stem);

}  // namespace content
