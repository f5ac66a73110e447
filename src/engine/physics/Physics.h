#pragma once
// The physics system: one Bullet world per engine World, stepped at the world's fixed rate
// (World::FixedDeltaTime, 0.02 s by default) in the frame loop's fixed-step phase.
//
// Obtain it with `world.GetSystem<engine::Physics>()`. Colliders and rigid bodies register
// themselves while they are enabled and active; nothing else is needed to take part.
//
// One fixed step:
//   1. sync    — bodies whose object game code moved, re-parented or re-scaled follow it; added,
//                removed or changed colliders and rigid bodies are (re)built; forces and velocity
//                changes asked for since the last step are handed to Bullet
//   2. solve   — Bullet advances by exactly dt
//   3. write   — dynamic bodies write their pose back to their object's transform
//   4. collect — contacts are read from Bullet's manifolds; projectiles are swept from their last
//                position to their new one so fast ones cannot skip a trigger between two steps
//   5. events  — after everything above, to the components of both objects (only active objects
//                and enabled components): OnTriggerEnter on the first step two colliders overlap
//                and OnTriggerStay on each following step while they still do (never both in one
//                step); OnCollisionEnter on the first step two solid colliders touch. Pairs are
//                dispatched in the order their colliders were first enabled (the lower one's
//                side first), so a seeded battle replays exactly. A callback may
//                destroy objects or change bodies: a collider that is gone gets no further calls.
//
// Which pairs meet: a pair is considered when the layer matrix lets their layers collide, the two
// colliders are on different objects, and at least one side is a trigger or a dynamic body
// (static and kinematic solids never report to each other). A trigger pair reports trigger calls;
// otherwise it is a collision, solved and reported with OnCollisionEnter.
//
// Layers are numbers to the engine (0 default, 2 skipped by rays). The game names the others and
// says which pairs never meet once at start-up (NameLayer, SetDefaultLayerCollision), and may
// add layers that rays without a mask of their own skip too (SkipInDefaultRays); every
// Physics starts from that matrix (all pairs collide unless the game said otherwise) and may then
// change its own with SetLayerCollision.
//
// Queries (Raycast, OverlapSphere) first bring bodies up to date with their transforms, so an
// object moved or created this frame is found where it now is. Queries hit triggers: units are
// triggers, and taps and aimed weapons must find them. Objects being destroyed, inactive objects
// and disabled colliders are never hit, and a ray that starts inside a collider does not hit it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/World.h"

namespace engine {

class Collider;
class Rigidbody;

class Physics : public System {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    // A ray "without a length limit" is cast this far: far beyond any battle field, and short
    // enough that the hit distance keeps sub-millimetre precision in float.
    static constexpr float kMaxRayLength = 10000.f;

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void OnFixedStep(float dt) override;
    // Physics runs before the other systems of the fixed-step phase.
    int Order() const override { return -100; }

    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);

    // The first hit along the ray, within maxDistance (kInfinity: kMaxRayLength). Skips objects
    // on layer 2 and on the layers given to SkipInDefaultRays; hits triggers.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity) const;
    // The same with an explicit layer mask (bit n = layer n) and trigger choice.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers = true) const;
    // Every hit along the ray, nearest first (the first form skips what Raycast skips).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                       bool hitTriggers = true) const;
    // Colliders (triggers included) that overlap the sphere, each once, in the order they were
    // first enabled.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         uint32_t layerMask = kAllLayers) const;

    // Process-wide layer names and the matrix each new Physics starts from. Set at start-up,
    // before worlds run on other threads. Names are for messages; an unnamed layer reads "".
    static void NameLayer(int layer, std::string name);
    static std::string LayerName(int layer);
    static void SetDefaultLayerCollision(int layerA, int layerB, bool collide);
    // Rays cast without a layer mask skip `layer` from now on (process-wide, like the names).
    static void SkipInDefaultRays(int layer);
    // The mask those rays use: kDefaultRaycastLayers less the layers added above.
    static uint32_t DefaultRaycastMask();

    // The layer-collision matrix (symmetric). Changes apply from the next step.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Brings Bullet's bodies up to date with the scene (done by every step and every query).
    // Bodies on a layer that meets no layer follow only for queries that ask for their layer
    // (the second form: bit n = layer n); nothing can touch them in a step.
    void SyncTransforms() const;
    void SyncTransforms(uint32_t layerMask) const;

    // Diagnostics for tests and the benchmark.
    uint64_t StepCount() const { return _stepCount; }
    size_t BodyCount() const;
    size_t ContactPairCount() const;
    // Pairs Bullet's pair cache holds now (only pairs the layers let meet, with overlapping
    // bounds), and how many candidate pairs the broadphase has offered it so far.
    size_t BroadphasePairCount() const;
    uint64_t BroadphasePairTests() const;
    // Bodies whose bounds were sent to the broadphase so far: one per moved or new body (and per
    // moving dynamic body) in a step; a body that did not move is not sent again.
    uint64_t BoundsSent() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    std::vector<RaycastHit> CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                    bool hitTriggers, bool nearestOnly) const;

    // Called by the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void RigidbodyChanged(Rigidbody& body);
    void RigidbodyRemoved(Rigidbody& body);

    World& _world;
    glm::vec3 _gravity{0.f, -9.81f, 0.f};
    uint32_t _layerMasks[kLayerCount];
    uint64_t _stepCount = 0;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
