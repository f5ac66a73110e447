#pragma once
// Arrow: any launched projectile — arrow, bullet, shell, beam. It lives 1.5 s. At its first trigger
// contact with a unit tagged "Enemy" (never its own launcher) it stops, leaves its trail behind,
// deals its optional splash damage, creates its hit effect (where given, `_hitFxUnit` instead on a
// unit that bleeds, `_hitFxArmour` on one that does not and on a base) and then vanishes or sticks
// in the unit;
// on the field's floor ("Battle ground") it does the same and vanishes. Anything else is ignored,
// and so is every contact after the first hit.
//
// Splash: every unit of the launcher's target list (ZombieTargets when IsZombie, else
// PlayerTargets) strictly closer than `_splashDamageRadius` loses `_splashDamageAmount` lives;
// health bars are not refreshed by it. The launcher (archer) sets `arrowOwner` and `IsZombie` at
// launch and gives the projectile's rigid body its launch force.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class Arrow : public engine::Component {
public:
    static constexpr float kLifetime = 1.5f;

    engine::Ref<engine::Object> arrowOwner;  // the launcher's object; never hit
    bool _destroyOnEnemyCollision = false;   // vanish on a unit instead of sticking in it
    std::string _hitFx;                      // effect template created at the first hit
    std::string _hitFxUnit;    // instead of `_hitFx` when that hit is a unit that bleeds
    std::string _hitFxArmour;  // instead on a unit that does not bleed, or a base piece
    bool _createdFX = false;
    engine::Ref<engine::Object> _detachableParticles;  // trail left behind at the hit
    bool _splashDamage = false;
    float _splashDamageRadius = 20.f;
    float _splashDamageAmount = 20.f;
    bool IsZombie = false;  // launched by an enemy unit

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // True once the projectile has hit something; it ignores contacts from then on.
    bool HasHit() const { return _createdFX || _hit; }

private:
    bool IsLauncher(const engine::Object& other) const;
    void DetachTrail();
    void CreateHitFx(engine::Object* hit = nullptr);
    void SplashDamage();

    bool _hit = false;
};

}  // namespace game
