// Character: the side's commands, the choice of an opponent on the decision tick, and running at
// it.

#include <glm/geometric.hpp>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"
#include "units/Character.h"
#include "units/CharacterParts.h"
#include "units/HealthBarsVisuals.h"

namespace game {

namespace {

// The far side of a long chase runs along the pavement band's upper half, not the low edge.
constexpr float kLongChase = 70.f;
constexpr float kLowLaneZ = 8.f;
constexpr float kChaseLaneZ = 20.f;
constexpr size_t kMinTroopsToReload = 3;
// An opponent this close is kept, however close another one comes.
constexpr float kKeepTargetDistance = 2.f;

bool AgentOnMesh(const engine::Ref<engine::NavMeshAgent>& agent) {
    engine::NavMeshAgent* a = agent.Get();
    return a && a->IsOnNavMesh();
}

}  // namespace

void Character::RecieveCommandAttack() {
    StartRunToOpponent();
}

void Character::RecieveCommandIdle() {
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
}

void Character::StartRunToOpponent() {
    if (_dead) {
        return;
    }
    if (HealthBarsVisuals* bars = _healthBarsVisuals.Get()) {
        bars->GetObject().SetActive(true);
    }
    _throwingGrenade = false;
    if (!AgentOnMesh(agent)) {
        Death();
        return;
    }
    parts::SoundPlayFromRandomTime(_walkAudioSource);
    agent->SetStopped(false);
    _action = &Character::ActionRunningToOpponent;
    if (_animationAction != &Character::RunningAnimationAction) {
        StartRunningAnimationAction();
    }
    SetDust(true);
    PlayAnimation(RUNNING);
    SetIsAttacking(false);
}

void Character::findCurrentOpponent() {
    const GameModel::ObjectList& list = _isArmy    ? GameModel::ArmyTargets
                                        : _isEnemy ? GameModel::ZombieTargets
                                                   : GameModel::PlayerTargets;
    const glm::vec3 me = GetTransform().Position();
    float best = engine::kInfinity;
    // Distance of the current choice, refreshed only when it changes.
    float keptDistance = engine::kInfinity;
    if (Character* current = currentTarget.Get()) {
        keptDistance = glm::distance(current->GetTransform().Position(), me);
    }
    for (const auto& entry : list) {
        engine::Object* obj = entry.Get();
        if (!obj) {
            continue;
        }
        float d = glm::distance(obj->GetTransform().Position(), me);
        if (d < best) {
            best = d;
            if (!currentTarget.Get() || keptDistance > kKeepTargetDistance) {
                currentTarget = obj->GetComponent<Character>();
                keptDistance = currentTarget ? d : engine::kInfinity;
            }
        }
    }
}

void Character::ActionRunningToOpponent() {
    engine::World& world = GetWorld();
    const float dt = world.DeltaTime();
    ApplyHeightRule();
    if (engine::Object* bar = health.Get()) {
        if (engine::Camera* cam = engine::Camera::Main(world)) {
            glm::vec3 p = GetTransform().Position();
            glm::vec3 away = 2.f * p - cam->GetTransform().Position();
            bar->GetTransform().LookAt(away);
        }
    }

    _attackCooldownTimer += dt;
    _aiTimer += dt;
    if (_aiTimer <= _aiRefresh) {
        return;
    }

    auto reloadDue = [this] {
        return AmmoCurrent <= 0 && IsRanged() && _needsReload &&
               GameModel::PlayerTroops.size() >= kMinTroopsToReload;
    };
    if (reloadDue()) {
        StartReloading();
        return;
    }
    if (!AgentOnMesh(agent)) {
        Death();
        return;
    }
    findCurrentOpponent();
    _aiTimer = 0.f;

    Character* target = currentTarget.Get();
    float d = target ? glm::distance(target->GetTransform().Position(), GetTransform().Position())
                     : engine::kInfinity;
    if (IsRanged() && target) {
        if (d < minAttackDistance && _attackCooldownTimer > _attackCooldownMax) {
            if (reloadDue()) {
                StartReloading();
            } else {
                StartAttacking();
            }
            _attackCooldownTimer = 0.f;
            return;
        }
    } else {
        if (!target) {
            RecieveCommandIdle();
            return;
        }
        if (d < minAttackDistance) {
            StartAttacking();
            return;
        }
    }

    if (_animationAction != &Character::RunningAnimationAction) {
        StartRunningAnimationAction();
    }
    glm::vec3 destination = target->GetTransform().Position();
    if (d > kLongChase && GetTransform().Position().z < kLowLaneZ) {
        destination.z = kChaseLaneZ;
    }
    agent->SetDestination(destination);
}

}  // namespace game
