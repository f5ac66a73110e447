#pragma once
// Joints: ball-and-socket links between rigid bodies (ragdoll limbs), solved by the JointSolver
// system right after each physics step.
//
// A PhysicsJoint sits on an object with a Rigidbody and pins a point of it (`Anchor`, in its
// object's local space) to a point of the connected body (`ConnectedAnchor`, local to that body's
// object), or to a fixed world point when no body is connected. The bodies turn freely about the
// pinned point; `AngularDamping` (0..1, the share of their relative spin removed per step) makes a
// limb stiffer.
//
// Contract:
// - Joints take part while enabled and active. Kinematic bodies and bodies with frozen rotation
//   count as infinitely heavy (or unturnable); a joint between two immovable bodies does nothing.
// - Solving works on velocities, like the physics solver: after each physics step every joint is
//   visited a few times and the bodies' velocities are corrected so the anchors meet, with a part
//   of the remaining gap closed per step (the correction is handed to Bullet at the next step
//   through Rigidbody::SetVelocity / SetAngularVelocity). So a joint may stretch a little under a
//   big push and pulls itself together within a few steps.
// - Bodies on joints should not sleep on their own (Rigidbody::SetNeverSleep): a sleeping body
//   ignores the corrections. Turn a settled figure kinematic to freeze it instead.
// - Inertia is taken from the body's first collider (box, sphere or capsule) and its mass.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class Rigidbody;

class PhysicsJoint : public Component {
public:
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& local) { _anchor = local; }
    const glm::vec3& ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const glm::vec3& local) { _connectedAnchor = local; }
    float AngularDamping() const { return _angularDamping; }
    void SetAngularDamping(float share);

    // Anchors in world space, and the distance between them (0 when the joint holds).
    glm::vec3 WorldAnchor() const;
    glm::vec3 WorldConnectedAnchor() const;
    float Gap() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class JointSolver;
    // This object's body (the first one not being destroyed), kept between steps.
    Rigidbody* OwnBody();

    Ref<Rigidbody> _own;
    Ref<Rigidbody> _connected;
    glm::vec3 _anchor{0.f};
    glm::vec3 _connectedAnchor{0.f};
    float _angularDamping = 0.f;
};

class JointSolver : public System {
public:
    explicit JointSolver(World& world) : _world(world) {}

    void OnFixedStep(float dt) override;
    // Right after the physics system (Order -100), before anything else of the fixed step.
    int Order() const override { return -90; }

    int Iterations() const { return _iterations; }
    void SetIterations(int n) { _iterations = n < 1 ? 1 : n; }
    // Share of an anchor gap closed per step.
    float Stiffness() const { return _stiffness; }
    void SetStiffness(float share) { _stiffness = share; }

    size_t JointCount() const { return _joints.size(); }
    // Solves with plain floats instead of vector registers (both give the same bits; for tests).
    void SetPlainMath(bool plain) { _plainMath = plain; }

private:
    friend class PhysicsJoint;
    void Add(PhysicsJoint& joint);
    void Remove(PhysicsJoint& joint);

    World& _world;
    std::vector<Ref<PhysicsJoint>> _joints;
    int _iterations = 8;
    float _stiffness = 0.4f;
    bool _plainMath = false;
};

}  // namespace engine
