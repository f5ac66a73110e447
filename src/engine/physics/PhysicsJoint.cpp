#include "engine/physics/PhysicsJoint.h"

#if defined(__SSE2__) && !defined(__FMA__) && !defined(__FP_FAST_FMAF)
#include <xmmintrin.h>
#define BATTLESTRIP_JOINT_LANES 1
#else
#define BATTLESTRIP_JOINT_LANES 0
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Velocity state of one body during a solve.
struct BodyState {
    Rigidbody* rb = nullptr;
    glm::vec3 position{0.f};
    glm::vec3 scale{1.f};  // the object's lossy scale, read once per step
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 v{0.f};
    glm::vec3 w{0.f};
    float invMass = 0.f;
    glm::mat3 invInertia{0.f};  // world space
    bool touched = false;
};

enum InertiaShape : uint8_t { kNoShape, kBox, kSphere, kCapsule, kOtherShape };

glm::mat3 Skew(const glm::vec3& r) {
    // Column-major: Skew(r) * x == cross(r, x).
    return glm::mat3(0.f, r.z, -r.y, -r.z, 0.f, r.x, r.y, -r.x, 0.f);
}

}  // namespace

// Principal moments of the body's first collider, in its object's frame (`scale`: the object's
// lossy scale). That collider is looked up again only once the one found before is gone, so a
// step costs no component search.
glm::vec3 JointLocalInertia(Rigidbody& rb, float mass, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    Collider* c = rb._inertiaCollider.Get();
    if (!c || c->IsDestroying()) {
        c = rb.GetObject().GetComponent<Collider>();
        rb._inertiaCollider = c;
        rb._inertiaShape = !c                                  ? kNoShape
                           : dynamic_cast<BoxCollider*>(c)     ? kBox
                           : dynamic_cast<SphereCollider*>(c)  ? kSphere
                           : dynamic_cast<CapsuleCollider*>(c) ? kCapsule
                                                               : kOtherShape;
    }
    const uint8_t shape = rb._inertiaShape;
    if (shape == kBox) {
        const glm::vec3 e = static_cast<const BoxCollider*>(c)->Size() * s;
        return mass / 12.f *
               glm::vec3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y);
    }
    if (shape == kCapsule) {
        const auto* capsule = static_cast<const CapsuleCollider*>(c);
        const int axis = static_cast<int>(capsule->Direction());
        const float r = capsule->Radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float h = capsule->Height() * s[axis];
        glm::vec3 inertia(mass * (3.f * r * r + h * h) / 12.f);
        inertia[axis] = 0.5f * mass * r * r;
        return inertia;
    }
    float r = 0.5f;
    if (shape == kSphere) {
        r = static_cast<const SphereCollider*>(c)->Radius() * std::max({s.x, s.y, s.z});
    }
    return glm::vec3(0.4f * mass * r * r);
}

namespace {

BodyState MakeState(Rigidbody* rb) {
    BodyState b;
    b.rb = rb;
    if (!rb) {
        return b;
    }
    const Transform& t = rb->GetTransform();
    b.position = t.Position();
    b.rotation = t.Rotation();
    b.scale = t.LossyScale();
    b.v = rb->Velocity();
    b.w = rb->AngularVelocity();
    const bool movable =
        rb->IsActiveAndEnabled() && !rb->IsKinematic() && !rb->IsSleeping() && rb->Mass() > 0.f;
    if (!movable) {
        return b;
    }
    b.invMass = 1.f / rb->Mass();
    if (!rb->FreezeRotation()) {
        const glm::vec3 inertia = JointLocalInertia(*rb, rb->Mass(), b.scale);
        const glm::mat3 r = glm::mat3_cast(b.rotation);
        glm::mat3 inv(0.f);
        for (int i = 0; i < 3; ++i) {
            inv[i][i] = inertia[i] > 1e-9f ? 1.f / inertia[i] : 0.f;
        }
        b.invInertia = r * inv * glm::transpose(r);
    }
    return b;
}

struct Link {
    PhysicsJoint* joint;
    size_t a, b;
    glm::vec3 localA, localB;
    glm::mat3 invK{0.f};
    glm::vec3 rA{0.f}, rB{0.f};
    glm::vec3 bias{0.f};
    float damping = 0.f;
};

// The velocity iterations in plain floats: each joint in turn corrects both bodies so that its
// anchors move together and close a share of their gap.
void SolvePlain(std::vector<BodyState>& states, const std::vector<Link>& links, int iterations) {
    for (int iter = 0; iter < iterations; ++iter) {
        for (const Link& l : links) {
            BodyState& a = states[l.a];
            BodyState& b = states[l.b];
            const glm::vec3 velA = a.v + glm::cross(a.w, l.rA);
            const glm::vec3 velB = b.v + glm::cross(b.w, l.rB);
            const glm::vec3 impulse = l.invK * -(velA - velB + l.bias);
            a.v += impulse * a.invMass;
            a.w += a.invInertia * glm::cross(l.rA, impulse);
            b.v -= impulse * b.invMass;
            b.w -= b.invInertia * glm::cross(l.rB, impulse);
        }
    }
}

#if BATTLESTRIP_JOINT_LANES
// The same iterations with a vector's x, y, z in three lanes of one register (the fourth is
// unused). Every lane does the plain path's float operations in its order, each rounded on its
// own (no fused multiply-add on this target), so the results agree to the bit.
struct alignas(16) LaneBody {
    __m128 v, w;
    __m128 i0, i1, i2;  // the inverse inertia's columns
    __m128 invMass;
};
struct alignas(16) LaneLink {
    __m128 rA, rB, bias;
    __m128 k0, k1, k2;  // invK's columns
    uint32_t a, b;
};

inline __m128 Lanes(const glm::vec3& v) {
    return _mm_setr_ps(v.x, v.y, v.z, 0.f);
}
inline glm::vec3 FromLanes(__m128 m) {
    alignas(16) float f[4];
    _mm_store_ps(f, m);
    return {f[0], f[1], f[2]};
}
// glm::cross: (x.y y.z - y.y x.z, x.z y.x - y.z x.x, x.x y.y - y.x x.y).
inline __m128 Cross(__m128 x, __m128 y) {
    const __m128 xYzx = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 xZxy = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 yYzx = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 yZxy = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(xYzx, yZxy), _mm_mul_ps(yYzx, xZxy));
}
// glm's mat3 * vec3: m[0] v.x + m[1] v.y + m[2] v.z, added left to right.
inline __m128 Times(__m128 c0, __m128 c1, __m128 c2, __m128 v) {
    const __m128 x = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, y)), _mm_mul_ps(c2, z));
}

void SolveInLanes(std::vector<BodyState>& states, const std::vector<Link>& links, int iterations) {
    static thread_local std::vector<LaneBody> bodies;
    static thread_local std::vector<LaneLink> lanes;
    bodies.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        const BodyState& s = states[i];
        LaneBody& b = bodies[i];
        b.v = Lanes(s.v);
        b.w = Lanes(s.w);
        b.i0 = Lanes(s.invInertia[0]);
        b.i1 = Lanes(s.invInertia[1]);
        b.i2 = Lanes(s.invInertia[2]);
        b.invMass = _mm_set1_ps(s.invMass);
    }
    lanes.resize(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        const Link& l = links[i];
        LaneLink& x = lanes[i];
        x.rA = Lanes(l.rA);
        x.rB = Lanes(l.rB);
        x.bias = Lanes(l.bias);
        x.k0 = Lanes(l.invK[0]);
        x.k1 = Lanes(l.invK[1]);
        x.k2 = Lanes(l.invK[2]);
        x.a = static_cast<uint32_t>(l.a);
        x.b = static_cast<uint32_t>(l.b);
    }
    const __m128 sign = _mm_set1_ps(-0.f);
    for (int iter = 0; iter < iterations; ++iter) {
        for (const LaneLink& l : lanes) {
            // a and b may be one body: each update is stored before the next one reads.
            LaneBody& a = bodies[l.a];
            LaneBody& b = bodies[l.b];
            const __m128 velA = _mm_add_ps(a.v, Cross(a.w, l.rA));
            const __m128 velB = _mm_add_ps(b.v, Cross(b.w, l.rB));
            const __m128 gap = _mm_add_ps(_mm_sub_ps(velA, velB), l.bias);
            const __m128 impulse = Times(l.k0, l.k1, l.k2, _mm_xor_ps(gap, sign));
            a.v = _mm_add_ps(a.v, _mm_mul_ps(impulse, a.invMass));
            a.w = _mm_add_ps(a.w, Times(a.i0, a.i1, a.i2, Cross(l.rA, impulse)));
            b.v = _mm_sub_ps(b.v, _mm_mul_ps(impulse, b.invMass));
            b.w = _mm_sub_ps(b.w, Times(b.i0, b.i1, b.i2, Cross(l.rB, impulse)));
        }
    }
    for (size_t i = 0; i < states.size(); ++i) {
        states[i].v = FromLanes(bodies[i].v);
        states[i].w = FromLanes(bodies[i].w);
    }
}
#endif

}  // namespace

// ---- PhysicsJoint ----

Rigidbody* PhysicsJoint::OwnBody() {
    Rigidbody* rb = _own.Get();
    if (!rb || rb->IsDestroying()) {
        rb = GetObject().GetComponent<Rigidbody>();
        _own = rb;
    }
    return rb;
}

Rigidbody* PhysicsJoint::ConnectedBody() const {
    return _connected.Get();
}

void PhysicsJoint::SetConnectedBody(Rigidbody* body) {
    _connected = body;
}

void PhysicsJoint::SetAngularDamping(float share) {
    _angularDamping = std::clamp(share, 0.f, 1.f);
}

glm::vec3 PhysicsJoint::WorldAnchor() const {
    return GetTransform().TransformPoint(_anchor);
}

glm::vec3 PhysicsJoint::WorldConnectedAnchor() const {
    if (Rigidbody* other = _connected.Get()) {
        return other->GetTransform().TransformPoint(_connectedAnchor);
    }
    return _connectedAnchor;
}

float PhysicsJoint::Gap() const {
    return glm::distance(WorldAnchor(), WorldConnectedAnchor());
}

void PhysicsJoint::OnEnable() {
    GetWorld().GetSystem<JointSolver>().Add(*this);
}

void PhysicsJoint::OnDisable() {
    if (JointSolver* solver = GetWorld().FindSystem<JointSolver>()) {
        solver->Remove(*this);
    }
}

// ---- JointSolver ----

void JointSolver::Add(PhysicsJoint& joint) {
    if (std::find(_joints.begin(), _joints.end(), Ref<PhysicsJoint>(joint)) == _joints.end()) {
        _joints.push_back(joint);
    }
}

void JointSolver::Remove(PhysicsJoint& joint) {
    auto it = std::find(_joints.begin(), _joints.end(), Ref<PhysicsJoint>(joint));
    if (it != _joints.end()) {
        _joints.erase(it);
    }
}

void JointSolver::OnFixedStep(float dt) {
    std::erase_if(_joints, [](const Ref<PhysicsJoint>& j) { return !j; });
    if (_joints.empty() || dt <= 0.f) {
        return;
    }

    // Each body gets one state, in the order the joints first name it; a body notes its slot for
    // this pass, so finding it again costs no lookup.
    // Passes are numbered across all solvers, so a number never meets one of another world's.
    static std::atomic<uint64_t> passes{0};
    const uint64_t pass = ++passes;
    // Scratch kept per thread between steps (worlds on other threads have their own), so a step
    // allocates nothing once the lists are as long as they get.
    static thread_local std::vector<BodyState> states;
    states.clear();
    states.reserve(_joints.size() + 1);
    size_t fixedSlot = SIZE_MAX;  // the world point of joints connected to no body
    auto stateOf = [&](Rigidbody* rb) -> size_t {
        if (!rb) {
            if (fixedSlot == SIZE_MAX) {
                fixedSlot = states.size();
                states.push_back(MakeState(nullptr));
            }
            return fixedSlot;
        }
        if (rb->_jointPass == pass) {
            return rb->_jointSlot;
        }
        rb->_jointPass = pass;
        rb->_jointSlot = static_cast<uint32_t>(states.size());
        states.push_back(MakeState(rb));
        return rb->_jointSlot;
    };

    static thread_local std::vector<Link> links;
    links.clear();
    links.reserve(_joints.size());
    for (const auto& ref : _joints) {
        PhysicsJoint* j = ref.Get();
        if (!j->IsActiveAndEnabled()) {
            continue;
        }
        Rigidbody* own = j->OwnBody();
        if (!own) {
            continue;
        }
        Link l{j, stateOf(own), stateOf(j->ConnectedBody()), j->Anchor(), j->ConnectedAnchor()};
        const BodyState& a = states[l.a];
        const BodyState& b = states[l.b];
        if (a.invMass == 0.f && b.invMass == 0.f) {
            continue;
        }
        l.rA = a.rotation * (l.localA * a.scale);
        const glm::vec3 pA = a.position + l.rA;
        glm::vec3 pB = l.localB;
        if (b.rb) {
            l.rB = b.rotation * (l.localB * b.scale);
            pB = b.position + l.rB;
        }
        const glm::mat3 sa = Skew(l.rA);
        const glm::mat3 sb = Skew(l.rB);
        const glm::mat3 k =
            glm::mat3((a.invMass + b.invMass)) - sa * a.invInertia * sa - sb * b.invInertia * sb;
        if (std::abs(glm::determinant(k)) < 1e-12f) {
            continue;
        }
        l.invK = glm::inverse(k);
        l.bias = (pA - pB) * (_stiffness / dt);
        l.damping = j->AngularDamping();
        links.push_back(l);
    }

#if BATTLESTRIP_JOINT_LANES
    if (!_plainMath) {
        SolveInLanes(states, links, _iterations);
    } else {
        SolvePlain(states, links, _iterations);
    }
#else
    SolvePlain(states, links, _iterations);
#endif
    for (const Link& l : links) {
        states[l.a].touched = states[l.b].touched = true;
    }
    // Stiffness: take a share of the relative spin out, split by how easily each side turns.
    for (const Link& l : links) {
        if (l.damping <= 0.f) {
            continue;
        }
        BodyState& a = states[l.a];
        BodyState& b = states[l.b];
        const float ea = a.invInertia[0][0] + a.invInertia[1][1] + a.invInertia[2][2];
        const float eb = b.invInertia[0][0] + b.invInertia[1][1] + b.invInertia[2][2];
        if (ea + eb <= 0.f) {
            continue;
        }
        const glm::vec3 rel = (a.w - b.w) * l.damping;
        a.w -= rel * (ea / (ea + eb));
        b.w += rel * (eb / (ea + eb));
    }

    for (BodyState& s : states) {
        if (s.touched && s.rb && s.invMass > 0.f) {
            s.rb->SetVelocity(s.v);
            s.rb->SetAngularVelocity(s.w);
        }
    }
}

}  // namespace engine
