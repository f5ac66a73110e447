#pragma once
// What the engine knows about one component class: its name for log lines, whether it needs frame
// calls (only those that override OnUpdate / OnLateUpdate are put in the frame lists), and the
// methods it answers by name. Built once per class, on the first AddComponent of it.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

struct ComponentClass {
    std::string name;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    std::map<std::string, std::function<void(Component&)>, std::less<>> methods;

    const std::function<void(Component&)>* FindMethod(std::string_view method) const {
        auto it = methods.find(method);
        return it == methods.end() ? nullptr : &it->second;
    }
};

// The short, readable name of a C++ type ("Character", not "N4game9CharacterE").
std::string ReadableTypeName(const std::type_info& type);

// Passed by value to a class's DescribeMethods; converts to the table of a base class so that a
// derived class can chain to its base's list.
template <class T>
class MethodTable {
public:
    explicit MethodTable(ComponentClass& c) : _class(&c) {}
    template <class D>
    requires std::is_base_of_v<T, D> MethodTable(MethodTable<D> derived)
        : _class(derived.Class()) {}

    template <class U>
    requires std::is_base_of_v<U, T>
    void Add(std::string name, void (U::*method)()) {
        _class->methods[std::move(name)] = [method](Component& c) {
            (static_cast<T&>(c).*method)();
        };
    }

    ComponentClass* Class() const { return _class; }

private:
    ComponentClass* _class;
};

template <class T>
const ComponentClass& ClassOf() {
    static const ComponentClass info = [] {
        ComponentClass c;
        c.name = ReadableTypeName(typeid(T));
        c.hasUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
        c.hasLateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
        if constexpr (requires { T::DescribeMethods(MethodTable<T>(c)); }) {
            T::DescribeMethods(MethodTable<T>(c));
        }
        return c;
    }();
    return info;
}

}  // namespace engine
