/*
 * Keeps a body's settings and pending motion in plain fields and tells the physics system when a
 * setting really changes. Setting calls compare first and go through Changed, while velocity,
 * force and sleep calls only write fields and flags that wait for the system to pick them up. The
 * link to the system is set in OnEnable and cleared in OnDisable; while it is null, notifications
 * are dropped and the fields alone hold the state.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (_physics) {
        _physics->RigidbodyRemoved(*this);
    }
}

void Rigidbody::Changed() {
    if (_physics) {
        _physics->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // The mass stays above zero because AddForce divides impulses by it; SetMass(0) stores 1e-6.
    mass = std::max(mass, 1e-6f);
    if (mass != _mass) {
        _mass = mass;
        Changed();
    }
}

void Rigidbody::SetUseGravity(bool use) {
    if (use != _useGravity) {
        _useGravity = use;
        Changed();
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic != _isKinematic) {
        _isKinematic = kinematic;
        Changed();
    }
}

void Rigidbody::SetDrag(float drag) {
    // Clamped before the comparison, so passing -1 to a body whose drag is 0 notifies nobody.
    drag = std::max(drag, 0.f);
    if (drag != _drag) {
        _drag = drag;
        Changed();
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    drag = std::max(drag, 0.f);
    if (drag != _angularDrag) {
        _angularDrag = drag;
        Changed();
    }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freeze != _freezeRotation) {
        _freezeRotation = freeze;
        if (freeze) {
            // The spin is discarded, not paused: unfreezing later does not bring it back.
            _angularVelocity = glm::vec3(0.f);
        }
        Changed();
    }
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    _velocityDirty = true;
    _wakeRequested = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    _angularVelocity = _freezeRotation ? glm::vec3(0.f) : velocity;
    _velocityDirty = true;
    _wakeRequested = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: 3 m/s² on 2 kg adds 6 N, and a later SetMass
            // does not rescale it.
            _force += force * _mass;
            break;
        case ForceMode::Impulse:
            _velocity += force / _mass;
            _velocityDirty = true;
            break;
        case ForceMode::VelocityChange:
            _velocity += force;
            _velocityDirty = true;
            break;
    }
    _wakeRequested = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_freezeRotation) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            _torque += torque;
            break;
        case ForceMode::Acceleration:
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // The spin an impulse causes depends on the inertia, which is not worked out here, so
            // it is accumulated apart instead of changing the velocity at once as in AddForce.
            _torqueImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _angularVelocity += torque;
            _velocityDirty = true;
            break;
    }
    _wakeRequested = true;
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const glm::vec3 position = GetTransform().Position();
    // Only the direction uses the lowered origin; cut-off and fall-off use the real centre. With
    // force 100, radius 6, upwardsModifier 4 and a body 3 along x from the centre, the direction
    // is (0.6, 0.8, 0), the fall-off 0.5 and the push (30, 40, 0).
    const glm::vec3 origin = center - glm::vec3(0.f, upwardsModifier, 0.f);
    const float distance = glm::distance(position, center);
    if (radius > 0.f && distance > radius) {
        return;
    }
    glm::vec3 away = position - origin;
    const float length = glm::length(away);
    // A body right on the origin has no direction to normalise, so it goes straight up.
    away = length > 1e-6f ? away / length : glm::vec3(0.f, 1.f, 0.f);
    const float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    AddForce(away * (force * falloff), mode);
}

void Rigidbody::SetContinuous(bool continuous) {
    if (continuous != _continuous) {
        _continuous = continuous;
        Changed();
    }
}

void Rigidbody::SetNeverSleep(bool never) {
    if (never != _neverSleep) {
        _neverSleep = never;
        Changed();
    }
}

void Rigidbody::SetSimpleContacts(bool simple) {
    if (simple != _simpleContacts) {
        _simpleContacts = simple;
        Changed();
    }
}

void Rigidbody::WakeUp() {
    _wakeRequested = true;
    _sleepRequested = false;
}

void Rigidbody::Sleep() {
    _sleepRequested = true;
    _wakeRequested = false;
}

void Rigidbody::OnEnable() {
    Physics& physics = GetWorld().GetSystem<Physics>();
    _physics = &physics;
    // Hands over whatever was set before enabling, when Changed had no system to tell.
    physics.RigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) {
        _physics->RigidbodyRemoved(*this);
        // Cleared so that the destructor does not report the removal a second time.
        _physics = nullptr;
    }
}

}  // namespace engine
