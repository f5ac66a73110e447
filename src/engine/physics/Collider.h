#pragma once
// Colliders: the shapes the physics system (Physics.h) knows, each attached to a scene object.
//
// A collider is solid or a trigger. Solids collide and are reported with OnCollisionEnter; a
// trigger never pushes anything and reports overlaps with OnTriggerEnter / OnTriggerStay. With a
// dynamic Rigidbody on the same object the collider moves with that body; without one (or with a
// kinematic one) it sits where its object is and follows it whenever game code moves the object
// or one of its parents (a projectile stuck in a unit moves with the unit). Shapes are sized in
// the object's local space and scaled by its world scale.
//
// A collider takes part while it is enabled and its object active; disabling it removes it at
// once. The shape setters may be used at any time.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Object;
class Physics;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the object's origin, in local space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    // Surface response: friction and bounciness (0..1) are averaged between the two colliders.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The enabled rigid body of this object, if any.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Changed();

    glm::vec3 _center{0.f};
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.f;

private:
    friend class Physics;
    Physics* _physics = nullptr;  // set while registered
    uint64_t _order = 0;          // first registration in its world: orders contact dispatch
};

class BoxCollider : public Collider {
public:
    // Full edge lengths.
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

private:
    glm::vec3 _size{1.f};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

private:
    float _radius = 0.5f;
};

// A capsule along one local axis: Height is the full length, caps included (at least 2 × Radius).
class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _axis; }
    void SetDirection(Axis axis);

private:
    float _radius = 0.5f;
    float _height = 2.f;
    Axis _axis = Axis::Y;
};

// What OnCollisionEnter receives: the other side of the contact, seen from the receiver.
struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};  // unit, pointing from the other collider towards this one
    float separation = 0.f;           // negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Object* object = nullptr;        // its object
    Rigidbody* rigidbody = nullptr;  // its dynamic or kinematic body, if any
    // The receiver's velocity minus the other's, just before the contact (m/s).
    glm::vec3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;  // at least one
};

}  // namespace engine
