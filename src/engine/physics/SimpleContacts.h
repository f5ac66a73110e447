#pragma once
// Closed-form contacts of spheres and capsules with boxes, for Physics.cpp.
//
// Bullet finds the contacts of a sphere or capsule with a box by its general convex test (GJK),
// which is slow against a box many times larger than the shape (the battle ground) and gives one
// new point per step. Here the shape's end spheres (a sphere's centre; a capsule's two ends, and
// the point of its axis nearest the box when that lies between them) are tested against the box
// exactly: a few clamps per point, and a capsule lying on a box touches it at both ends at once.
//
// Only the pairs `eligible` accepts use it (the body with the sphere or capsule first, the box
// second); every other pair keeps Bullet's own test, unchanged.

#include <memory>

class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;

namespace engine::physics_detail {

using SimpleContactTest = bool (*)(const btCollisionObject* shape, const btCollisionObject* box);

// Registers the closed-form test on the dispatcher for sphere-box and capsule-box pairs; the
// returned object owns what was registered and must outlive the dispatcher's use of it.
class SimpleContacts {
public:
    SimpleContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                   SimpleContactTest eligible);
    ~SimpleContacts();
    SimpleContacts(const SimpleContacts&) = delete;
    SimpleContacts& operator=(const SimpleContacts&) = delete;

private:
    struct Funcs;
    std::unique_ptr<Funcs> _funcs;
};

}  // namespace engine::physics_detail
