/*
 * Implements a scene object's active state, layer changes, component attachment and calls by
 * method name. An active change runs in two steps: cached flags are first refreshed down the tree,
 * then components are enabled or disabled through the World. Callbacks may change the tree or
 * destroy things, so these walks go over snapshots of Ref handles and check each one before use.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The returned buffer is allocated with malloc and belongs to the caller, hence the free
    // below. On failure it is null, which free accepts, and the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces: log lines name the class as the game knows it.
    if (auto pos = name.rfind("::");
        pos != std::string::npos && name.find('<') == std::string::npos) {
        // "engine::Object" has its last "::" at 6, so the text from 8 on, "Object", remains. Names
        // with template arguments stay whole, since the last "::" may lie inside the brackets.
        name = name.substr(pos + 2);
    }
    return name;
}

Object::Object(World& world, std::string name)
    : _world(world), _name(std::move(name)), _transform(*this, world) {}

// Members are destroyed in reverse order of declaration, so the components go before the transform
// they point to.
Object::~Object() = default;

// The flag is pushed down the tree whenever an active flag or a parent changes: a child's flag
// depends only on its own and its parent's, so an unchanged flag ends the walk.
void Object::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    // Reads the parent's cached flag, so a parent must be updated before its children, as the
    // recursion below does.
    const bool now = _activeSelf && (!parent || parent->GetObject()._activeInHierarchy);
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    for (const auto& c : _components) {
        c->_objectActive = now;
        _world.RefreshFrameCalls(*c);
    }
    for (Transform* child : _transform.Children()) {
        child->GetObject().RefreshActiveInHierarchy();
    }
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool Object::SurvivesSceneLoad() const {
    const Transform* t = &_transform;
    while (t->Parent()) {
        t = t->Parent();
    }
    return t->GetObject()._survivesLoad;
}

void Object::SetLayer(int layer) {
    if (layer != _layer) {
        _layer = layer;
        if (_layerWatchers > 0) {
            _world.NoteLayerChange();
        }
    }
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Taken before the refresh overwrites the cached flag, as PropagateActive compares the old
    // state with the new one.
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    PropagateActive(was);
}

void Object::OnParentChanged(bool wasActive) {
    // The new parent may be inactive where the old one was not, or the other way round.
    RefreshActiveInHierarchy();
    PropagateActive(wasActive);
}

// Does nothing when the effective state stayed the same, for example when an object is switched on
// under an inactive parent.
void Object::PropagateActive(bool wasActive) {
    bool now = ActiveInHierarchy();
    if (now == wasActive) {
        return;
    }
    // Snapshot: callbacks may add or remove children.
    std::vector<Ref<Object>> subtree;
    std::vector<Transform*> stack{&_transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.emplace_back(&t->GetObject());
        for (Transform* child : t->Children()) {
            stack.push_back(child);
        }
    }
    for (auto& ref : subtree) {
        Object* o = ref.Get();
        if (!o) {
            continue;
        }
        // Taken only when this object's turn comes, so it includes components that callbacks on
        // earlier objects added here.
        std::vector<Ref<Component>> comps;
        for (const auto& c : o->_components) {
            comps.emplace_back(c.get());
        }
        for (auto& cref : comps) {
            Component* c = cref.Get();
            // The component may have been destroyed by an earlier callback, or may not have been
            // created yet; both are skipped.
            if (!c || !c->_created) {
                continue;
            }
            if (now) {
                _world.EnableNow(*c);
            } else {
                _world.DisableNow(*c);
                _world.StopRoutines(*c);
            }
        }
    }
}

void Object::Attach(std::unique_ptr<Component> component, const ComponentClass& cls) {
    // The reference stays valid after the move below, which hands over ownership without moving
    // the component itself.
    Component& c = *component;
    c._object = this;
    c._world = &_world;
    c._transform = &_transform;
    c._class = &cls;
    c._objectActive = _activeInHierarchy;
    _components.push_back(std::move(component));
    // Comes last, so the World gets a component that is already owned and has its links and active
    // flag filled in.
    _world.RegisterComponent(c);
}

bool Object::SendMessage(std::string_view method) {
    std::vector<Ref<Component>> comps;
    for (const auto& c : _components) {
        // Receivers are chosen before any call is made, so a component added by a called method
        // does not get this message.
        if (!c->_destroying && c->_class->FindMethod(method)) {
            comps.emplace_back(c.get());
        }
    }
    if (comps.empty()) {
        LogWarning("SendMessage: no component of '" + _name + "' answers '" + std::string(method) +
                   "'");
        return false;
    }
    for (auto& ref : comps) {
        // An earlier receiver may have destroyed this one. The result is still true, as at least
        // one component answered when the list was made.
        if (Component* c = ref.Get()) {
            (*c->_class->FindMethod(method))(*c);
        }
    }
    return true;
}

}  // namespace engine
