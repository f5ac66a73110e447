/*
 * Checks each frame whether the owner's opponent is near enough, and if so damages units and base
 * pieces around this object and kills the owner. The owner's side flags choose both the list of
 * victims and the base pieces.
 */
#include "units/ExplodeNearEnemy.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "units/BasePiece.h"
#include "units/Character.h"

namespace game {

void ExplodeNearEnemy::OnUpdate() {
    Character* owner = _character.Get();
    if (!owner) {
        return;
    }
    Character* opponent = owner->currentTarget.Get();
    if (!opponent || glm::distance(opponent->GetTransform().Position(),
                                   GetTransform().Position()) >= kTriggerDistance) {
        return;
    }
    Explode(*owner);
}

void ExplodeNearEnemy::Explode(Character& owner) {
    const glm::vec3 pos = GetTransform().Position();
    if (!_explosion.empty()) {
        GetWorld().Instantiate(_explosion, pos);
    }
    // The army flag is tested before the enemy flag. The list is copied, so changes to the shared
    // one during the loop do not disturb it.
    const GameModel::ObjectList victims = owner._isArmy    ? GameModel::ArmyTargets
                                          : owner._isEnemy ? GameModel::PlayerTroops
                                                           : GameModel::PlayerTargets;
    for (const auto& entry : victims) {
        engine::Object* unit = entry.Get();
        if (!unit || glm::distance(unit->GetTransform().Position(), pos) >= kTriggerDistance) {
            continue;
        }
        if (Character* c = unit->GetComponent<Character>()) {
            c->lives -= kDamage;
        }
    }
    BasePiece::Blast(pos, kTriggerDistance, kDamage, owner._isEnemy || owner._isArmy,
                     !owner._isEnemy);
    // Comes last, since the owner's flags are still read for the blast above.
    owner.Death();
}

}  // namespace game
