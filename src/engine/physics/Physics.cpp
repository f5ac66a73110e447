#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerBroadphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SimpleContacts.h"

namespace engine {

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Solid pairs count as touching from this separation on (a resting body's contact distance hovers
// around zero; a little allowance keeps one contact from being reported as many).
constexpr float kSolidTouch = 0.01f;
// Rays shorter than this (projectile sweeps) look up their candidates by bounding box.
constexpr float kShortRay = 8.f;
// A pair already touching stays so while Bullet still keeps a point this close.
constexpr float kKeepTouch = 0.02f;

// Surfaces combine by averaging, not Bullet's product, so a bouncy body bounces off dull ground.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

}  // namespace

struct Physics::Impl {
    enum class Kind { Static, Kinematic, Dynamic };

    struct Body {
        Kind kind = Kind::Static;
        Object* object = nullptr;
        Rigidbody* rigidbody = nullptr;    // dynamic bodies, and kinematic colliders of a body
        std::vector<Collider*> colliders;  // compound children in order; one for the others
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::unique_ptr<btRigidBody> bt;
        btTransform offset = btTransform::getIdentity();         // object pose → body pose
        btTransform offsetInverse = btTransform::getIdentity();  // body pose → object pose
        bool compound = false;
        bool trigger = false;
        int layer = 0;
        uint64_t stamp = 0;
        uint64_t seen = 0;  // the object's stamp as this sync found it
        glm::vec3 scale{1.f};
        float size = 0.f;         // smallest half extent, for the automatic sweep
        bool boundsStale = true;  // moved (or new) since Bullet last computed its bounds
        // Meets no layer and is not dynamic: it can never touch anything, so only queries that
        // ask for its layer need it where its object is, and only they bring it up to date.
        bool queryOnly = false;
        bool simpleContacts = false;  // a dynamic solid whose Rigidbody asked for them
        // Its velocity is noted each step: Bullet moves it, or it is solid (only solid pairs
        // report a velocity). Fixed for the body's life: a static body that moves turns
        // kinematic, never dynamic.
        bool measured = false;
        // The rotation the sync last turned into a pose, with the two bases it made from it:
        // the object's and the body's (times the offset). A body that only moved along reuses
        // them instead of working them out again from the same numbers.
        bool rotationKept = false;
        glm::quat keptRotation{1.f, 0.f, 0.f, 0.f};
        btMatrix3x3 keptObjectBasis;
        btMatrix3x3 keptBodyBasis;
        // A capsule's half size along the world axes in that body basis (its bounds about its
        // centre), once a step has needed it.
        bool extentKept = false;
        btVector3 keptExtent{0, 0, 0};
        glm::vec3 prevCenter{0.f};
        glm::vec3 center{0.f};  // where the sync last put a static or kinematic body
        glm::vec3 prevVelocity{0.f};
        size_t index = 0;  // in Impl::bodies

        Collider* ColliderAt(int child) const {
            if (colliders.empty()) {
                return nullptr;
            }
            if (compound && child >= 0 && static_cast<size_t>(child) < colliders.size()) {
                return colliders[static_cast<size_t>(child)];
            }
            return colliders.front();
        }
    };

    struct ObjectRec {
        std::vector<Collider*> colliders;
        Rigidbody* rigidbody = nullptr;
        std::vector<Body*> bodies;
        bool dirty = false;
    };

    struct PairKey {
        uint64_t a = 0, b = 0;
        bool operator==(const PairKey&) const = default;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };

    // A touching pair in one step, seen from collider a (normals point towards a).
    struct Pair {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger = false;
        float minDistance = 0.f;
        glm::vec3 velocityA{0.f}, velocityB{0.f};
        std::vector<ContactPoint> contacts;
    };

    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
                (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
                return false;
            }
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const auto* b0 = static_cast<const Body*>(o0->getUserPointer());
            const auto* b1 = static_cast<const Body*>(o1->getUserPointer());
            if (!b0 || !b1) {
                return true;
            }
            if (b0->object == b1->object) {
                return false;
            }
            return b0->kind == Kind::Dynamic || b1->kind == Kind::Dynamic || b0->trigger ||
                   b1->trigger;
        }
    };

    // Bullet refreshes every body's bounds each step; only moving dynamic bodies and the bodies
    // the sync moved (or just made) need it, so the others are skipped.
    struct StepWorld : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override {
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* o = m_collisionObjects[i];
                auto* b = static_cast<Body*>(o->getUserPointer());
                if (!b || b->kind == Kind::Dynamic || b->boundsStale) {
                    if (b) {
                        b->boundsStale = false;
                    }
                    if (b && b->kind == Kind::Kinematic) {
                        KinematicBounds(*b, *o);
                    } else {
                        updateSingleAabb(o);
                    }
                    ++boundsSent;
                }
            }
        }
        // Bullet measures every kinematic body's velocity for the solver; one that pushes
        // nothing (a trigger, or a body that meets no layer) is left out.
        void saveKinematicState(btScalar timeStep) override {
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
                if (!body || !body->isKinematicObject() ||
                    body->getActivationState() == ISLAND_SLEEPING) {
                    continue;
                }
                const auto* b = static_cast<const Body*>(body->getUserPointer());
                if (b && (b->trigger || b->queryOnly)) {
                    continue;
                }
                body->saveKinematicState(timeStep);
            }
        }
        uint64_t boundsSent = 0;  // bodies whose bounds went to the broadphase, for tests

        // What updateSingleAabb does for a body Bullet does not move (its shape's box widened by
        // the contact threshold, sent unless absurdly large); a capsule's box is made from the
        // extent kept for its current basis: the same bits.
        void KinematicBounds(Body& b, btCollisionObject& o) {
            const btTransform& t = o.getWorldTransform();
            const btCollisionShape& shape = *o.getCollisionShape();
            btVector3 lo, hi;
            if (b.rotationKept && shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
                if (!b.extentKept) {
                    // Centred on zero, the capsule's box is its extent itself (0 + e is e: e is
                    // never -0); about its centre, the box is centre -/+ e, as the shape makes it.
                    btVector3 unusedLo;
                    shape.getAabb(btTransform(b.keptBodyBasis, btVector3(0, 0, 0)), unusedLo,
                                  b.keptExtent);
                    b.extentKept = true;
                }
                lo = t.getOrigin() - b.keptExtent;
                hi = t.getOrigin() + b.keptExtent;
            } else {
                shape.getAabb(t, lo, hi);
            }
            const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                      gContactBreakingThreshold);
            lo -= threshold;
            hi += threshold;
            if (o.isStaticObject() || (hi - lo).length2() < btScalar(1e12)) {
                m_broadphasePairCache->setAabb(o.getBroadphaseHandle(), lo, hi, m_dispatcher1);
            } else {
                updateSingleAabb(&o);  // Bullet's own handling of a runaway box
            }
        }
    };

    // Closed-form sphere/capsule-box contacts for the dynamic solids that asked for them, against
    // solid boxes that do not move.
    static bool SimpleContactPair(const btCollisionObject* shape, const btCollisionObject* box) {
        const auto* s = static_cast<const Body*>(shape->getUserPointer());
        const auto* b = static_cast<const Body*>(box->getUserPointer());
        return s && b && s->simpleContacts && !s->trigger && b->kind != Kind::Dynamic &&
               !b->trigger;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    physics_detail::SimpleContacts simpleContacts{dispatcher, config, &SimpleContactPair};
    std::unique_ptr<btBroadphaseInterface> broadphase = physics_detail::MakeLayerBroadphase();
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, broadphase.get(), &solver, &config};
    Filter filter;

    std::unordered_map<Object*, ObjectRec> objects;
    std::vector<Object*> dirty;
    std::vector<Body*> bodies;
    uint64_t seenLayerChanges = UINT64_MAX;
    std::vector<PairKey> previous;  // sorted
    std::vector<Pair> current;
    uint64_t nextOrder = 0;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
    }

    ~Impl() {
        for (Body* b : bodies) {
            Leave(*b);
            delete b;
        }
        bodies.clear();
    }

    // Query-only bodies stay out of Bullet's world (its per-body loops never see them): they
    // have only a broadphase entry, which queries find.
    void Enter(Body& b, int group, int mask) {
        btRigidBody& bt = *b.bt;
        if (!b.queryOnly) {
            world.addRigidBody(&bt, group, mask);
            return;
        }
        btVector3 lo, hi;
        QueryBounds(bt, lo, hi);
        bt.setBroadphaseHandle(broadphase->createProxy(
            lo, hi, bt.getCollisionShape()->getShapeType(), &bt, group, mask, &dispatcher));
    }

    void Leave(Body& b) {
        btRigidBody& bt = *b.bt;
        if (!b.queryOnly) {
            world.removeRigidBody(&bt);
            return;
        }
        if (btBroadphaseProxy* proxy = bt.getBroadphaseHandle()) {
            broadphase->destroyProxy(proxy, &dispatcher);
            bt.setBroadphaseHandle(nullptr);
        }
    }

    // The box Bullet would give the body (its shape's, widened by the contact threshold).
    static void QueryBounds(const btRigidBody& bt, btVector3& lo, btVector3& hi) {
        bt.getCollisionShape()->getAabb(bt.getWorldTransform(), lo, hi);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        lo -= threshold;
        hi += threshold;
    }

    void SendBounds(Body& b) {
        btRigidBody& bt = *b.bt;
        if (b.queryOnly) {
            btVector3 lo, hi;
            QueryBounds(bt, lo, hi);
            broadphase->setAabb(bt.getBroadphaseHandle(), lo, hi, &dispatcher);
        } else {
            world.updateSingleAabb(&bt);
        }
        ++world.boundsSent;
    }

    void MarkDirty(Object* object, ObjectRec& rec) {
        if (!rec.dirty) {
            rec.dirty = true;
            dirty.push_back(object);
        }
    }

    void DropBodies(ObjectRec& rec) {
        for (Body* b : rec.bodies) {
            Leave(*b);
            Body* last = bodies.back();
            bodies[b->index] = last;
            last->index = b->index;
            bodies.pop_back();
            delete b;
        }
        rec.bodies.clear();
    }

    static std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale,
                                                       float& size) {
        const glm::vec3 s = glm::abs(scale);
        constexpr float kMin = 1e-4f;
        if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            const glm::vec3 half = glm::max(box->Size() * s * 0.5f, glm::vec3(kMin));
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            // Bullet's margin sits inside a box; keep it well inside a thin one.
            shape->setMargin(std::min(btScalar(0.04), btScalar(smallest * 0.5f)));
            size = smallest;
            return shape;
        }
        if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            const float r = std::max(sphere->Radius() * std::max({s.x, s.y, s.z}), kMin);
            size = r;
            return std::make_unique<btSphereShape>(r);
        }
        if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
            const int axis = static_cast<int>(capsule->Direction());
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(capsule->Radius() * across, kMin);
            const float cylinder = std::max(capsule->Height() * along - 2.f * r, 0.f);
            size = r;
            switch (capsule->Direction()) {
                case CapsuleCollider::Axis::X:
                    return std::make_unique<btCapsuleShapeX>(r, cylinder);
                case CapsuleCollider::Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                case CapsuleCollider::Axis::Y:
                    break;
            }
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        size = kMin;
        return std::make_unique<btSphereShape>(kMin);
    }

    static btTransform ObjectPose(const Transform& t) {
        return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
    }

    // ObjectPose(t) * b.offset, the same bits; the bases come from the body's last rotation when
    // the object has not turned since.
    static btTransform BodyPose(Body& b, const Transform& t) {
        const glm::quat rotation = t.Rotation();
        const btVector3 position = ToBt(t.Position());
        if (!b.rotationKept || std::memcmp(&rotation, &b.keptRotation, sizeof rotation) != 0) {
            const btTransform object(ToBt(rotation), position);
            const btTransform pose = object * b.offset;
            b.rotationKept = true;
            b.extentKept = false;
            b.keptRotation = rotation;
            b.keptObjectBasis = object.getBasis();
            b.keptBodyBasis = pose.getBasis();
            return pose;
        }
        const btTransform object(b.keptObjectBasis, position);
        return btTransform(b.keptBodyBasis, object(b.offset.getOrigin()));
    }

    Body* NewBody(Object& object, Kind kind, Rigidbody* rb, const std::vector<Collider*>& members,
                  const uint32_t* layerMasks, const glm::vec3& gravity) {
        auto* body = new Body();
        body->kind = kind;
        body->object = &object;
        body->rigidbody = rb;
        body->colliders = members;
        body->layer = std::clamp(object.Layer(), 0, kLayerCount - 1);
        const Transform& t = object.GetTransform();
        body->scale = t.LossyScale();
        body->stamp = t.ChangeStamp();
        body->seen = body->stamp;
        body->trigger = !members.empty() && std::all_of(members.begin(), members.end(),
                                                        [](Collider* c) { return c->IsTrigger(); });

        btCollisionShape* shape = nullptr;
        body->size = std::numeric_limits<float>::max();
        if (members.empty()) {
            body->shapes.push_back(std::make_unique<btEmptyShape>());
            shape = body->shapes.back().get();
            body->size = 0.f;
        } else if (members.size() == 1) {
            float size = 0.f;
            body->shapes.push_back(MakeShape(*members[0], body->scale, size));
            shape = body->shapes.back().get();
            body->size = size;
            body->offset.setOrigin(ToBt(members[0]->Center() * body->scale));
        } else {
            auto compound = std::make_unique<btCompoundShape>();
            for (Collider* c : members) {
                float size = 0.f;
                body->shapes.push_back(MakeShape(*c, body->scale, size));
                body->size = std::min(body->size, size);
                btTransform local = btTransform::getIdentity();
                local.setOrigin(ToBt(c->Center() * body->scale));
                compound->addChildShape(local, body->shapes.back().get());
            }
            shape = compound.get();
            body->shapes.push_back(std::move(compound));
            body->compound = true;
        }

        // Made here once (even for no offset, whose inverse is not bit for bit the identity), so
        // a write-back does not invert the offset again.
        body->offsetInverse = body->offset.inverse();

        const bool dynamic = kind == Kind::Dynamic;
        const float mass = dynamic ? rb->Mass() : 0.f;
        btVector3 inertia(0, 0, 0);
        if (dynamic && !members.empty()) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = ObjectPose(t) * body->offset;
        if (!members.empty()) {
            info.m_friction = members[0]->Friction();
            info.m_restitution = members[0]->Bounciness();
        }
        body->bt = std::make_unique<btRigidBody>(info);
        btRigidBody& bt = *body->bt;
        bt.setUserPointer(body);
        int flags = bt.getCollisionFlags();
        if (body->trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        if (kind == Kind::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        bt.setCollisionFlags(flags);

        if (dynamic) {
            body->simpleContacts = rb->SimpleContacts();
            bt.setDamping(1.f - std::exp(-rb->Drag()), 1.f - std::exp(-rb->AngularDrag()));
            if (rb->FreezeRotation()) {
                bt.setAngularFactor(0.f);
                // Such a body never spins (Rigidbody keeps its spin at zero and no torque gets
                // through the zero factor), so Bullet's gyroscopic step would only add zeros to
                // a torque impulse that is itself +0: leaving it out changes no bit.
                bt.setFlags(bt.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            }
            bt.setSleepingThresholds(0.05f, 0.05f);
            bt.setLinearVelocity(ToBt(rb->_velocity));
            bt.setAngularVelocity(ToBt(rb->_angularVelocity));
            // Bullet's own continuous collision only stops solids; triggers are swept by us.
            if (rb->Continuous() && body->size > 0.f && !body->trigger) {
                bt.setCcdMotionThreshold(body->size * 0.5f);
                bt.setCcdSweptSphereRadius(body->size * 0.8f);
            }
        }
        body->measured = dynamic || !body->trigger;
        int group = static_cast<int>(1u << body->layer);
        int mask = static_cast<int>(members.empty() ? 0u : layerMasks[body->layer]);
        body->queryOnly = mask == 0 && !dynamic;
        Enter(*body, group, mask);
        if (dynamic) {
            if (!rb->UseGravity()) {
                bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                bt.setGravity(btVector3(0, 0, 0));
            } else {
                bt.setGravity(ToBt(gravity));
            }
            if (rb->NeverSleep()) {
                bt.setActivationState(DISABLE_DEACTIVATION);
            }
        } else if (kind == Kind::Kinematic || body->trigger) {
            // Kinematic bodies and triggers must keep testing their overlaps even when nothing
            // around them moves.
            bt.forceActivationState(DISABLE_DEACTIVATION);
        }
        body->prevCenter = ToGlm(bt.getWorldTransform().getOrigin());
        body->center = body->prevCenter;
        body->index = bodies.size();
        bodies.push_back(body);
        return body;
    }

    void Rebuild(Object* object, ObjectRec& rec, const uint32_t* layerMasks,
                 const glm::vec3& gravity) {
        DropBodies(rec);
        rec.dirty = false;
        Rigidbody* rb = rec.rigidbody;
        if (rb && !rb->IsKinematic()) {
            std::vector<Collider*> solids, triggers;
            for (Collider* c : rec.colliders) {
                (c->IsTrigger() ? triggers : solids).push_back(c);
            }
            if (solids.empty()) {
                rec.bodies.push_back(
                    NewBody(*object, Kind::Dynamic, rb, triggers, layerMasks, gravity));
                return;
            }
            rec.bodies.push_back(NewBody(*object, Kind::Dynamic, rb, solids, layerMasks, gravity));
            // Triggers riding on a solid body follow it as kinematic shapes.
            for (Collider* c : triggers) {
                rec.bodies.push_back(
                    NewBody(*object, Kind::Kinematic, rb, {c}, layerMasks, gravity));
            }
            return;
        }
        for (Collider* c : rec.colliders) {
            rec.bodies.push_back(NewBody(*object, rb ? Kind::Kinematic : Kind::Static, rb, {c},
                                         layerMasks, gravity));
        }
    }

    void RebuildDirty(const uint32_t* layerMasks, const glm::vec3& gravity) {
        if (dirty.empty()) {
            return;
        }
        std::vector<Object*> list = std::move(dirty);
        dirty.clear();
        for (Object* o : list) {
            auto it = objects.find(o);
            if (it != objects.end() && it->second.dirty) {
                Rebuild(o, it->second, layerMasks, gravity);
            }
        }
    }

    // Bodies follow objects that game code moved. In a step (dt > 0) kinematic velocities are
    // measured and dynamic bodies get the forces and velocity changes asked for. Query-only
    // bodies follow only for a query on their layers (bit n of queryLayers = layer n).
    void SyncBodies(float dt, const uint32_t* layerMasks, const glm::vec3& gravity,
                    uint32_t queryLayers, uint64_t layerChanges) {
        // Layers are looked at only when some object's layer changed since the last sync.
        const bool relayered = layerChanges != seenLayerChanges;
        seenLayerChanges = layerChanges;
        auto skipped = [queryLayers](const Body& b) {
            return b.queryOnly && ((queryLayers >> b.layer) & 1u) == 0;
        };
        // A new layer or scale needs a new Bullet body. The stamps read here serve the pass
        // below too: rebuilding moves nothing.
        for (Body* b : bodies) {
            if (!relayered && skipped(*b)) {
                continue;
            }
            if (relayered && b->object->Layer() != b->layer) {
                auto it = objects.find(b->object);
                if (it != objects.end()) {
                    MarkDirty(b->object, it->second);
                }
                continue;
            }
            if (skipped(*b)) {
                continue;
            }
            const Transform& t = b->object->GetTransform();
            b->seen = t.ChangeStamp();
            if (b->seen != b->stamp && t.LossyScale() != b->scale) {
                auto it = objects.find(b->object);
                if (it != objects.end()) {
                    MarkDirty(b->object, it->second);
                }
            }
        }
        RebuildDirty(layerMasks, gravity);

        for (size_t i = 0; i < bodies.size(); ++i) {
            Body& b = *bodies[i];
            const uint64_t stamp = b.seen;
            const bool measured = b.measured;
            if ((stamp == b.stamp && (b.kind == Kind::Static || !measured)) || skipped(b)) {
                continue;  // never moved (nothing to send, no velocity to measure), or not asked
            }
            const Transform& t = b.object->GetTransform();
            btRigidBody& bt = *b.bt;
            if (stamp != b.stamp) {
                b.stamp = stamp;
                const btTransform pose = BodyPose(b, t);
                if (b.kind == Kind::Static && b.queryOnly) {
                    bt.setCollisionFlags(bt.getCollisionFlags() |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
                    bt.setWorldTransform(pose);
                    b.kind = Kind::Kinematic;
                } else if (b.kind == Kind::Static) {
                    // A static collider that moves is a kinematic one from now on.
                    world.removeRigidBody(&bt);
                    bt.setCollisionFlags(bt.getCollisionFlags() |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
                    bt.setWorldTransform(pose);
                    bt.setInterpolationWorldTransform(pose);
                    world.addRigidBody(&bt, static_cast<int>(1u << b.layer),
                                       static_cast<int>(layerMasks[b.layer]));
                    bt.forceActivationState(DISABLE_DEACTIVATION);
                    b.kind = Kind::Kinematic;
                } else if (b.kind == Kind::Dynamic) {
                    bt.setWorldTransform(pose);
                    bt.setInterpolationWorldTransform(pose);
                    bt.activate(true);
                } else {
                    bt.setWorldTransform(pose);
                }
                b.center = ToGlm(pose.getOrigin());
                if (dt <= 0.f) {
                    SendBounds(b);
                } else {
                    b.boundsStale = true;
                }
            }
            if (dt <= 0.f || !measured) {
                continue;
            }
            // Bullet moves only dynamic bodies; the others are where the sync put them.
            const glm::vec3 center =
                b.kind == Kind::Dynamic ? ToGlm(bt.getWorldTransform().getOrigin()) : b.center;
            if (b.kind == Kind::Dynamic) {
                PushState(bt, *b.rigidbody, dt);
                b.prevVelocity = ToGlm(bt.getLinearVelocity());
            } else if (b.kind == Kind::Kinematic) {
                b.prevVelocity = (center - b.prevCenter) / dt;
            }
            b.prevCenter = center;
        }
    }

    // Forces and velocity changes asked for since the last step.
    static void PushState(btRigidBody& bt, Rigidbody& rb, float dt) {
        if (rb._angularAcceleration != glm::vec3(0.f)) {
            rb._angularVelocity += rb._angularAcceleration * dt;
            rb._angularAcceleration = glm::vec3(0.f);
            rb._velocityDirty = true;
        }
        if (rb._velocityDirty) {
            bt.setLinearVelocity(ToBt(rb._velocity));
            bt.setAngularVelocity(ToBt(rb._angularVelocity));
            rb._velocityDirty = false;
        }
        if (rb._force != glm::vec3(0.f)) {
            bt.applyCentralForce(ToBt(rb._force));
            rb._force = glm::vec3(0.f);
        }
        if (rb._torque != glm::vec3(0.f)) {
            bt.applyTorque(ToBt(rb._torque));
            rb._torque = glm::vec3(0.f);
        }
        if (rb._torqueImpulse != glm::vec3(0.f)) {
            bt.applyTorqueImpulse(ToBt(rb._torqueImpulse));
            rb._torqueImpulse = glm::vec3(0.f);
        }
        if (rb._wakeRequested) {
            bt.activate(true);
            rb._wakeRequested = false;
        } else if (rb._sleepRequested && !rb.NeverSleep()) {
            bt.setLinearVelocity(btVector3(0, 0, 0));
            bt.setAngularVelocity(btVector3(0, 0, 0));
            bt.setActivationState(ISLAND_SLEEPING);
        }
        rb._sleepRequested = false;
    }

    void WriteBack() {
        // Kinematic and static bodies stay where the sync put them (their last centre is already
        // noted); sleeping bodies did not move.
        for (Body* b : bodies) {
            if (b->kind != Kind::Dynamic) {
                continue;
            }
            btRigidBody& bt = *b->bt;
            Rigidbody& rb = *b->rigidbody;
            rb._sleeping = !bt.isActive();
            if (rb._sleeping) {
                continue;
            }
            const btTransform pose = bt.getWorldTransform() * b->offsetInverse;
            Transform& t = b->object->GetTransform();
            t.SetPosition(ToGlm(pose.getOrigin()));
            t.SetRotation(ToGlm(pose.getRotation()));
            b->stamp = t.ChangeStamp();
            rb._velocity = ToGlm(bt.getLinearVelocity());
            rb._angularVelocity = ToGlm(bt.getAngularVelocity());
            // Bullet refreshes bounds before it moves bodies; queries until the next step must
            // find them where they are now. Their pairs are searched at the next step's update,
            // whose box holds this one.
            btVector3 lo, hi;
            QueryBounds(bt, lo, hi);
            physics_detail::LayerMoveForQueries(*broadphase, *bt.getBroadphaseHandle(), lo, hi);
            ++world.boundsSent;
        }
    }

    void AddTouch(Body& ba, int childA, Body& bb, int childB, const ContactPoint& onA,
                  float distance) {
        Collider* ca = ba.ColliderAt(childA);
        Collider* cb = bb.ColliderAt(childB);
        if (!ca || !cb) {
            return;
        }
        Pair p;
        p.trigger = ca->IsTrigger() || cb->IsTrigger();
        ContactPoint contact = onA;
        p.velocityA = ba.prevVelocity;
        p.velocityB = bb.prevVelocity;
        uint64_t ka = ca->_order;
        uint64_t kb = cb->_order;
        if (kb < ka) {
            std::swap(ka, kb);
            std::swap(ca, cb);
            std::swap(p.velocityA, p.velocityB);
            contact.normal = -contact.normal;
        }
        p.key = {ka, kb};
        p.a = ca;
        p.b = cb;
        p.minDistance = distance;
        p.contacts.push_back(contact);
        current.push_back(std::move(p));
    }

    void CollectManifolds() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* ba = static_cast<Body*>(m->getBody0()->getUserPointer());
            auto* bb = static_cast<Body*>(m->getBody1()->getUserPointer());
            if (!ba || !bb) {
                continue;
            }
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& cp = m->getContactPoint(j);
                if (cp.getDistance() > kKeepTouch) {
                    continue;
                }
                ContactPoint c;
                c.point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                c.normal = ToGlm(cp.m_normalWorldOnB);
                c.separation = cp.getDistance();
                AddTouch(*ba, cp.m_index0, *bb, cp.m_index1, c, cp.getDistance());
            }
        }
    }

    struct RayHit {
        Body* body;
        int child;
        float t;
        glm::vec3 normal;
    };

    struct BroadphaseRay : btBroadphaseRayCallback {
        std::vector<Body*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (auto* b = static_cast<Body*>(o->getUserPointer())) {
                out->push_back(b);
            }
            return true;
        }
    };
    std::vector<Body*> rayCandidates;

    // The hits of a ray (unit dir) up to length on bodies that accept() lets through, sorted
    // nearest first; only the nearest with nearestOnly. Shapes are tested exactly here: Bullet's
    // general convex cast is either slow or millimetres off on capsules.
    template <class Accept>
    void CastRay(const glm::vec3& from, const glm::vec3& dir, float length, bool nearestOnly,
                 uint32_t layers, Accept&& accept, std::vector<RayHit>& hits) {
        hits.clear();
        rayCandidates.clear();
        BroadphaseRay cb;
        cb.out = &rayCandidates;
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / dir[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.f;
        }
        cb.m_lambda_max = length;
        const glm::vec3 to = from + dir * length;
        if (length < kShortRay) {
            // A short segment's bounding box finds the same candidates for less than a ray walk.
            physics_detail::LayerAabbTest(*broadphase, ToBt(glm::min(from, to)),
                                          ToBt(glm::max(from, to)), layers, cb);
        } else {
            physics_detail::LayerRayTest(*broadphase, ToBt(from), ToBt(to), layers, cb);
        }
        // Nearest first; of two at the same distance, the collider enabled first, so the answer
        // never depends on the order the broadphase lists its candidates in.
        auto before = [](const RayHit& x, const RayHit& y) {
            if (x.t != y.t) {
                return x.t < y.t;
            }
            return x.body->ColliderAt(x.child)->_order < y.body->ColliderAt(y.child)->_order;
        };
        for (Body* b : rayCandidates) {
            if (b->colliders.empty() || !accept(*b)) {
                continue;
            }
            const float limit = nearestOnly && !hits.empty() ? hits[0].t : length;
            RayHit hit{b, -1, 0.f, glm::vec3(0.f)};
            if (RayShape(*b->bt->getCollisionShape(), b->bt->getWorldTransform(), from, dir, limit,
                         hit)) {
                if (!nearestOnly) {
                    hits.push_back(hit);
                } else if (hits.empty() || before(hit, hits[0])) {
                    hits.assign(1, hit);
                }
            }
        }
        std::sort(hits.begin(), hits.end(), before);
    }

    static bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r,
                          float maxT, float& t, glm::vec3& n) {
        const glm::vec3 m = o - c;
        const float b = glm::dot(m, d);
        const float cc = glm::dot(m, m) - r * r;
        if (cc <= 0.f || b > 0.f) {
            return false;  // starts inside, or moves away
        }
        const float disc = b * b - cc;
        if (disc < 0.f) {
            return false;
        }
        const float hit = -b - std::sqrt(disc);
        if (hit < 0.f || hit > maxT) {
            return false;
        }
        t = hit;
        n = (m + d * hit) / r;
        return true;
    }

    static bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& p0,
                           const glm::vec3& p1, float r, float maxT, float& t, glm::vec3& n) {
        const glm::vec3 ba = p1 - p0;
        const float baba = glm::dot(ba, ba);
        if (baba < 1e-12f) {
            return RaySphere(o, d, p0, r, maxT, t, n);
        }
        const glm::vec3 oa = o - p0;
        const float baoa = glm::dot(ba, oa);
        const glm::vec3 nearest = p0 + ba * std::clamp(baoa / baba, 0.f, 1.f);
        const glm::vec3 off = o - nearest;
        if (glm::dot(off, off) <= r * r) {
            return false;  // starts inside
        }
        const float bard = glm::dot(ba, d);
        const float a = baba - bard * bard;
        float y = baoa;  // where along the axis the ray meets the cylinder (× baba)
        if (a > 1e-9f * baba) {
            const float b = baba * glm::dot(d, oa) - baoa * bard;
            const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = b * b - a * c;
            if (h < 0.f) {
                return false;
            }
            const float tc = (-b - std::sqrt(h)) / a;
            y = baoa + tc * bard;
            if (y > 0.f && y < baba) {
                if (tc < 0.f || tc > maxT) {
                    return false;
                }
                t = tc;
                n = (oa + d * tc - ba * (y / baba)) / r;
                return true;
            }
        } else {
            // Along the axis: it can only come in through a cap, and only from within the radius.
            const glm::vec3 perp = oa - ba * (baoa / baba);
            if (glm::dot(perp, perp) > r * r) {
                return false;
            }
            y = bard > 0.f ? -1.f : baba + 1.f;
        }
        return RaySphere(o, d, y <= 0.f ? p0 : p1, r, maxT, t, n);
    }

    static bool RayBox(const glm::vec3& o, const glm::vec3& d, const btTransform& pose,
                       const glm::vec3& half, float maxT, float& t, glm::vec3& n) {
        const btMatrix3x3& basis = pose.getBasis();
        const glm::vec3 lo = ToGlm(basis.transpose() * (ToBt(o) - pose.getOrigin()));
        const glm::vec3 ld = ToGlm(basis.transpose() * ToBt(d));
        if (std::abs(lo.x) <= half.x && std::abs(lo.y) <= half.y && std::abs(lo.z) <= half.z) {
            return false;  // starts inside
        }
        float tmin = -std::numeric_limits<float>::max();
        float tmax = std::numeric_limits<float>::max();
        int axis = 0;
        float sign = 1.f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(ld[i]) < 1e-9f) {
                if (std::abs(lo[i]) > half[i]) {
                    return false;
                }
                continue;
            }
            float t1 = (-half[i] - lo[i]) / ld[i];
            float t2 = (half[i] - lo[i]) / ld[i];
            if (t1 > t2) {
                std::swap(t1, t2);
            }
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = ld[i] > 0.f ? -1.f : 1.f;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) {
                return false;
            }
        }
        if (tmin < 0.f || tmin > maxT) {
            return false;
        }
        t = tmin;
        btVector3 local(0, 0, 0);
        local[axis] = sign;
        n = ToGlm(basis * local);
        return true;
    }

    static bool RayShape(const btCollisionShape& shape, const btTransform& pose, const glm::vec3& o,
                         const glm::vec3& d, float maxT, RayHit& hit) {
        switch (shape.getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                const auto& sphere = static_cast<const btSphereShape&>(shape);
                return RaySphere(o, d, ToGlm(pose.getOrigin()), sphere.getRadius(), maxT, hit.t,
                                 hit.normal);
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& capsule = static_cast<const btCapsuleShape&>(shape);
                btVector3 axis(0, 0, 0);
                axis[capsule.getUpAxis()] = capsule.getHalfHeight();
                const btVector3 p0 = pose * (-axis);
                const btVector3 p1 = pose * axis;
                return RayCapsule(o, d, ToGlm(p0), ToGlm(p1), capsule.getRadius(), maxT, hit.t,
                                  hit.normal);
            }
            case BOX_SHAPE_PROXYTYPE: {
                const auto& box = static_cast<const btBoxShape&>(shape);
                return RayBox(o, d, pose, ToGlm(box.getHalfExtentsWithMargin()), maxT, hit.t,
                              hit.normal);
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                bool any = false;
                for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                    RayHit child = hit;
                    const float limit = any ? hit.t : maxT;
                    if (RayShape(*compound.getChildShape(i), pose * compound.getChildTransform(i),
                                 o, d, limit, child)) {
                        hit = child;
                        hit.child = i;
                        any = true;
                    }
                }
                return any;
            }
            default:
                return false;
        }
    }

    // Calls found(child) for each part of the shape that the sphere overlaps (child -1 for a
    // shape that is not a compound).
    template <class F>
    static void SphereTouches(const btCollisionShape& shape, const btTransform& pose,
                              const glm::vec3& c, float r, F&& found, int child = -1) {
        switch (shape.getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                const float reach = r + static_cast<const btSphereShape&>(shape).getRadius();
                const glm::vec3 d = c - ToGlm(pose.getOrigin());
                if (glm::dot(d, d) <= reach * reach) {
                    found(child);
                }
                return;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& capsule = static_cast<const btCapsuleShape&>(shape);
                btVector3 axis(0, 0, 0);
                axis[capsule.getUpAxis()] = capsule.getHalfHeight();
                const glm::vec3 p0 = ToGlm(pose * (-axis));
                const glm::vec3 ba = ToGlm(pose * axis) - p0;
                const float baba = glm::dot(ba, ba);
                const float s =
                    baba > 0.f ? std::clamp(glm::dot(c - p0, ba) / baba, 0.f, 1.f) : 0.f;
                const glm::vec3 d = c - (p0 + ba * s);
                const float reach = r + capsule.getRadius();
                if (glm::dot(d, d) <= reach * reach) {
                    found(child);
                }
                return;
            }
            case BOX_SHAPE_PROXYTYPE: {
                const glm::vec3 half =
                    ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
                const glm::vec3 local = ToGlm(pose.invXform(ToBt(c)));
                const glm::vec3 d = local - glm::clamp(local, -half, half);
                if (glm::dot(d, d) <= r * r) {
                    found(child);
                }
                return;
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                    SphereTouches(*compound.getChildShape(i), pose * compound.getChildTransform(i),
                                  c, r, found, i);
                }
                return;
            }
            default:
                return;
        }
    }

    std::vector<RayHit> sweepHits;

    void Sweep(const uint32_t* layerMasks) {
        for (Body* b : bodies) {
            if (b->kind != Kind::Dynamic || b->colliders.empty() || !b->bt->isActive()) {
                continue;
            }
            const glm::vec3 from = b->prevCenter;
            const glm::vec3 to = ToGlm(b->bt->getWorldTransform().getOrigin());
            const float travelled = glm::distance(from, to);
            if (travelled <= 1e-6f || (!b->rigidbody->Continuous() && travelled <= b->size)) {
                continue;
            }
            const Body* self = b;
            // Solids are Bullet's business (its continuous collision); the sweep finds triggers.
            auto accept = [self, layerMasks](const Body& other) {
                return other.object != self->object && (other.trigger || self->trigger) &&
                       (layerMasks[self->layer] & (1u << other.layer)) != 0 &&
                       (layerMasks[other.layer] & (1u << self->layer)) != 0;
            };
            const glm::vec3 dir = (to - from) / travelled;
            CastRay(from, dir, travelled, false, layerMasks[self->layer], accept, sweepHits);
            for (const RayHit& hit : sweepHits) {
                ContactPoint c;
                c.point = from + dir * hit.t;
                c.normal = hit.normal;  // the other's surface faces the projectile
                c.separation = 0.f;
                AddTouch(*b, 0, *hit.body, hit.child, c, 0.f);
            }
        }
    }

    // Sorts this step's touches, merges the points of one pair and drops pairs that do not
    // touch (yet).
    void FinishPairs() {
        std::sort(current.begin(), current.end(),
                  [](const Pair& x, const Pair& y) { return x.key < y.key; });
        std::vector<Pair> merged;
        merged.reserve(current.size());
        for (Pair& p : current) {
            if (!merged.empty() && merged.back().key == p.key) {
                Pair& m = merged.back();
                m.minDistance = std::min(m.minDistance, p.minDistance);
                m.contacts.insert(m.contacts.end(), p.contacts.begin(), p.contacts.end());
            } else {
                merged.push_back(std::move(p));
            }
        }
        current.clear();
        for (Pair& p : merged) {
            const bool wasTouching = std::binary_search(previous.begin(), previous.end(), p.key);
            const float enter = p.trigger ? 0.f : kSolidTouch;
            if (wasTouching || p.minDistance <= enter) {
                current.push_back(std::move(p));
            }
        }
    }
};

// ---------------------------------------------------------------- the system

namespace {

// What the game registered at start-up: layer names and the matrix new worlds start from.
struct LayerTable {
    mutable std::mutex mutex;
    std::string names[Physics::kLayerCount];
    uint32_t masks[Physics::kLayerCount];
    uint32_t defaultRays = Physics::kDefaultRaycastLayers;
    LayerTable() {
        std::fill(std::begin(masks), std::end(masks), Physics::kAllLayers);
        names[Physics::kDefaultLayer] = "Default";
        names[Physics::kIgnoreRaycastLayer] = "Ignore Raycast";
    }
};

LayerTable& Layers() {
    static LayerTable table;
    return table;
}

}  // namespace

Physics::Physics(World& world) : _world(world), _impl(std::make_unique<Impl>()) {
    {
        const LayerTable& table = Layers();
        std::lock_guard lock(table.mutex);
        std::copy(std::begin(table.masks), std::end(table.masks), std::begin(_layerMasks));
    }
    _impl->world.setGravity(ToBt(_gravity));
}

Physics::~Physics() {
    // Components that outlive us (never in a World's normal teardown) must not call back.
    for (auto& [object, rec] : _impl->objects) {
        for (Collider* c : rec.colliders) {
            c->_physics = nullptr;
        }
        if (rec.rigidbody) {
            rec.rigidbody->_physics = nullptr;
        }
    }
}

void Physics::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
}

void Physics::NameLayer(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        return;
    }
    LayerTable& table = Layers();
    std::lock_guard lock(table.mutex);
    table.names[layer] = std::move(name);
}

std::string Physics::LayerName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    const LayerTable& table = Layers();
    std::lock_guard lock(table.mutex);
    return table.names[layer];
}

void Physics::SetDefaultLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        return;
    }
    LayerTable& table = Layers();
    std::lock_guard lock(table.mutex);
    if (collide) {
        table.masks[layerA] |= 1u << layerB;
        table.masks[layerB] |= 1u << layerA;
    } else {
        table.masks[layerA] &= ~(1u << layerB);
        table.masks[layerB] &= ~(1u << layerA);
    }
}

void Physics::SkipInDefaultRays(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return;
    }
    LayerTable& table = Layers();
    std::lock_guard lock(table.mutex);
    table.defaultRays &= ~(1u << layer);
}

uint32_t Physics::DefaultRaycastMask() {
    const LayerTable& table = Layers();
    std::lock_guard lock(table.mutex);
    return table.defaultRays;
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        return;
    }
    const uint32_t bitA = 1u << layerA;
    const uint32_t bitB = 1u << layerB;
    // Unchanged: keep the bodies. Rebuilding them all (in hash order) would cost every caller
    // that sets its layers on creation a full rebuild and make a replay depend on addresses.
    if (LayersCollide(layerA, layerB) == collide) {
        return;
    }
    if (collide) {
        _layerMasks[layerA] |= bitB;
        _layerMasks[layerB] |= bitA;
    } else {
        _layerMasks[layerA] &= ~bitB;
        _layerMasks[layerB] &= ~bitA;
    }
    // Existing broadphase pairs were made under the old matrix: rebuild every body, in the order
    // their colliders registered, so that a replay does not depend on addresses.
    std::vector<std::pair<uint64_t, Object*>> order;
    order.reserve(_impl->objects.size());
    for (auto& [object, rec] : _impl->objects) {
        uint64_t first = UINT64_MAX;
        for (const Collider* c : rec.colliders) {
            first = std::min(first, c->_order);
        }
        order.emplace_back(first, object);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [first, object] : order) {
        _impl->MarkDirty(object, _impl->objects[object]);
    }
}

bool Physics::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        return false;
    }
    return (_layerMasks[layerA] & (1u << layerB)) != 0;
}

size_t Physics::BodyCount() const {
    return _impl->bodies.size();
}

size_t Physics::ContactPairCount() const {
    return _impl->previous.size();
}

size_t Physics::BroadphasePairCount() const {
    return static_cast<size_t>(
        _impl->broadphase->getOverlappingPairCache()->getNumOverlappingPairs());
}

uint64_t Physics::BoundsSent() const {
    return _impl->world.boundsSent;
}

uint64_t Physics::BroadphasePairTests() const {
    return physics_detail::LayerPairTests(*_impl->broadphase);
}

void Physics::SyncTransforms() const {
    SyncTransforms(kAllLayers);
}

void Physics::SyncTransforms(uint32_t layerMask) const {
    _impl->SyncBodies(0.f, _layerMasks, _gravity, layerMask, _world.LayerChanges());
}

// ---------------------------------------------------------------- registration

void Physics::AddCollider(Collider& collider) {
    Object* object = &collider.GetObject();
    auto& rec = _impl->objects[object];
    if (std::find(rec.colliders.begin(), rec.colliders.end(), &collider) == rec.colliders.end()) {
        rec.colliders.push_back(&collider);
        object->WatchLayer();  // a new layer needs a new body
    }
    collider._physics = this;
    if (collider._order == 0) {
        collider._order = ++_impl->nextOrder;
    }
    _impl->MarkDirty(object, rec);
}

void Physics::RemoveCollider(Collider& collider) {
    collider._physics = nullptr;
    Object* object = &collider.GetObject();
    auto it = _impl->objects.find(object);
    if (it == _impl->objects.end()) {
        return;
    }
    auto& rec = it->second;
    const auto kept = std::remove(rec.colliders.begin(), rec.colliders.end(), &collider);
    if (kept != rec.colliders.end()) {
        object->UnwatchLayer();
    }
    rec.colliders.erase(kept, rec.colliders.end());
    _impl->DropBodies(rec);
    if (rec.colliders.empty() && !rec.rigidbody) {
        _impl->objects.erase(it);
        return;
    }
    _impl->MarkDirty(object, rec);
}

void Physics::ColliderChanged(Collider& collider) {
    auto it = _impl->objects.find(&collider.GetObject());
    if (it != _impl->objects.end()) {
        _impl->MarkDirty(it->first, it->second);
    }
}

void Physics::RigidbodyChanged(Rigidbody& body) {
    Object* object = &body.GetObject();
    auto& rec = _impl->objects[object];
    if (rec.rigidbody && rec.rigidbody != &body) {
        return;  // one body per object: the first enabled one counts
    }
    rec.rigidbody = &body;
    body._physics = this;
    _impl->MarkDirty(object, rec);
}

void Physics::RigidbodyRemoved(Rigidbody& body) {
    body._physics = nullptr;
    Object* object = &body.GetObject();
    auto it = _impl->objects.find(object);
    if (it == _impl->objects.end() || it->second.rigidbody != &body) {
        return;
    }
    auto& rec = it->second;
    rec.rigidbody = nullptr;
    _impl->DropBodies(rec);
    if (rec.colliders.empty()) {
        _impl->objects.erase(it);
        return;
    }
    _impl->MarkDirty(object, rec);
}

// ---------------------------------------------------------------- the step

namespace {

// Calls hook on every active, enabled component of the receiver's object. Objects being destroyed
// take part in no more contacts, so each call first checks that neither side went away (or was
// switched off) through what an earlier call did.
template <class F>
void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, F&& hook) {
    auto live = [](Collider* c) {
        return c && c->IsActiveAndEnabled() && !c->GetObject().IsDestroying();
    };
    Collider* r = receiver.Get();
    if (!live(r) || !live(other.Get())) {
        return;
    }
    std::vector<Ref<Component>> targets;
    for (const auto& c : r->GetObject().Components()) {
        targets.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        Collider* o = other.Get();
        if (!c || !live(receiver.Get()) || !live(o) || !c->IsActiveAndEnabled()) {
            continue;
        }
        hook(*c, *o);
    }
}

Rigidbody* BodyOf(Collider& c) {
    return c.AttachedRigidbody();
}

}  // namespace

void Physics::OnFixedStep(float dt) {
    Impl& impl = *_impl;
    impl.SyncBodies(dt, _layerMasks, _gravity, 0u, _world.LayerChanges());
    impl.world.stepSimulation(dt, 0, dt);
    ++_stepCount;
    impl.WriteBack();

    impl.current.clear();
    impl.CollectManifolds();
    impl.Sweep(_layerMasks);
    impl.FinishPairs();

    std::vector<Impl::Pair> pairs = std::move(impl.current);
    impl.current.clear();
    std::vector<Impl::PairKey> previous = std::move(impl.previous);
    impl.previous.clear();
    impl.previous.reserve(pairs.size());
    for (const auto& p : pairs) {
        impl.previous.push_back(p.key);
    }

    // Everything above is done; from here on callbacks may do what they like.
    for (const auto& p : pairs) {
        const bool staying = std::binary_search(previous.begin(), previous.end(), p.key);
        if (p.trigger) {
            if (staying) {
                Deliver(p.a, p.b, [](Component& c, Collider& o) { c.OnTriggerStay(o); });
                Deliver(p.b, p.a, [](Component& c, Collider& o) { c.OnTriggerStay(o); });
            } else {
                Deliver(p.a, p.b, [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
                Deliver(p.b, p.a, [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
            }
            continue;
        }
        if (staying) {
            continue;
        }
        auto collide = [&p](bool fromA) {
            return [&p, fromA](Component& c, Collider& o) {
                Collision col;
                col.collider = &o;
                col.object = &o.GetObject();
                col.rigidbody = BodyOf(o);
                col.relativeVelocity =
                    fromA ? p.velocityA - p.velocityB : p.velocityB - p.velocityA;
                col.contacts = p.contacts;
                if (!fromA) {
                    for (auto& cp : col.contacts) {
                        cp.normal = -cp.normal;
                    }
                }
                c.OnCollisionEnter(col);
            };
        };
        Deliver(p.a, p.b, collide(true));
        Deliver(p.b, p.a, collide(false));
    }
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) const {
    return Raycast(ray, maxDistance, DefaultRaycastMask(), true);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) const {
    std::vector<RaycastHit> hits = CastRay(ray, maxDistance, layerMask, hitTriggers, true);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) const {
    return RaycastAll(ray, maxDistance, DefaultRaycastMask(), true);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            bool hitTriggers) const {
    return CastRay(ray, maxDistance, layerMask, hitTriggers, false);
}

std::vector<RaycastHit> Physics::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                         bool hitTriggers, bool nearestOnly) const {
    std::vector<RaycastHit> out;
    const float dirLength = glm::length(ray.direction);
    if (!(maxDistance > 0.f) || !(dirLength > 0.f)) {
        return out;
    }
    SyncTransforms(layerMask);
    const float length = std::min(maxDistance, kMaxRayLength);
    const glm::vec3 dir = ray.direction / dirLength;
    auto accept = [layerMask, hitTriggers](const Impl::Body& b) {
        return (layerMask & (1u << b.layer)) != 0 && (hitTriggers || !b.trigger) &&
               !b.object->IsDestroying() && b.object->ActiveInHierarchy();
    };
    std::vector<Impl::RayHit> hits;
    _impl->CastRay(ray.origin, dir, length, nearestOnly, layerMask, accept, hits);
    out.reserve(hits.size());
    for (const auto& h : hits) {
        RaycastHit hit;
        hit.distance = h.t;
        hit.point = ray.origin + dir * h.t;
        hit.normal = glm::normalize(h.normal);
        hit.collider = h.body->ColliderAt(h.child);
        hit.object = h.body->object;
        out.push_back(hit);
    }
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask) const {
    std::vector<Collider*> out;
    if (!(radius > 0.f)) {
        return out;
    }
    SyncTransforms(layerMask);
    Impl& impl = *_impl;
    impl.rayCandidates.clear();
    Impl::BroadphaseRay cb;
    cb.out = &impl.rayCandidates;
    physics_detail::LayerAabbTest(*impl.broadphase, ToBt(center - glm::vec3(radius)),
                                  ToBt(center + glm::vec3(radius)), layerMask, cb);
    for (Impl::Body* b : impl.rayCandidates) {
        if (b->colliders.empty() || (layerMask & (1u << b->layer)) == 0 ||
            b->object->IsDestroying() || !b->object->ActiveInHierarchy()) {
            continue;
        }
        impl.SphereTouches(*b->bt->getCollisionShape(), b->bt->getWorldTransform(), center, radius,
                           [&](int child) { out.push_back(b->ColliderAt(child)); });
    }
    std::sort(out.begin(), out.end(),
              [](Collider* x, Collider* y) { return x->_order < y->_order; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace engine
