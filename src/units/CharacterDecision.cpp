#include "units/CharacterDecision.h"

#include <glm/geometric.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"
#include "units/Character.h"
#include "units/CharacterHelpers.h"

namespace game {

namespace {

// The far side of a long chase runs along the pavement band's upper half, not the low edge.
constexpr float kLongChase = 70.f;
constexpr float kLowLaneZ = 8.f;
constexpr float kChaseLaneZ = 20.f;
constexpr size_t kMinTroopsToReload = 3;
// An opponent this close is kept, however close another one comes.
constexpr float kKeepTargetDistance = 2.f;

}  // namespace

void CharacterDecision::RecieveCommandAttack() {
    Self().StartRunToOpponent();
}

void CharacterDecision::RecieveCommandIdle() {
    Character& me = Self();
    me.SetIsAttacking(false);
    me.PlayAnimation(me.IDLE);
    me.StopAgent();
}

void CharacterDecision::findCurrentOpponent() {
    Character& me = Self();
    const bool army = me._isArmy;
    const bool enemy = !army && me._isEnemy;
    const GameModel::ObjectList& list = army    ? GameModel::ArmyTargets
                                        : enemy ? GameModel::ZombieTargets
                                                : GameModel::PlayerTargets;
    TargetIndex& index = army    ? GameModel::ArmyTargetsIndex
                         : enemy ? GameModel::ZombieTargetsIndex
                                 : GameModel::PlayerTargetsIndex;
    const glm::vec3 at = me.GetTransform().Position();
    // A living opponent this close is kept: the walk below would change nothing.
    if (Character* current = currentTarget.Get()) {
        if (glm::distance(current->GetTransform().Position(), at) <= kKeepTargetDistance) {
            return;
        }
    }
    // The index answers what the walk settles on when every entry is a unit; an entry without a
    // Character reads as no choice to the walk, so that rare case takes the walk itself.
    engine::Object* chosen = index.Choose(list, at, kKeepTargetDistance);
    if (!chosen) {
        return;  // no live entry: the choice stays as it was
    }
    if (Character* c = chosen->GetComponent<Character>()) {
        currentTarget = c;
        return;
    }
    WalkTargetList(list, at);
}

// The choice walked through the list in order: each entry strictly nearer than all before it
// becomes the choice until the choice is within kKeepTargetDistance.
void CharacterDecision::WalkTargetList(const std::vector<engine::Ref<engine::Object>>& list,
                                       const glm::vec3& at) {
    float best = engine::kInfinity;
    // Distance of the current choice, refreshed only when it changes.
    float keptDistance = engine::kInfinity;
    if (Character* current = currentTarget.Get()) {
        keptDistance = glm::distance(current->GetTransform().Position(), at);
    }
    for (const auto& entry : list) {
        engine::Object* obj = entry.Get();
        if (!obj) {
            continue;
        }
        float d = glm::distance(obj->GetTransform().Position(), at);
        if (d < best) {
            best = d;
            if (!currentTarget.Get() || keptDistance > kKeepTargetDistance) {
                currentTarget = obj->GetComponent<Character>();
                keptDistance = currentTarget ? d : engine::kInfinity;
            }
        }
    }
}

void CharacterDecision::ActionRunningToOpponent() {
    Character& me = Self();
    engine::World& world = me.GetWorld();
    const float dt = world.DeltaTime();
    me.ApplyPavementHeight();
    // A hidden bar is not drawn, so it is turned only while it shows (and only where anything is
    // drawn: reading the bar is a cache miss per unit and frame).
    if (engine::Object* bar = me._turnsHealth ? me.health.Get() : nullptr;
        bar && bar->ActiveInHierarchy()) {
        if (engine::Camera* cam = engine::Camera::Main(world)) {
            glm::vec3 p = me.GetTransform().Position();
            glm::vec3 away = 2.f * p - cam->GetTransform().Position();
            bar->GetTransform().LookAt(away);
        }
    }

    me._attackCooldownTimer += dt;
    _aiTimer += dt;
    if (_aiTimer <= _aiRefresh) {
        return;
    }

    auto reloadDue = [&me] {
        return me.AmmoCurrent <= 0 && me.IsRanged() && me._needsReload &&
               GameModel::PlayerTroops.size() >= kMinTroopsToReload;
    };
    if (reloadDue()) {
        me.StartReloading();
        return;
    }
    if (!helpers::AgentOnNavMesh(me.agent)) {
        me.Death();
        return;
    }
    findCurrentOpponent();
    _aiTimer = 0.f;

    Character* target = currentTarget.Get();
    float d = target
                  ? glm::distance(target->GetTransform().Position(), me.GetTransform().Position())
                  : engine::kInfinity;
    if (me.TickTowardsPiece(target, d)) {
        return;
    }
    if (me.IsRanged() && target) {
        if (d < me.minAttackDistance && me._attackCooldownTimer > me._attackCooldownMax) {
            if (reloadDue()) {
                me.StartReloading();
            } else {
                me.StartAttacking();
            }
            me._attackCooldownTimer = 0.f;
            return;
        }
    } else {
        if (!target) {
            RecieveCommandIdle();
            return;
        }
        if (d < me.minAttackDistance) {
            me.StartAttacking();
            return;
        }
    }

    if (me._animationAction != &Character::RunningAnimationAction) {
        me.StartRunningAnimationAction();
    }
    glm::vec3 destination = target->GetTransform().Position();
    if (d > kLongChase && me.GetTransform().Position().z < kLowLaneZ) {
        destination.z = kChaseLaneZ;
    }
    me.agent->SetDestination(destination);
}

}  // namespace game
