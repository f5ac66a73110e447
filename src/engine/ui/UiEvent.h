#pragma once
// The listener list behind a UI control's callbacks (a button's click, a slider's new value…).
//
// Listeners are bound to a component operation, by member pointer or by the name the component's
// class answers (ComponentClass.h), or are plain functions. A listener bound to a component holds
// a Ref to it: once the component is destroyed the listener is skipped, never called on a dead
// object. Invoke runs over a copy of the list, so a listener may add or remove listeners.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Each returns an id for RemoveListener.
    int AddListener(Listener fn) {
        _listeners.push_back({_nextId, std::move(fn)});
        return _nextId++;
    }

    // An operation that takes no arguments; the event's values are dropped.
    template <class T, class U>
    requires(std::is_base_of_v<Component, T>&& std::is_base_of_v<U, T>) int AddListener(
        T& component, void (U::*method)()) {
        return AddListener([ref = Ref<T>(component), method](Args...) {
            if (T* t = ref.Get()) {
                (t->*method)();
            }
        });
    }

    // An operation that takes the event's values (a slider's float, a toggle's bool…).
    template <class T>
    requires(std::is_base_of_v<Component, T> &&
             sizeof...(Args) > 0) int AddListener(T& component, void (T::*method)(Args...)) {
        return AddListener([ref = Ref<T>(component), method](Args... args) {
            if (T* t = ref.Get()) {
                (t->*method)(args...);
            }
        });
    }

    // By the name the component's class answers. An unknown name is logged here and again at
    // each call, so a miswired scene shows up at once.
    int AddListener(Component& component, std::string_view method) {
        if (!component.AnswersMethod(method)) {
            Log("UI binding: " + std::string(component.ClassName()) + " has no method '" +
                std::string(method) + "'");
        }
        return AddListener([ref = Ref<Component>(component), name = std::string(method)](Args...) {
            if (Component* c = ref.Get()) {
                c->CallMethod(name);
            }
        });
    }

    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (const Entry& e : snapshot) {
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

}  // namespace engine
