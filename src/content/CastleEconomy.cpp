/*
 * Equips one castle battle for production and gold: the manager receives its troops and button
 * template, then an enemy producer and two gold fields are created in the world. The returned
 * references let the caller reach the new components.
 */
#include "content/CastleEconomy.h"

#include <string>

#include "content/BuildButtons.h"
#include "content/CastleData.h"
#include "content/CastleField.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "production/CharacterManager.h"
#include "production/EnemySpawner.h"
#include "production/GoldField.h"

namespace content {

namespace {

// Deposits lie within this of each field's centre: in front of the base, clear of its walls.
constexpr float kGoldFieldRadius = 12.f;

}  // namespace

CastleEconomyRefs BuildCastleEconomy(engine::World& world, game::CharacterManager& manager,
                                     std::string_view stem) {
    const CastleDataSet& data = GetCastleData();
    manager.troops = MakeCastleTroops(data);
    manager.button = std::string(game::kCharacterBuildButtonTemplate);

    CastleEconomyRefs refs;
    auto& spawner = world.CreateObject("EnemySpawner").AddComponent<game::EnemySpawner>();
    // A stem the data does not list gives the spawner an empty list, not an error.
    spawner._unitTypes = OpponentUnitTypes(data, stem);
    refs.spawner = &spawner;

    auto field = [&world](const char* name, const glm::vec3& at) {
        engine::Object& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& gold = o.AddComponent<game::GoldField>();
        gold.radius = kGoldFieldRadius;
        return &gold;
    };
    refs.playerGold = field("Player gold field", castlefield::kPlayerGold);
    refs.enemyGold = field("Enemy gold field", castlefield::kEnemyGold);
    // Both fields come from the same lambda, so the enemy's is marked here while the player's
    // keeps the component's default.
    refs.enemyGold->_isPlayerGold = false;
    return refs;
}

}  // namespace content
