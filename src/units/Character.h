#pragma once
// Character: the one component every fighting unit carries. This class is the face other code
// talks to; each job lives in its own part (a base class in its own file pair, owning its fields):
//
//   CharacterHealth     lives, health bars, grenade damage, healing, death and what it leaves
//   CharacterDecision   the side's commands, the choice of an opponent, the running state's tick
//   CharacterMovement   nav-mesh agent, running and idle states, dust, footsteps, height off the
//                       pavement band, facing, the start-position watchdog
//   CharacterMelee      damage, range, the attacking state and its drain, attack clips and sounds
//   CharacterRanged     firearm, ammunition, reload, crouched shots, grenades, shot particles
//   CharacterRetreat    breaking off and running back
//   CharacterSummon     a wizard's skeletons
//   CharacterSiege      attacking the other side's base pieces when no opponent unit is in reach
//   Character (here)    kind and side, the figure's look and animators, the two state callbacks,
//                       start, frame update, events of the side, the player's victory
//
// A new job gets a part of its own; a new field goes into the part whose job it serves.
//
// Every frame OnUpdate runs `_action` (behaviour: idle, running, attacking, grenade throw,
// reloading, retreat), then `_animationAction` (which attack / run / idle animation is showing),
// then the death check (see docs/units.md).
//
// Contract:
// - Creators set the side before the unit starts: SetIsEnemy() (opponent), `_isArmy` (third side);
//   neither means the player's side. Creators register the unit with GameModel; the unit removes
//   itself from the registries when it dies.
// - The unit subscribes to its side's GameModel events when it starts and unsubscribes when it is
//   disabled. It finds opponents only through its side's target list, on a 0.444 s decision tick.
// - Damage is a drain: while attacking, the opponent's `lives` falls every frame. A unit dies in
//   its own frame update once `lives` is below 1 (Death()).
// - Template values are the public fields (the unit's data); a field named with a leading
//   underscore is still set by the template or a sibling component, and tests read it.
// - Optional parts of the figure (archer, dust, ragdoll, health bar, pickers) may be absent; they
//   are skipped.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"
#include "units/CharacterDecision.h"
#include "units/CharacterHealth.h"
#include "units/CharacterMelee.h"
#include "units/CharacterMovement.h"
#include "units/CharacterRanged.h"
#include "units/CharacterRetreat.h"
#include "units/CharacterSiege.h"
#include "units/CharacterSummon.h"

namespace engine {
class Object;
class Animator;
class ClipPlayer;
class StickFigureRenderer;
}  // namespace engine

namespace game {

enum class UnitTypes : int;

class Character : public engine::Component,
                  public CharacterHealth,
                  public CharacterDecision,
                  public CharacterMovement,
                  public CharacterMelee,
                  public CharacterRanged,
                  public CharacterRetreat,
                  public CharacterSummon,
                  public CharacterSiege {
public:
    using StateAction = void (Character::*)();

    // ---- kind, side and look ----
    UnitTypes UnitType{};
    bool selected = false;
    engine::Ref<engine::Object> selectedObject;
    bool _isEnemy = false;
    bool _isArmy = false;
    std::vector<engine::Ref<engine::Animator>> animators;  // found when the unit starts
    engine::Ref<engine::ClipPlayer> _animation;
    std::vector<engine::Ref<engine::StickFigureRenderer>> _renderers;
    glm::vec4 _enemyMaterial{0.55f, 0.12f, 0.1f, 1.f};  // body colour of an enemy unit
    glm::vec4 _armyMaterial{0.2f, 0.2f, 0.22f, 1.f};    // body colour of the third side's units
    bool _useEnemyMaterials = true;

    // ---- the two state callbacks, run in this order every frame ----
    StateAction _action = nullptr;
    StateAction _animationAction = nullptr;

    // The castle battle's kill counter: called once per enemy death when set (its controller owns
    // the count and sets this while it runs).
    inline static thread_local std::function<void()>& EnemyKilled =
        engine::PerWorld<Character, std::function<void()>>();

    static void DescribeMethods(engine::MethodTable<Character> m);

    void SetIsEnemy() { _isEnemy = true; }
    void SetIsArmy() { _isArmy = true; }
    bool IsZombie() const { return _isEnemy; }
    bool IsArmy() const { return _isArmy; }

    // Every animator plays the state, or else the clip player plays the clip.
    void PlayAnimation(const std::string& name);
    void SetIsAttacking(bool attacking);
    void OnPlayerWin();

    // ---- component life cycle ----
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ShowEnemyColours();

    bool _subscribed = false;
    bool _subscribedAsEnemy = false;
};

}  // namespace game
