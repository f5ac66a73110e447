/*
 * Brings a unit into play, runs its two state callbacks each frame and ties it to its side's
 * events. OnStart gathers the figure's parts, subscribes and leaves the unit idle; a side command,
 * or the early start for joining units, then sets it running. From there the parts drive it by
 * replacing `_action` and `_animationAction`, which OnUpdate calls in that order. OnDisable takes
 * back the subscriptions, and a player's victory stills the unit and removes its weapon.
 */
#include "units/Character.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/CharacterFigure.h"
#include "units/CharacterHelpers.h"
#include "units/archer.h"

namespace game {

namespace {

// The side's events name the unit as a Character, whichever part declares the method.
GameEvent Bound(Character& unit, Character::StateAction method) {
    // Subscribe and Unsubscribe both build their events here from the same unit and method, so the
    // event to remove matches the one that was added.
    return GameEvent::Bind<Character, Character>(unit, method);
}

}  // namespace

// Invoke takes these names as strings, in OnStart and in the attack animation starters, so a
// renamed entry must be changed there too.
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

// The steps keep their order: several of them draw random numbers.
void Character::OnStart() {
    engine::Object& self = GetObject();
    engine::Transform& t = self.GetTransform();

    // One running clip is drawn per unit and kept for its whole run state; an empty list leaves
    // RUNNING as the template set it.
    if (!_walkingAnimNames.empty()) {
        RUNNING = _walkingAnimNames[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(_walkingAnimNames.size())))];
    }
    if (engine::ClipPlayer* clips = _animation.Get()) {
        _animatorStartY = clips->GetTransform().LocalPosition().y;
    }
    ApplyPavementHeight();
    SetShootParticles(false);
    _animationAction = nullptr;

    // The draw stands first in the condition, so it is made even for a unit that always stops, and
    // the random sequence does not depend on that flag.
    if (engine::Random::Value() > 0.5f || _alwaysStopsWhenShoots) {
        _stopsWhenShoots = true;
    }
    Subscribe();
    _action = &Character::ActionNoAction;

    if (_isEnemy && _useEnemyMaterials) {
        ShowEnemyColours();
    } else if (_isArmy) {
        // The third side fights everyone, so it wears neither side's colour.
        for (const auto& r : _renderers) {
            if (engine::StickFigureRenderer* figure = r.Get()) {
                figure->SetBodyColor(_armyMaterial);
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
    // Must be filled before SetIsAttacking and PlayAnimation below: they work on this list, and an
    // empty one sends PlayAnimation to the clip player.
    animators = helpers::FindAnimators(self);

    FindHealthBar();
    _turnsHealth = !CharacterFigure::PosesOnDemand;
    if (engine::Transform* marker = t.Find("selected object")) {
        selectedObject = &marker->GetObject();
        marker->GetObject().SetActive(false);
    }

    startLives = lives;
    // The cast drops the fraction: 25 lives give 7.5, stored as 7. ActionAttacking lets a unit
    // with fewer lives than this break off.
    _livesRunAway = static_cast<int>(lives * 0.3f);

    if (engine::Transform* dust = t.Find("dust")) {
        dustEffect = helpers::FindEffect(dust->GetObject());
    }
    if (wizard) {
        StartRoutine(SkeletonRoutine());
    }

    SetIsAttacking(false);
    PlayAnimation(IDLE);
    SetDust(false);

    // Two rounds of the start-position check: the position set at 0.3 s is checked at 2 s, then it
    // is set afresh at 2.1 s and checked at 6 s.
    if (_isEnemy || _isArmy) {
        Invoke("SetStartPos", 0.3f);
        Invoke("CheckStartPos", 2.f);
        Invoke("SetStartPos", 2.1f);
        Invoke("CheckStartPos", 6.f);
    }

    if (GameModel::AdditionalEnemyUnits || _joinFightOnStart) {
        findCurrentOpponent();
        StartRunToOpponent();
        // Starting the run can already end in death, and a dead unit must not get health bars.
        if (_dead) {
            return;
        }
    }

    if (!_isEnemy) {
        CreateHealthBars();
    }
}

void Character::OnUpdate() {
    if (_dead) {
        return;
    }
    if (_action) {
        (this->*_action)();
    }
    // Checked again because the action itself can kill the unit: the running state calls Death()
    // when the agent is off the nav mesh.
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
    // The side is remembered as it was when subscribing, so a later change of `_isEnemy` still
    // removes the events from the right lists. A third-side unit without `_isEnemy` listens to the
    // player's events.
    _subscribedAsEnemy = _isEnemy;
    if (_isEnemy) {
        GameModel::SubscribeOnOpponentAttackStart(Bound(*this, &Character::RecieveCommandAttack));
        GameModel::SubscribeOnOpponentIdleStart(Bound(*this, &Character::RecieveCommandIdle));
    } else {
        GameModel::SubscribeOnPlayerAttackStart(Bound(*this, &Character::RecieveCommandAttack));
        GameModel::SubscribeOnPlayerIdleStart(Bound(*this, &Character::RecieveCommandIdle));
        GameModel::SubscribeOnPlayerWin(Bound(*this, &Character::OnPlayerWin));
    }
}

void Character::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    if (_subscribedAsEnemy) {
        GameModel::UnsubscribeOnOpponentAttackStart(Bound(*this, &Character::RecieveCommandAttack));
        GameModel::UnsubscribeOnOpponentIdleStart(Bound(*this, &Character::RecieveCommandIdle));
    } else {
        GameModel::UnsubscribeOnPlayerAttackStart(Bound(*this, &Character::RecieveCommandAttack));
        GameModel::UnsubscribeOnPlayerIdleStart(Bound(*this, &Character::RecieveCommandIdle));
        GameModel::UnsubscribeOnPlayerWin(Bound(*this, &Character::OnPlayerWin));
    }
}

void Character::ShowEnemyColours() {
    for (const auto& r : _renderers) {
        if (engine::StickFigureRenderer* figure = r.Get()) {
            figure->SetBodyColor(_enemyMaterial);
        }
    }
}

void Character::PlayAnimation(const std::string& name) {
    if (!animators.empty()) {
        for (const auto& a : animators) {
            helpers::AnimatorPlay(a, name);
        }
    } else {
        helpers::ClipPlay(_animation, name);
    }
}

void Character::SetIsAttacking(bool attacking) {
    for (const auto& a : animators) {
        helpers::AnimatorSetBool(a, ATTACKING, attacking);
    }
}

void Character::OnPlayerWin() {
    // The winners stand still from now on, so their steps fall silent too.
    helpers::SoundStop(_walkAudioSource);
    SetShootParticles(false);
    StartIdleAnimationAction();
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
    // With the empty action in place, no later frame update can start a run or an attack.
    _action = &Character::ActionNoAction;
    if (archer* weapon = _archer.Get()) {
        weapon->ForceStopShooting();
        GetWorld().Destroy(*weapon);
    }
    DestroySelf();
}

}  // namespace game
