/*
 * Computes world values by walking up the parent links, and turns world-space requests into local
 * ones before storing them. Local position, rotation and scale are the source; the world matrix
 * and world rotation are copies kept with the thread's version number at which they were computed.
 * Setters raise that version through Touch or Changed, and readers compare it along the whole
 * parent chain before using a kept copy. SetParent and Detach change both ends of a link, the
 * child's parent pointer and the parent's child list, which have to agree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Euler angles in degrees, applied z, then x, then y (yaw last), read back in [0, 360).
glm::quat FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -450 gives -90, which then becomes 270.
    float w = std::fmod(deg, 360.f);
    return w < 0.f ? w + 360.f : w;
}

// Reads the angles out of the matrix of y * x * z, in which m[2][1] is minus the sine of x. Near x
// = 90 or -90 degrees, y and z turn about the same axis and only their combination can be
// recovered, so z is set to 0 and y takes it all: (90, 30, 10) comes back as about (90, 20, 0).
glm::vec3 ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
    float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

}  // namespace

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    Touch();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(_localRotation);
}

// Versions come from one counter per thread, so a change made after `at` carries a larger number:
// a copy kept at 7 is stale once this transform or an ancestor is marked 8.
bool Transform::ChainUnchangedSince(uint64_t at) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t->_version > at) {
            return false;
        }
    }
    return true;
}

glm::mat4 Transform::LocalToWorld() const {
    if (_matrixAt != 0 && ChainUnchangedSince(_matrixAt)) {
        return _localToWorld;
    }
    glm::mat4 local = glm::translate(glm::mat4(1.f), _localPosition) * glm::toMat4(_localRotation) *
                      glm::scale(glm::mat4(1.f), _localScale);
    // The parent's matrix goes through the same check, so siblings read after one change to their
    // parent share its recomputed matrix.
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    _matrixAt = CurrentVersion();
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

// Needs a parent; Rotation() answers for a root without coming here.
glm::quat Transform::RotationUnderParent() const {
    if (_rotationAt == 0 || !ChainUnchangedSince(_rotationAt)) {
        _worldRotation = _parent->Rotation() * _localRotation;
        _rotationAt = CurrentVersion();
    }
    return _worldRotation;
}

// Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent it
// differs from the scaling in LocalToWorld.
glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}

void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}

void Transform::RotateAroundUp(float degrees) {
    SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * Rotation());
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    Translate(relativeTo == Space::Self ? Rotation() * delta : delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat turn = FromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // the world rotation on the left.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(glm::normalize(turn * Rotation()));
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    // Within about 1e-6 units of the target there is no usable direction to normalize, so the
    // rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // A parent from under this transform would close a loop, and the walks up the parents would
    // never end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this))) {
        return;
    }
    bool wasActive = _owner.ActiveInHierarchy();
    // These derive from the old parent, so they are read before the links change.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    }
    Changed();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.f);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
        SetLocalScale(worldScale / parentScale);
    }
    Touch();
    Moved();
    _owner.OnParentChanged(wasActive);
}

// Raises the version but not the stamp, so kept world values go stale without counting as a move
// by the game.
void Transform::Detach() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
        Changed();
    }
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->GetObject().Name() == name) {
            return child;
        }
    }
    return nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::NoteWatchedChange() {
    _world->NoteWatchedChange();
}

// Each stamp only grows, so while the parents stay the same a change anywhere in the chain raises
// the sum: 3 + 1 + 5 = 9 becomes 10.
uint64_t Transform::StampUnderParent() const {
    uint64_t s = _stamp;
    for (const Transform* t = _parent; t; t = t->_parent) {
        s += t->_stamp;
    }
    return s;
}

}  // namespace engine
