#pragma once
// A parameterless callback bound to a receiver component and one of its methods:
//     GameModel::SubscribeOnPlayerAttackStart(GameEvent::Bind(*this, &Character::OnAttack));
// Two GameEvents are equal when they name the same receiver and the same method, which is what
// unsubscribing matches on. The receiver is held weakly: once it is destroyed, Invoke skips the
// call instead of touching freed memory, so a listener that forgot to unsubscribe is harmless.

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class GameEvent {
public:
    GameEvent() = default;

    // C is the class that declares the method; the receiver may be of a class derived from it.
    template <class R, class C>
    requires std::is_base_of_v<engine::Component, C> && std::is_base_of_v<C, R>
    static GameEvent Bind(R& receiver, void (C::*method)()) {
        static_assert(sizeof(method) <= sizeof(Storage), "member pointer too large");
        GameEvent e;
        e._receiver = engine::Ref<engine::Component>(static_cast<engine::Component&>(receiver));
        std::memcpy(e._method.data(), &method, sizeof(method));
        e._type = &typeid(C);
        e._call = &CallAs<C>;
        e._same = &SameAs<C>;
        return e;
    }

    // Calls the method when the receiver is still alive; returns whether it was called.
    bool Invoke() const {
        engine::Component* c = _receiver.Get();
        if (!c || !_call) {
            return false;
        }
        _call(*c, _method);
        return true;
    }

    bool IsAlive() const { return _receiver.IsAlive(); }
    const engine::Ref<engine::Component>& Receiver() const { return _receiver; }

    bool operator==(const GameEvent& other) const {
        if (!(_receiver == other._receiver)) {
            return false;
        }
        if (!_type || !other._type) {
            return _type == other._type;
        }
        return *_type == *other._type && _same(_method, other._method);
    }

private:
    // Big enough for a member function pointer of any non-virtually derived class.
    using Storage = std::array<std::byte, 2 * sizeof(void*)>;

    template <class C>
    static void CallAs(engine::Component& receiver, const Storage& stored) {
        void (C::*method)() = nullptr;
        std::memcpy(&method, stored.data(), sizeof(method));
        (static_cast<C&>(receiver).*method)();
    }
    template <class C>
    static bool SameAs(const Storage& a, const Storage& b) {
        void (C::*ma)() = nullptr;
        void (C::*mb)() = nullptr;
        std::memcpy(&ma, a.data(), sizeof(ma));
        std::memcpy(&mb, b.data(), sizeof(mb));
        return ma == mb;
    }

    engine::Ref<engine::Component> _receiver;
    Storage _method{};
    const std::type_info* _type = nullptr;
    void (*_call)(engine::Component&, const Storage&) = nullptr;
    bool (*_same)(const Storage&, const Storage&) = nullptr;
};

}  // namespace game
