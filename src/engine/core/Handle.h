#pragma once
// Weak references that know when their target died.
//
// Every scene object and component is `Tracked`: it owns a slot in one process-wide table, found by
// an index and checked by a generation. When the target is destroyed the slot's generation moves
// on, so every `Ref` to it reads empty from then on — never a dangling pointer. Refs are cheap to
// copy and compare; lists in the game model and fields like a unit's current target hold them.

#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    bool operator==(const HandleId&) const = default;
};

class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    HandleId Id() const { return _id; }

    // The live target of an id, or nullptr once it was destroyed.
    static Tracked* Resolve(HandleId id) {
        if (id.index == 0 || id.index >= t_slotCount) {
            return nullptr;
        }
        const Slot& slot = t_slots[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }

    struct Slot {
        Tracked* target = nullptr;
        uint32_t generation = 1;
    };

private:
    // This thread's table (Handle.cpp owns it), seen here so that resolving is inline: every
    // frame resolves many refs.
    static inline thread_local const Slot* t_slots = nullptr;
    static inline thread_local uint32_t t_slotCount = 0;
    static void Publish();

    HandleId _id;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Tracked*>(target)->Id() : HandleId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : _id(other.Id()) {}

    T* Get() const { return static_cast<T*>(Tracked::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    HandleId Id() const { return _id; }
    void Reset() { _id = {}; }

    // Two refs are equal when they name the same target, whether or not it is still alive.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _id == other.Id();
    }
    bool operator==(const T* other) const { return _id == Ref(const_cast<T*>(other)).Id(); }

private:
    HandleId _id;
};

// A ref of a more derived type, empty when the target is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return (static_cast<size_t>(r.Id().index) << 32) ^ r.Id().generation;
    }
};
