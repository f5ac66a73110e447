/*
 * Finds contacts of spheres and capsules with boxes in closed form and plugs that test into
 * Bullet's dispatcher. The SimpleContacts constructor registers a create function for each shape
 * and pair order; when Bullet wants an algorithm for such a pair, the function asks `eligible` and
 * builds either a SphereCapsuleBox or Bullet's default. SphereCapsuleBox works in the box's frame,
 * reduces the shape to spheres and writes their contacts to its own manifold. The dispatcher keeps
 * the addresses of the create functions, so the SimpleContacts object must live as long as the
 * dispatcher may call them.
 */
#include "engine/physics/SimpleContacts.h"

#include <algorithm>
#include <new>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::physics_detail {

namespace {

// The closest point of a box (half extents `half`, centred at the origin of its own frame) to a
// point `p` of that frame, and the outward normal there. A point inside leaves through the
// nearest face; `distance` is then negative.
void ClosestOnBox(const btVector3& half, const btVector3& p, btVector3& onBox, btVector3& normal,
                  btScalar& distance) {
    // Clamping each coordinate gives the nearest point for a point outside and leaves an inside
    // one unchanged. With half extents (1, 1, 1), the point (3, 0.5, 0) gives (1, 0.5, 0),
    // distance 2 and normal +x.
    onBox.setValue(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                   btClamped(p.z(), -half.z(), half.z()));
    const btVector3 d = p - onBox;
    const btScalar d2 = d.length2();
    // Compares squared lengths, so the limit is a distance of 1e-6. Closer than that, d is too
    // short to give a normal, and the point is handled as if inside.
    if (d2 > btScalar(1e-12)) {
        distance = btSqrt(d2);
        normal = d / distance;
        return;
    }
    int axis = 0;
    // `room` is the depth below the nearest face so far. With half extents 1, the point (0.2,
    // -0.9, 0) has rooms 0.8, 0.1 and 1, so it leaves through -y with distance -0.1. A tie keeps
    // the earlier axis.
    btScalar room = half.x() - btFabs(p.x());
    for (int i = 1; i < 3; ++i) {
        const btScalar r = half[i] - btFabs(p[i]);
        if (r < room) {
            room = r;
            axis = i;
        }
    }
    normal.setValue(0, 0, 0);
    normal[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
    onBox = p;
    onBox[axis] = normal[axis] * half[axis];
    distance = -room;
}

// Distance of a point of the box's frame from the box (negative inside).
btScalar BoxDistance(const btVector3& half, const btVector3& p) {
    btVector3 onBox, normal;
    btScalar distance = 0;
    ClosestOnBox(half, p, onBox, normal, distance);
    return distance;
}

class SphereCapsuleBox final : public btActivatingCollisionAlgorithm {
public:
    SphereCapsuleBox(const btCollisionAlgorithmConstructionInfo& ci,
                     const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                     bool boxFirst)
        : btActivatingCollisionAlgorithm(ci, w0, w1), _boxFirst(boxFirst) {
        // If the dispatcher rules the pair out, the manifold stays null and processCollision does
        // nothing. Otherwise this object owns it until the destructor gives it back.
        if (m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject())) {
            // In the pair's own order, so the manifold's points read as the result writes them.
            _manifold =
                m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
        }
    }

    ~SphereCapsuleBox() override {
        if (_manifold) {
            m_dispatcher->releaseManifold(_manifold);
        }
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
        if (!_manifold) {
            return;
        }
        // Must come before any contact is added, since the result writes its points into this
        // manifold.
        result->setPersistentManifold(_manifold);
        const btCollisionObjectWrapper* shapeWrap = _boxFirst ? w1 : w0;
        const btCollisionObjectWrapper* boxWrap = _boxFirst ? w0 : w1;
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        // Bullet stores a box's extents reduced by its collision margin; this call adds the margin
        // back, so ClosestOnBox sees the full box.
        const btVector3 half = box->getHalfExtentsWithMargin();
        const btScalar reach = _manifold->getContactBreakingThreshold();

        // One end sphere (centre in the box's frame) against the box.
        auto touch = [&](const btVector3& centre, btScalar radius) {
            btVector3 onBox, normal;
            btScalar distance = 0;
            ClosestOnBox(half, centre, onBox, normal, distance);
            const btScalar depth = distance - radius;
            // Depth is negative when overlapping: distance 0.4 with radius 0.5 gives -0.1. Small
            // positive gaps up to `reach` are reported too, so a contact exists shortly before the
            // surfaces meet.
            if (depth > reach) {
                return;
            }
            const btVector3 n = boxPose.getBasis() * normal;  // from the box towards the shape
            const btVector3 p = boxPose * onBox;
            // Bullet wants the normal pointing from the second body to the first, and the point on
            // the second body. The sphere's deepest point is its centre minus n times the radius,
            // which equals p + n * depth.
            if (_boxFirst) {
                // The result's second body is the shape: its normal and its deepest point.
                result->addContactPoint(-n, p + n * depth, depth);
            } else {
                result->addContactPoint(n, p, depth);
            }
        };

        const btCollisionShape* shape = shapeWrap->getCollisionShape();
        // In this frame the box is centred and axis-aligned, as ClosestOnBox requires.
        const btTransform local = boxPose.inverseTimes(shapeWrap->getWorldTransform());
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            touch(local.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius());
        } else {
            // Anything that is not a sphere is taken for a capsule, which holds because only these
            // two shapes are registered below.
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 axis(0, 0, 0);
            // The half height runs from the middle to the centre of an end sphere, without the
            // radius, so a and b are the end spheres' centres.
            axis[capsule->getUpAxis()] = capsule->getHalfHeight();
            const btVector3 a = local * (-axis);
            const btVector3 b = local * axis;
            const btScalar r = capsule->getRadius();
            touch(a, r);
            touch(b, r);
            // The axis's distance from the box is convex along it: its least value lies between
            // the ends only if it falls away from both. Then it is found by a golden-section
            // search.
            constexpr btScalar kNudge = btScalar(1e-3);
            const btVector3 ab = b - a;
            const btScalar da = BoxDistance(half, a);
            const btScalar db = BoxDistance(half, b);
            // Steps slightly inwards from each end to see whether the distance drops. For half
            // extents 1 and an axis from (-3, 2, 0) to (3, 2, 0) it does at both, from about 2.24
            // at the ends to 1 in the middle. The 1e-6 margin keeps rounding from starting a
            // search when the axis is parallel to a face.
            if (BoxDistance(half, a + ab * kNudge) < da - btScalar(1e-6) &&
                BoxDistance(half, b - ab * kNudge) < db - btScalar(1e-6)) {
                constexpr btScalar kGolden = btScalar(0.381966);
                btScalar lo = 0, hi = 1;
                // The inner points start at about 0.382 and 0.618. Each pass drops the part that
                // cannot hold the minimum and reuses one inner point, so it needs just one new
                // distance. Sixteen passes shrink the interval to about 0.0005 of the axis.
                btScalar t1 = lo + kGolden * (hi - lo), t2 = hi - kGolden * (hi - lo);
                btScalar f1 = BoxDistance(half, a + ab * t1), f2 = BoxDistance(half, a + ab * t2);
                for (int i = 0; i < 16; ++i) {
                    if (f1 < f2) {
                        hi = t2;
                        t2 = t1;
                        f2 = f1;
                        t1 = lo + kGolden * (hi - lo);
                        f1 = BoxDistance(half, a + ab * t1);
                    } else {
                        lo = t1;
                        t1 = t2;
                        f1 = f2;
                        t2 = hi - kGolden * (hi - lo);
                        f2 = BoxDistance(half, a + ab * t2);
                    }
                }
                touch(a + ab * (btScalar(0.5) * (lo + hi)), r);
            }
        }
        // Updates the stored points to the current poses and drops those that have drifted apart.
        // It runs even if no sphere touched, so old contacts disappear after the bodies separate.
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject* /*body0*/, btCollisionObject* /*body1*/,
                                   const btDispatcherInfo& /*info*/,
                                   btManifoldResult* /*result*/) override {
        // A fraction of 1 means nothing is hit during the step, so this algorithm never shortens a
        // motion.
        return btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_manifold) {
            manifolds.push_back(_manifold);
        }
    }

private:
    btPersistentManifold* _manifold = nullptr;
    bool _boxFirst = false;
};

// Bullet's pool hands out blocks of its largest algorithm's size.
static_assert(sizeof(SphereCapsuleBox) <= sizeof(btConvexConvexAlgorithm));

// The choice between the two tests is made when an algorithm is created, so a different answer
// from `eligible` takes effect only once the pair gets a new algorithm.
struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* fallback = nullptr;
    SimpleContactTest eligible = nullptr;
    bool boxFirst = false;

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        const btCollisionObject* shape = (boxFirst ? w1 : w0)->getCollisionObject();
        const btCollisionObject* box = (boxFirst ? w0 : w1)->getCollisionObject();
        if (!eligible(shape, box)) {
            return fallback->CreateCollisionAlgorithm(ci, w0, w1);
        }
        // The memory belongs to the dispatcher, hence placement new; the object must be released
        // through the dispatcher, not with delete.
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCapsuleBox));
        return new (mem) SphereCapsuleBox(ci, w0, w1, boxFirst);
    }
};

}  // namespace

struct SimpleContacts::Funcs {
    CreateFunc funcs[4];
};

SimpleContacts::SimpleContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                               SimpleContactTest eligible)
    : _funcs(std::make_unique<Funcs>()) {
    const int shapes[2] = {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};
    for (int i = 0; i < 2; ++i) {
        for (int boxFirst = 0; boxFirst < 2; ++boxFirst) {
            // For example, a capsule (i = 1) with the box first uses slot 3 and is registered as
            // box, then capsule.
            CreateFunc& f = _funcs->funcs[2 * i + boxFirst];
            const int t0 = boxFirst ? BOX_SHAPE_PROXYTYPE : shapes[i];
            const int t1 = boxFirst ? shapes[i] : BOX_SHAPE_PROXYTYPE;
            // Taken from the configuration, not the dispatcher, so it is the configuration's own
            // function and not one registered here. The configuration must outlive these objects.
            f.fallback = config.getCollisionAlgorithmCreateFunc(t0, t1);
            f.eligible = eligible;
            f.boxFirst = boxFirst != 0;
            dispatcher.registerCollisionCreateFunc(t0, t1, &f);
        }
    }
}

// Defined here because destroying the unique_ptr needs the complete Funcs type.
SimpleContacts::~SimpleContacts() = default;

}  // namespace engine::physics_detail
