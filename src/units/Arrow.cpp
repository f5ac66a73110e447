/*
 * Resolves what a launched projectile does on contact. OnTriggerEnter sorts the contact into unit,
 * opposing base piece or ground, marks the hit, and then runs the trail, splash and effect helpers
 * before the projectile is destroyed or attached to what it struck. The launcher must have set the
 * owner and side beforehand, since they decide which contacts count and who takes splash damage.
 */
#include "units/Arrow.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "model/GameModel.h"
#include "units/BasePiece.h"
#include "units/Character.h"
#include "units/DestroyAfterTime.h"

namespace game {

void Arrow::OnStart() {
    GetWorld().Destroy(GetObject(), kLifetime);
}

// The launcher's colliders may sit on any object of its figure: compare whole units.
bool Arrow::IsLauncher(const engine::Object& other) const {
    // With no owner left to compare, nothing counts as the launcher.
    const engine::Object* owner = arrowOwner.Get();
    if (!owner) {
        return false;
    }
    const engine::Transform* a = &other.GetTransform();
    const engine::Transform* b = &owner->GetTransform();
    // Climbs from both objects to their topmost parents; a shared root means the same unit. This
    // relies on separate units not being gathered under one common parent.
    while (a->Parent()) {
        a = a->Parent();
    }
    while (b->Parent()) {
        b = b->Parent();
    }
    return a == b;
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
    // A projectile without a hit effect never sets _createdFX; _hit keeps the first hit the only
    // one all the same, also for several contacts dispatched after the same physics step.
    if (HasHit()) {
        return;
    }
    engine::Object& hit = other.GetObject();
    // The launcher's own colliders fail this test and fall through to the checks below.
    if (hit.CompareTag("Enemy") && !IsLauncher(hit)) {
        _hit = true;
        if (auto* body = GetObject().GetComponent<engine::Rigidbody>()) {
            // The velocity is cleared and the body made kinematic so that physics no longer moves
            // the projectile while it sticks to the target.
            body->SetVelocity(glm::vec3(0.f));
            body->SetKinematic(true);
        }
        DetachTrail();
        SplashDamage();
        CreateHitFx(&hit);
        if (_destroyOnEnemyCollision) {
            GetWorld().Destroy(GetObject());
        } else {
            GetTransform().SetParent(&hit.GetTransform(), true);
        }
    } else if (auto* piece = hit.GetComponent<BasePiece>();
               piece && piece->Standing() && piece->IsPlayerPiece() == IsZombie) {
        // A piece of the other side's base stops the projectile; its damage is the launcher's
        // drain, and a blast's splash.
        _hit = true;
        DetachTrail();
        CreateHitFx(&hit);
        SplashDamage();
        if (_destroyOnEnemyCollision) {
            GetWorld().Destroy(GetObject());
        } else {
            if (auto* body = GetObject().GetComponent<engine::Rigidbody>()) {
                body->SetVelocity(glm::vec3(0.f));
                body->SetKinematic(true);
            }
            GetTransform().SetParent(&hit.GetTransform(), true);
        }
    } else if (hit.CompareTag("Battle ground")) {
        _hit = true;
        DetachTrail();
        // No object is passed, so the general effect is used rather than the unit or armour one.
        CreateHitFx();
        SplashDamage();
        GetWorld().Destroy(GetObject());
    }
}

void Arrow::DetachTrail() {
    engine::Object* trail = _detachableParticles.Get();
    if (!trail) {
        return;
    }
    // The trail must be released before the projectile is destroyed or attached to its target, or
    // it would not remain behind on its own.
    trail->GetTransform().SetParent(nullptr, true);
    trail->AddComponent<DestroyAfterTime>();
    for (engine::ParticleEffect* fx :
         trail->GetComponentsInChildren<engine::ParticleEffect>(true)) {
        // Emission stops, while the object itself is left to DestroyAfterTime, so particles
        // already in the air can fade.
        fx->SetEmission(false);
    }
}

void Arrow::CreateHitFx(engine::Object* hit) {
    if (_createdFX) {
        return;
    }
    const std::string* fx = &_hitFx;
    if (hit) {
        // The search goes up through the parents because the collider struck may sit on a child of
        // the figure. Finding no Character selects the armour effect.
        const Character* victim = hit->GetComponentInParent<Character>();
        if (victim && victim->_useBlood) {
            // An empty special effect falls back to the general one.
            fx = _hitFxUnit.empty() ? fx : &_hitFxUnit;
        } else {
            fx = _hitFxArmour.empty() ? fx : &_hitFxArmour;
        }
    }
    if (fx->empty()) {
        return;
    }
    GetWorld().Instantiate(*fx, GetTransform().Position());
    // Set only when an effect was really created, which is why HasHit also looks at _hit.
    _createdFX = true;
}

void Arrow::SplashDamage() {
    if (!_splashDamage) {
        return;
    }
    const glm::vec3 pos = GetTransform().Position();
    const GameModel::ObjectList& targets =
        IsZombie ? GameModel::ZombieTargets : GameModel::PlayerTargets;
    for (const auto& entry : targets) {
        engine::Object* unit = entry.Get();
        // With a radius of 20, a unit at 19.9 is hurt and one at exactly 20 is not. Distance is
        // taken to the unit's position, not to its collider.
        if (!unit || glm::distance(unit->GetTransform().Position(), pos) >= _splashDamageRadius) {
            continue;
        }
        if (Character* c = unit->GetComponent<Character>()) {
            c->lives -= _splashDamageAmount;
        }
    }
    // Base pieces are not in the target lists, so they are handled apart: the two flags select
    // player pieces for a projectile with IsZombie set and enemy pieces otherwise.
    BasePiece::Blast(pos, _splashDamageRadius, _splashDamageAmount, IsZombie, !IsZombie);
}

}  // namespace game
