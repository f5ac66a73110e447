#pragma once
// Position, rotation and scale of a scene object, relative to its parent, with world values derived
// on demand. Every object has exactly one, reached with `Object::GetTransform()`; its lifetime is
// the object's, so a `Ref<Object>` is also the way to hold on to a transform.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;
class World;

// The axes a relative rotation or translation is measured in.
enum class Space { Self, World };

class Transform {
public:
    Transform(Object& owner, World& world) : _owner(owner), _world(&world) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return _owner; }

    // Local values (relative to the parent; world values when there is none).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    // Inline, with the world values of a root below: every unit reads and moves its transform
    // several times a frame.
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Touch();
        Moved();
    }
    void SetLocalRotation(const glm::quat& r) {
        _localRotation = glm::normalize(r);
        Touch();
    }
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;

    // World values.
    glm::vec3 Position() const {
        return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
    }
    glm::quat Rotation() const { return _parent ? RotationUnderParent() : _localRotation; }
    glm::vec3 LossyScale() const;
    glm::vec3 EulerAngles() const;  // degrees
    void SetPosition(const glm::vec3& p) {
        SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
    }
    void SetRotation(const glm::quat& r);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;  // +z
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Moves by delta along the object's own axes (Self, scaled by nothing) or the world's.
    void Translate(const glm::vec3& delta, Space relativeTo);
    // Turns by Euler angles in degrees (z, then x, then y) about the object's own axes or the
    // world's.
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns about the world up axis.
    void RotateAroundUp(float degrees);
    // Turns so that +z points at the target, keeping +y up.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    // Hierarchy. With keepWorld the object stays where it is in the world.
    Transform* Parent() const { return _parent; }
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
    // The child with this name, searched one level down.
    Transform* Find(std::string_view name) const;
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped on every change of this transform or an ancestor; lets systems (physics, navigation)
    // notice that game code moved an object.
    uint64_t ChangeStamp() const { return _parent ? StampUnderParent() : _stamp; }

    // A watched transform counts its moves (position or parent changes) in its world's
    // WatchedChanges(), so that a cache built from watched positions (a spatial index) knows
    // when to rebuild. Watches nest.
    void Watch() { ++_watchers; }
    void Unwatch() {
        if (_watchers > 0) {
            --_watchers;
        }
    }
    bool Watched() const { return _watchers > 0; }

private:
    friend class World;
    // Per thread, like the worlds whose transforms use it; starts at 1 so that 0 means "none
    // kept".
    static inline thread_local uint64_t t_version = 1;

    void Touch() {
        ++_stamp;
        Changed();
    }
    // Marks this transform's local values or parent as changed, for the kept world values of it
    // and everything under it (the stamp above is not touched: it counts the game's changes).
    void Changed() { _version = NextVersion(); }
    static uint64_t NextVersion() { return ++t_version; }
    static uint64_t CurrentVersion() { return t_version; }
    glm::quat RotationUnderParent() const;
    uint64_t StampUnderParent() const;
    // Whether nothing on the way up changed since the version `at`.
    bool ChainUnchangedSince(uint64_t at) const;
    void Moved() {
        if (_watchers > 0) {
            NoteWatchedChange();
        }
    }
    void NoteWatchedChange();
    // Leaves the parent with no callbacks; only for an object about to be deleted.
    void Detach();

    Object& _owner;
    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _stamp = 1;
    uint32_t _watchers = 0;
    // The owner's world, kept here: a watched move counts in it, and the object's own fields are
    // a cache line away from its transform's.
    World* _world;
    // World values are computed the way they always are and kept with the version they were
    // computed at, so reading them again costs a walk up the parents instead of the matrices.
    uint64_t _version = 0;
    mutable uint64_t _matrixAt = 0;  // 0: none kept
    mutable uint64_t _rotationAt = 0;
    mutable glm::quat _worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::mat4 _localToWorld{1.f};
};

}  // namespace engine
