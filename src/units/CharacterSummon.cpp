/*
 * Runs a summoner's rounds as an endless coroutine and creates the units it raises.
 * SkeletonRoutine checks whether the summoner is free, wraps each round in the "Spawning"
 * animation flag and the spawn effect, and calls SpawnSkeleton once per unit. SpawnSkeleton places
 * the unit, enters it in its side's lists and passes on a running attack order.
 */
#include "units/CharacterSummon.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "units/Character.h"
#include "units/CharacterHelpers.h"
#include "units/HUDFPS.h"
#include "units/UnitColors.h"

namespace game {

engine::Routine CharacterSummon::SkeletonRoutine() {
    Character& me = Self();
    helpers::EffectStop(spawnEffect);
    for (;;) {
        const engine::Ref<engine::Animator> first =
            me.animators.empty() ? engine::Ref<engine::Animator>() : me.animators.front();
        Character* target = me.currentTarget.Get();
        // Having no opponent counts as being far from one. The target pointer is used only before
        // the first wait, as the unit may be gone after it.
        bool farFromOpponent =
            !target || glm::distance(target->GetTransform().Position(),
                                     me.GetTransform().Position()) >= me.minAttackDistance;
        // A low frame rate also skips the round, which holds back new units; the routine then
        // tries again after the full waiting time.
        if (HUDFPS::fps > 14.f && !helpers::AnimatorGetBool(first, "Attacking") &&
            farFromOpponent) {
            me.StopAgent();
            helpers::AnimatorSetBool(first, "Spawning", true);
            co_await engine::Seconds(0.5);
            helpers::EffectPlay(spawnEffect);
            for (int i = 0; i < skeletonAmount; ++i) {
                SpawnSkeleton();
                // Three units come about 1.33 s apart, so the round takes 4 s whatever the amount.
                // With an amount of zero the loop body, and with it the division, is not reached.
                co_await engine::Seconds(4.0 / skeletonAmount);
            }
            helpers::EffectStop(spawnEffect);
            co_await engine::Seconds(0.5);
            helpers::AnimatorSetBool(first, "Spawning", false);
        }
        co_await engine::Seconds(newSkeletonsWaitTime);
    }
}

void CharacterSummon::SpawnSkeleton() {
    if (skeleton.empty()) {
        return;
    }
    Character& me = Self();
    glm::vec3 at = me.GetTransform().Position();
    // The spawn point is optional; without it the unit appears at the summoner's own position.
    if (engine::Object* spawn = _skeletonSpawnPos.Get()) {
        at = spawn->GetTransform().Position();
    }
    engine::Object* summoned = GameFactory::CreateSceneObject(skeleton, at);
    if (!summoned) {
        return;
    }
    summoned->GetTransform().SetLocalScale(glm::vec3(1.7f));
    Character* unit = summoned->GetComponent<Character>();
    engine::Ref<engine::Object> troop(summoned);
    if (me._isEnemy) {
        GameModel::AddZombieTroop(troop);
        summoned->SetTag("Enemy");
        if (unit) {
            unit->SetIsEnemy();
        }
        SetEnemyColours(*summoned);
    } else {
        GameModel::AddPlayerTroop(troop, false, false);
    }
    // Skeletons raised while their side is attacking join in at once rather than stand idle
    // until the next order.
    TacticTypes tactic = me._isEnemy ? GameModel::OpponentTactic : GameModel::PlayerTactic;
    if (unit && tactic == TacticTypes::Attack) {
        unit->_joinFightOnStart = true;
    }
}

}  // namespace game
