#include "units/RagdollController.h"
#include "model/PhysicsLayers.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

size_t RagdollController::LiveCount() {
    std::erase_if(_live, [](const engine::Ref<RagdollController>& r) { return !r; });
    return _live.size();
}

void RagdollController::OnCreate() {
    auto& physics = GetWorld().GetSystem<engine::Physics>();
    physics.SetLayerCollision(kRagdollLayer, kRagdollLayer, false);
    physics.SetLayerCollision(kRagdollLayer, game::PhysicsLayers::kUnitLayer, false);
    // The player's placed units stand on the layer rays skip: a body falls through them as
    // through any unit, instead of testing each of its limbs against every unit it lies among.
    physics.SetLayerCollision(kRagdollLayer, engine::Physics::kIgnoreRaycastLayer, false);
    // Projectiles, grenades and the formation's markers live on the default layer: a body passes
    // through them too, so no shot, blast or hit ever depends on how a body fell.
    physics.SetLayerCollision(kRagdollLayer, engine::Physics::kDefaultLayer, false);

    std::erase_if(_live, [](const engine::Ref<RagdollController>& r) { return !r; });
    _live.push_back(*this);
    // Over the limit the oldest figure makes room; one that is already going counts no more.
    size_t alive = 0;
    for (const auto& r : _live) {
        alive += r->GetObject().IsDestroying() ? 0 : 1;
    }
    for (const auto& r : _live) {
        if (alive <= static_cast<size_t>(kMaxRagdolls)) {
            break;
        }
        if (!r->GetObject().IsDestroying()) {
            GetWorld().Destroy(r->GetObject());
            --alive;
        }
    }
}

void RagdollController::OnDestroy() {
    std::erase_if(
        _live, [this](const engine::Ref<RagdollController>& r) { return !r || r.Get() == this; });
}

void RagdollController::AddExplosiveForce() {
    if (engine::Rigidbody* body = _forceAddPoint.Get()) {
        const float f = static_cast<float>(force);
        body->AddForce({f, f, f}, engine::ForceMode::Force);
        body->WakeUp();
        _settled = false;
        _restTimer = 0.f;
    }
}

void RagdollController::OnUpdate() {
    const float dt = GetWorld().DeltaTime();
    _timer += dt;
    if (_timer > ClearAfter) {
        GetWorld().Destroy(GetObject());
        return;
    }
    if (_settled) {
        return;
    }
    bool resting = true;
    for (const auto& ref : _bodies) {
        engine::Rigidbody* b = ref.Get();
        if (!b || b->IsKinematic()) {
            continue;
        }
        // Angular speed counts at a limb's reach of about 0.1 m.
        if (glm::length(b->Velocity()) > SettleSpeed ||
            glm::length(b->AngularVelocity()) * 0.1f > SettleSpeed) {
            resting = false;
            break;
        }
    }
    _restTimer = resting ? _restTimer + dt : 0.f;
    if (_restTimer > SettleSeconds) {
        Settle();
    }
}

// A figure at rest has nothing left to simulate: it keeps its meshes and drops its bodies, so a
// field of dead figures costs the physics nothing.
void RagdollController::Settle() {
    _settled = true;
    engine::World& world = GetWorld();
    for (const auto& ref : _bodies) {
        engine::Rigidbody* b = ref.Get();
        if (!b) {
            continue;
        }
        engine::Object& part = b->GetObject();
        for (auto* joint : part.GetComponents<engine::PhysicsJoint>()) {
            world.Destroy(*joint);
        }
        for (auto* collider : part.GetComponents<engine::Collider>()) {
            world.Destroy(*collider);
        }
        world.Destroy(*b);
    }
}

}  // namespace game
