#pragma once
// A rigid body: makes the colliders of its own object move under forces and gravity (dynamic), or
// follow the object's transform and push others without being pushed (kinematic).
//
// The component holds the body's settings and state; the physics system (Physics.h) reads them at
// the start of each fixed step and writes pose, velocities and sleep state back after it. So every
// setter may be used at any time, also before the body's first step (a projectile instantiated
// and launched in the same frame gets its launch force on its first step).
//
// Forces: ForceMode::Force is a force in newtons applied over the next physics step (several calls
// before a step add up); Acceleration is the same without the mass; Impulse (newton-seconds) and
// VelocityChange change the velocity at once. The centre of mass is the collider's centre (the
// object's origin when it has several).
// Drag follows v' = v·e^(−drag·t) (0: none). Colliders on child objects are not part of this body:
// they follow their own transform like kinematic colliders.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Collider;
class JointSolver;
class Physics;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // Keeps the body from turning (projectiles that should keep their heading, standing figures).
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    // Linear velocity in world space (m/s) and angular velocity (rad/s about world axes).
    glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const glm::vec3& velocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Force and Impulse turn the body through its inertia; Acceleration and VelocityChange
    // ignore it.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from center, with a strength falling linearly from force at the centre to 0 at
    // radius (radius 0: no fall-off); a body farther than radius gets nothing. upwardsModifier
    // moves the push's origin that far below center, so bodies lift as well as fly off.
    void AddExplosionForce(float force, const glm::vec3& center, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    // Projectiles: swept from their last position to their new one every step, so a thin trigger
    // they cross between two steps still reports; Bullet's own continuous collision is on for
    // solids. A body moving farther than its own size in one step is swept even without this.
    bool Continuous() const { return _continuous; }
    void SetContinuous(bool continuous);
    // A body that never falls asleep (kinematic bodies never do).
    bool NeverSleep() const { return _neverSleep; }
    void SetNeverSleep(bool never);
    // Contacts of this body's spheres and capsules with boxes that do not move are found in
    // closed form instead of by the general convex test: several times cheaper, and a capsule
    // lying on a box rests on both its ends at once. Its tumble differs from the general test's
    // in the details, so it is for loose bodies whose exact motion nothing depends on (fallen
    // figures); triggers keep the general test.
    bool SimpleContacts() const { return _simpleContacts; }
    void SetSimpleContacts(bool simple);
    bool IsSleeping() const { return _sleeping; }
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend class JointSolver;
    // The joint solver's inertia of this body (PhysicsJoint.cpp).
    friend glm::vec3 JointLocalInertia(Rigidbody& body, float mass, const glm::vec3& scale);
    void Changed();

    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotation = false;
    bool _continuous = false;
    bool _neverSleep = false;
    bool _simpleContacts = false;

    glm::vec3 _velocity{0.f};
    glm::vec3 _angularVelocity{0.f};
    glm::vec3 _force{0.f};   // accumulated until the next step, in newtons
    glm::vec3 _torque{0.f};  // accumulated until the next step, in newton-metres
    glm::vec3 _torqueImpulse{0.f};
    glm::vec3 _angularAcceleration{0.f};
    bool _velocityDirty = false;
    bool _sleeping = false;
    bool _wakeRequested = false;
    bool _sleepRequested = false;

    Physics* _physics = nullptr;  // set while registered

    // The joint solver's bookkeeping: the solve pass that last gave this body a slot, the slot,
    // and the collider its inertia comes from (0 none, 1 box, 2 sphere, 3 capsule, 4 other).
    uint64_t _jointPass = 0;
    uint32_t _jointSlot = 0;
    uint8_t _inertiaShape = 0;
    Ref<Collider> _inertiaCollider;
};

}  // namespace engine
