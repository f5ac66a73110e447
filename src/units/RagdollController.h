#pragma once
// RagdollController: the root of a ragdoll, the physical body a unit leaves when it dies (template
// "Game/Ragdoll"). AddExplosiveForce() pushes `_forceAddPoint` with (force, force, force) in world
// axes for one physics step; a unit killed by an explosion calls it right after creating the
// ragdoll.
//
// A ragdoll does not stay for ever: once all its bodies have come to rest it freezes where it lies
// (its bodies, colliders and joints go, its meshes stay, so it costs the physics nothing), and
// `ClearAfter` seconds after it was created it removes itself. At most kMaxRagdolls stay on the
// field at once; the oldest goes first.
//
// Ragdoll parts live on kRagdollLayer, which meets the ground and the castles' walls but neither
// units, nor other ragdoll parts (touching limbs of one figure would fight their joints), nor
// anything on the default layer (projectiles, grenades): nothing in a battle depends on how a
// body falls.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"

namespace engine {
class Rigidbody;
class Object;
}  // namespace engine

namespace game {

class RagdollController : public engine::Component {
public:
    static constexpr int kRagdollLayer = 11;
    static constexpr int kMaxRagdolls = 40;

    engine::Ref<engine::Rigidbody> _forceAddPoint;
    int force = 10000;

    // Every body of the figure, for settling (empty refs once it has frozen).
    std::vector<engine::Ref<engine::Rigidbody>> _bodies;
    float ClearAfter = 8.f;      // seconds from creation to removal
    float SettleSpeed = 0.2f;    // every body slower than this (m/s, and rad/s × 0.1 m)…
    float SettleSeconds = 0.5f;  // …for this long, and the figure freezes

    void AddExplosiveForce();

    bool Settled() const { return _settled; }
    float Age() const { return _timer; }
    // Live ragdolls on the field, oldest first (for tests and diagnostics).
    static size_t LiveCount();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Settle();

    float _timer = 0.f;
    float _restTimer = 0.f;
    bool _settled = false;

    inline static thread_local std::vector<engine::Ref<RagdollController>>& _live =
        engine::PerWorld<RagdollController, std::vector<engine::Ref<RagdollController>>>();
};

}  // namespace game
