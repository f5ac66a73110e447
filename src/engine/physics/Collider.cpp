/*
 * Holds collider settings and reports changes to the physics system. Setters store a value and,
 * while the collider is registered, mark its object for a body rebuild at the next step or query.
 * Enabling registers and disabling unregisters, so values set in between are picked up on
 * enabling.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Null once disabled or once Physics is destroyed first, so removal isn't repeated or sent to
    // a dead system.
    if (_physics) {
        _physics->RemoveCollider(*this);
    }
}

void Collider::Changed() {
    if (_physics) {
        _physics->ColliderChanged(*this);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger != _isTrigger) {
        _isTrigger = trigger;
        Changed();
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center != _center) {
        _center = center;
        Changed();
    }
}

void Collider::SetFriction(float friction) {
    // Clamped before comparing: -1 on a friction of 0 becomes 0 and triggers no rebuild.
    friction = std::max(friction, 0.f);
    if (friction != _friction) {
        _friction = friction;
        Changed();
    }
}

void Collider::SetBounciness(float bounciness) {
    bounciness = std::clamp(bounciness, 0.f, 1.f);
    if (bounciness != _bounciness) {
        _bounciness = bounciness;
        Changed();
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* body = GetObject().GetComponent<Rigidbody>();
    // A disabled body counts as none, so callers needn't check.
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() {
    Physics& physics = GetWorld().GetSystem<Physics>();
    _physics = &physics;
    physics.AddCollider(*this);
}

void Collider::OnDisable() {
    if (_physics) {
        _physics->RemoveCollider(*this);
        _physics = nullptr;
    }
}

void BoxCollider::SetSize(const glm::vec3& size) {
    // A zero edge is kept here; the shape builder raises each half extent to at least 1e-4.
    const glm::vec3 s = glm::max(size, glm::vec3(0.f));
    if (s != _size) {
        _size = s;
        Changed();
    }
}

void SphereCollider::SetRadius(float radius) {
    radius = std::max(radius, 0.f);
    if (radius != _radius) {
        _radius = radius;
        Changed();
    }
}

void CapsuleCollider::SetRadius(float radius) {
    radius = std::max(radius, 0.f);
    if (radius != _radius) {
        _radius = radius;
        Changed();
    }
}

void CapsuleCollider::SetHeight(float height) {
    // Not checked against the radius: at unit scale, height 0.6 with radius 0.5 leaves no
    // cylinder, giving a sphere.
    height = std::max(height, 0.f);
    if (height != _height) {
        _height = height;
        Changed();
    }
}

void CapsuleCollider::SetDirection(Axis axis) {
    if (axis != _axis) {
        _axis = axis;
        Changed();
    }
}

}  // namespace engine
