// Character: start, side marking, health bookkeeping, death, the player's victory, the start
// position watchdog and the wizard's skeletons. The decision loop, attacks and the retreat are in
// CharacterDecision.cpp, CharacterAttack.cpp and CharacterRetreat.cpp.

#include "units/Character.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "audio/GameSounds.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiControls.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/CharacterParts.h"
#include "units/DestroyAfterTime.h"
#include "units/HUDFPS.h"
#include "units/HealthBarsVisuals.h"
#include "units/RagdollController.h"
#include "units/SetRandomMaterial.h"
#include "units/SetRandomSkinnedMesh.h"
#include "units/archer.h"

namespace game {

std::function<void()> Character::EnemyKilled;

void Character::DescribeMethods(engine::MethodTable<Character> m) {
    m.Add("SetStartPos", &Character::SetStartPos);
    m.Add("CheckStartPos", &Character::CheckStartPos);
    m.Add("PlayParticlesDelayed", &Character::PlayParticlesDelayed);
    m.Add("OnSwordAttackSound", &Character::OnSwordAttackSound);
    m.Add("OnGoldMinerAttack", &Character::OnGoldMinerAttack);
    m.Add("RecieveCommandAttack", &Character::RecieveCommandAttack);
    m.Add("RecieveCommandIdle", &Character::RecieveCommandIdle);
    m.Add("PlayAttackSound", &Character::PlayAttackSound);
}

bool Character::IsRanged() const {
    return _archer.Get() != nullptr;
}

void Character::OnStart() {
    engine::Object& self = GetObject();
    engine::Transform& t = self.GetTransform();

    if (!_walkingAnimNames.empty()) {
        RUNNING = _walkingAnimNames[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(_walkingAnimNames.size())))];
    }
    if (engine::ClipPlayer* clips = _animation.Get()) {
        _animatorStartY = clips->GetTransform().LocalPosition().y;
    }
    ApplyHeightRule();
    SetShootParticles(false);
    _animationAction = nullptr;

    if (engine::Random::Value() > 0.5f || _alwaysStopsWhenShoots) {
        _stopsWhenShoots = true;
    }
    Subscribe();
    _action = &Character::ActionNoAction;

    if (_isEnemy && _useEnemyMaterials) {
        for (const auto& r : _renderers) {
            if (engine::StickFigureRenderer* figure = r.Get()) {
                figure->SetBodyColor(_enemyMaterial);
            }
        }
    }

    selected = false;
    if (!agent) {
        agent = self.GetComponent<engine::NavMeshAgent>();
    }
    if (engine::NavMeshAgent* a = agent.Get()) {
        _startSpeed = a->Speed();
    }
    animators = parts::FindAnimators(self);

    if (engine::Transform* h = t.Find("Health")) {
        health = &h->GetObject();
        if (engine::Transform* bar = h->Find("Healthbar")) {
            healthbar = &bar->GetObject();
            if (auto* slider = bar->GetObject().GetComponent<engine::UiSlider>()) {
                slider->SetMaxValue(lives);
            }
        }
        h->GetObject().SetActive(false);
    }
    if (engine::Transform* marker = t.Find("selected object")) {
        selectedObject = &marker->GetObject();
        marker->GetObject().SetActive(false);
    }

    startLives = lives;
    _livesRunAway = static_cast<int>(lives * 0.3f);

    if (engine::Transform* dust = t.Find("dust")) {
        dustEffect = parts::FindEffect(dust->GetObject());
    }
    if (wizard) {
        StartRoutine(SkeletonRoutine());
    }

    SetIsAttacking(false);
    PlayAnimation(IDLE);
    SetDust(false);

    if (_isEnemy || _isArmy) {
        Invoke("SetStartPos", 0.3f);
        Invoke("CheckStartPos", 2.f);
        Invoke("SetStartPos", 2.1f);
        Invoke("CheckStartPos", 6.f);
    }

    if (GameModel::AdditionalEnemyUnits || _joinFightOnStart) {
        findCurrentOpponent();
        StartRunToOpponent();
        if (_dead) {
            return;
        }
    }

    if (!_isEnemy) {
        if (engine::Object* bars =
                GameFactory::CreateSceneObject("Game/HealthBars", t.Position())) {
            bars->GetTransform().SetLocalScale(glm::vec3(1.f));
            bars->GetTransform().SetParent(&t, true);
            _healthBarsVisuals = bars->GetComponent<HealthBarsVisuals>();
            if (HealthBarsVisuals* v = _healthBarsVisuals.Get()) {
                v->SetHealth(lives);
            }
            // Hidden until the unit first runs, unless it is running already.
            bars->SetActive(_action == &Character::ActionRunningToOpponent);
        }
    }
}

void Character::OnUpdate() {
    if (_dead) {
        return;
    }
    if (_action) {
        (this->*_action)();
    }
    if (_dead) {
        return;
    }
    if (_animationAction) {
        (this->*_animationAction)();
    }
    if (!_dead && lives < 1.f) {
        Death();
    }
}

void Character::OnDisable() {
    Unsubscribe();
}

void Character::Subscribe() {
    _subscribed = true;
    _subscribedAsEnemy = _isEnemy;
    if (_isEnemy) {
        GameModel::SubscribeOnOpponentAttackStart(
            GameEvent::Bind(*this, &Character::RecieveCommandAttack));
        GameModel::SubscribeOnOpponentIdleStart(
            GameEvent::Bind(*this, &Character::RecieveCommandIdle));
    } else {
        GameModel::SubscribeOnPlayerAttackStart(
            GameEvent::Bind(*this, &Character::RecieveCommandAttack));
        GameModel::SubscribeOnPlayerIdleStart(
            GameEvent::Bind(*this, &Character::RecieveCommandIdle));
        GameModel::SubscribeOnPlayerWin(GameEvent::Bind(*this, &Character::OnPlayerWin));
    }
}

void Character::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    if (_subscribedAsEnemy) {
        GameModel::UnsubscribeOnOpponentAttackStart(
            GameEvent::Bind(*this, &Character::RecieveCommandAttack));
        GameModel::UnsubscribeOnOpponentIdleStart(
            GameEvent::Bind(*this, &Character::RecieveCommandIdle));
    } else {
        GameModel::UnsubscribeOnPlayerAttackStart(
            GameEvent::Bind(*this, &Character::RecieveCommandAttack));
        GameModel::UnsubscribeOnPlayerIdleStart(
            GameEvent::Bind(*this, &Character::RecieveCommandIdle));
        GameModel::UnsubscribeOnPlayerWin(GameEvent::Bind(*this, &Character::OnPlayerWin));
    }
}

// ---- health ----

void Character::UpdateHealthBar() {
    if (lives == startLives) {
        return;
    }
    if (HealthBarsVisuals* v = _healthBarsVisuals.Get()) {
        v->SetHealth(lives);
    }
}

void Character::RestoreHealth() {
    float lo = std::min(lives, startLives);
    float hi = std::max(lives, startLives);
    lives = std::min(lives + engine::Random::Range(lo, hi) + 10.f, startLives);
    UpdateHealthBar();
}

void Character::GrenadeDamage(float amount) {
    lives -= amount;
    if (HealthBarsVisuals* v = _healthBarsVisuals.Get()) {
        v->SetHealth(lives);
    }
    if (lives < 1.f) {
        _grenadeDeath = true;
    }
}

// ---- start-position watchdog ----

void Character::SetStartPos() {
    _startPosition = GetTransform().Position();
}

void Character::CheckStartPos() {
    if (_dead) {
        return;
    }
    if (glm::distance(_startPosition, GetTransform().Position()) < 0.2f) {
        engine::Log("CheckStartPos Death");
        Death();
    }
}

// ---- death ----

void Character::Death() {
    if (_dead) {
        return;
    }
    _dead = true;
    engine::Object& self = GetObject();
    engine::Transform& t = self.GetTransform();
    engine::World& world = GetWorld();
    const glm::vec3 position = t.Position();

    parts::SoundStop(_walkAudioSource);

    glm::vec3 bloodPoint = position + glm::vec3(0.f, 2.f, 0.f);
    if (!_bloodPoints.empty()) {
        const auto& pick = _bloodPoints[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(_bloodPoints.size())))];
        if (engine::Object* p = pick.Get()) {
            bloodPoint = p->GetTransform().Position();
        }
    }
    if (_useBlood) {
        if (_bloodTemplate.empty()) {
            GameFactory::CreateSceneObject("Game/BloodRedDarker", bloodPoint);
        } else {
            GameFactory::CreateSceneObject(_bloodTemplate, bloodPoint, t.Rotation());
        }
    }
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlaySplatSounds(position);
    }

    engine::Ref<engine::Object> troop(self);
    if (_isArmy) {
        GameModel::RegisterArmyTroopDeath(troop);
    } else if (_isEnemy) {
        if (EnemyKilled) {
            EnemyKilled();
        }
        GameModel::RegisterZombieTroopDeath(troop);
    } else {
        GameModel::RegisterPlayerTroopDeath(troop);
    }

    if (!_ragdollTemplate.empty()) {
        float y = position.y;
        if (engine::ClipPlayer* clips = _animation.Get()) {
            y = clips->GetTransform().Position().y;
        }
        engine::Object* ragdoll = GameFactory::CreateSceneObject(
            _ragdollTemplate, glm::vec3(position.x, y, position.z), t.Rotation());
        if (ragdoll) {
            if (_grenadeDeath) {
                if (auto* push = ragdoll->GetComponent<RagdollController>()) {
                    push->AddExplosiveForce();
                }
            }
            // The figure wears the unit's colours (UnitColors takes over the enemy flag once
            // player colours exist).
            if (!_renderers.empty() && _renderers.front()) {
                const engine::Color body = _renderers.front()->BodyColor();
                for (auto* r : ragdoll->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                    r->MaterialInstance().color = body;
                }
            }
            if (SetRandomSkinnedMesh* mine = _setRandomSkinnedMesh.Get()) {
                if (auto* theirs = ragdoll->GetComponentInChildren<SetRandomSkinnedMesh>(true)) {
                    theirs->SetSkinnedMesh(mine->Index);
                }
            }
            if (SetRandomMaterial* mine = _setRandomMaterials.Get()) {
                if (auto* theirs = ragdoll->GetComponentInChildren<SetRandomMaterial>(true)) {
                    theirs->SetMaterial(mine->Index);
                }
            }
        }
    }

    if (DEATH.empty()) {
        world.Destroy(self);
        return;
    }
    StopAgent();
    if (engine::NavMeshAgent* a = agent.Get()) {
        world.Destroy(*a);
    }
    if (engine::ClipPlayer* clips = _animation.Get()) {
        clips->Play(DEATH);
    }
    self.AddComponent<DestroyAfterTime>().TimerMax = 1.f;
    DestroySelf();
}

// ---- the player's victory ----

void Character::OnPlayerWin() {
    SetShootParticles(false);
    StartIdleAnimationAction();
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
    _action = &Character::ActionNoAction;
    if (archer* weapon = _archer.Get()) {
        weapon->ForceStopShooting();
        GetWorld().Destroy(*weapon);
    }
    DestroySelf();
}

// ---- wizards ----

engine::Routine Character::SkeletonRoutine() {
    parts::EffectStop(spawnEffect);
    for (;;) {
        const engine::Ref<engine::Animator> first =
            animators.empty() ? engine::Ref<engine::Animator>() : animators.front();
        Character* target = currentTarget.Get();
        bool farFromOpponent =
            !target || glm::distance(target->GetTransform().Position(),
                                     GetTransform().Position()) >= minAttackDistance;
        if (HUDFPS::fps > 14.f && !parts::AnimatorGetBool(first, "Attacking") && farFromOpponent) {
            StopAgent();
            parts::AnimatorSetBool(first, "Spawning", true);
            co_await engine::Seconds(0.5);
            parts::EffectPlay(spawnEffect);
            for (int i = 0; i < skeletonAmount; ++i) {
                SpawnSkeleton();
                co_await engine::Seconds(4.0 / skeletonAmount);
            }
            parts::EffectStop(spawnEffect);
            co_await engine::Seconds(0.5);
            parts::AnimatorSetBool(first, "Spawning", false);
        }
        co_await engine::Seconds(newSkeletonsWaitTime);
    }
}

void Character::SpawnSkeleton() {
    if (skeleton.empty()) {
        return;
    }
    glm::vec3 at = GetTransform().Position();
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
    if (_isEnemy) {
        GameModel::AddZombieTroop(troop);
        summoned->SetTag("Enemy");
        if (unit) {
            unit->SetIsEnemy();
        }
    } else {
        GameModel::AddPlayerTroop(troop, false, false);
    }
    // Skeletons raised while their side is attacking join in at once rather than stand idle
    // until the next order.
    TacticTypes tactic = _isEnemy ? GameModel::OpponentTactic : GameModel::PlayerTactic;
    if (unit && tactic == TacticTypes::Attack) {
        unit->_joinFightOnStart = true;
    }
}

// ---- helpers ----

void Character::StopAgent() {
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->SetStopped(true);
    }
}

void Character::LookAtFlat(const glm::vec3& target) {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    glm::vec3 flat(target.x, p.y, target.z);
    if (glm::distance(flat, p) > 1e-4f) {
        t.LookAt(flat);
    }
}

void Character::ApplyHeightRule() {
    engine::ClipPlayer* clips = _animation.Get();
    if (!clips) {
        return;
    }
    float z = GetTransform().Position().z;
    bool onPavement = z > _pavementMin && z < _pavementMax;
    engine::Transform& figure = clips->GetTransform();
    glm::vec3 local = figure.LocalPosition();
    local.y = onPavement ? _animatorStartY : _animatorStartY + 0.25f;
    if (local != figure.LocalPosition()) {
        figure.SetLocalPosition(local);
    }
}

void Character::SetDust(bool on) {
    if (engine::Object* dust = parts::EffectObject(dustEffect)) {
        dust->SetActive(on);
    }
}

}  // namespace game
