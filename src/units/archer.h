#pragma once
// archer: the component that makes a unit ranged (a unit is ranged exactly when its
// Character::_archer is set). It launches the visible projectiles (any template with an Arrow),
// throws grenades, flashes the muzzle and aims. It does not deal the unit's main damage: that
// drains continuously while the unit attacks.
//
// Contract:
// - Two modes, chosen when it starts: animator mode (an Animator on the same object; the shot is
//   timed by the attack state's normalized time) or clip mode (driven by the unit's
//   IsAttacking / ArcherCanShoot and its clip player). Animation events may also shoot
//   (ShootVisualArrow, through ShootArrowAnimationEvent).
// - A launched projectile gets its launch force once, in the late update after it was created:
//   local (0, dy * 45 + s * 12, s * 55), s the distance to the aim point, dy its height above us.
// - Rate of fire: the shoot routine launches only when the scene time is past `_lastArrowTime`,
//   and a launch moves that stamp to now + kArrowInterval. The stamp is a point in time and is not
//   advanced per frame, so the gate reopens kArrowInterval after each launch. The animation-event
//   path is not gated.
// - Disabled (during a retreat) it gets no frame update or launch step, but its operations still
//   work and routines already running go on.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
class Animator;
class ClipPlayer;
}  // namespace engine

namespace game {

class Character;

class archer : public engine::Component {
public:
    using StateAction = void (archer::*)();

    // Shortest time between two launches of the shoot routine, seconds.
    static constexpr float kArrowInterval = 0.45f;

    // ---- data, in declaration order (set on the template unless noted) ----
    std::string arrow;                           // projectile template path; empty: no projectile
    engine::Ref<engine::Object> arrowSpawner;    // where projectiles appear, and their rotation
    engine::Ref<engine::Object> animationArrow;  // projectile shown in the hand (animator mode)
    bool shooting = false;                       // a shoot or throw routine is running
    bool addArrowForce = false;                  // newArrow still waits for its launch force
    engine::Ref<engine::Object> newArrow;        // the last launched projectile
    float shootingForce = 0.f;                   // distance used for the last launch force
    engine::Ref<engine::Animator> animator;      // found on our own object at start
    engine::Ref<engine::ClipPlayer> _animation;  // the figure's clip player
    StateAction _actionMain = nullptr;
    StateAction _actionLegacy = nullptr;
    engine::Ref<Character> _character;
    engine::Ref<engine::Object> _muzzleFlash;
    engine::Ref<engine::Object> _muzzleFlashB;  // optional; alternates with the first
    bool _secondMuzzleFlash = false;
    bool _activateShootOverride = true;
    engine::Ref<engine::Object> _grenadePos;
    float _lastArrowTime = 0.f;        // scene time after which the shoot routine may launch
    float _lastMuzzleFlashTime = 0.f;  // scene time before which flash changes are ignored
    float _minMuzzleInterval = 0.25f;
    bool ArcherCanShoot = false;
    bool _grenadeThrown = false;
    glm::vec3 _oldEnemyPos{0.f};

    static void DescribeMethods(engine::MethodTable<archer> m);

    // ---- operations used by Character and the animation-event relay ----
    void SetShootParticles(bool isEnabled);
    void ForceShootParticles() { SetShootParticles(true); }
    void StartActionThrowGrenade();
    void ForceStopShooting();
    void ShootVisualArrow();

    // ---- modes and clip-mode states ----
    void ActionAnimatorMode();
    void ActionLegacyMode();
    void StartActionNotShooting();
    void ActionNotShooting();
    void StartActionShooting();
    void ActionShooting();
    void ActionThrowGrenade();

    // ---- routines ----
    engine::Routine ShootRoutine();
    engine::Routine ThrowRoutine();

    // The local launch force for an aim point `s` away and `dy` above the component.
    static glm::vec3 LaunchForce(float s, float dy) {
        return {0.f, dy * 45.f + s * 12.f, s * 55.f};
    }

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    // Turns the component towards the unit's opponent, about the vertical axis only.
    void FaceOpponent();
    // Instantiates `arrow` at the spawner and marks it for its launch force; null if none.
    engine::Object* LaunchArrow();
    static void SetFlash(engine::Object& flash, bool on);
};

}  // namespace game
