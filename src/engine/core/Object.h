#pragma once
// A scene object: name, tag, layer, active flag, one transform and its components. Objects belong
// to a World, which creates and destroys them; hold them with Ref<Object>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class Object : public Tracked {
public:
    Object(World& world, std::string name);
    ~Object() override;

    World& GetWorld() const { return _world; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    // A change is counted in the world's LayerChanges() while the layer is watched (physics
    // watches the objects it files by layer). Watches nest.
    void SetLayer(int layer);
    void WatchLayer() { ++_layerWatchers; }
    void UnwatchLayer() {
        if (_layerWatchers > 0) {
            --_layerWatchers;
        }
    }

    bool ActiveSelf() const { return _activeSelf; }
    // This object and every parent active; a cached flag, kept up to date by SetActive and by
    // parent changes.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    bool IsDestroying() const { return _destroying; }
    // Keeps the object (and its children) when another scene is loaded.
    void SetSurvivesSceneLoad(bool survives) { _survivesLoad = survives; }
    bool SurvivesSceneLoad() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), ClassOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroying) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) {
                out.push_back(t);
            }
        }
        return out;
    }

    // Searches this object, then its children depth-first; inactive children only with
    // includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : _transform.Children()) {
            if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &_transform; t; t = t->Parent()) {
            if (T* c = t->GetObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Calls the named method on every component of this object that answers it (animation events).
    // When none does, one log line names the method and the object. Returns whether any answered.
    bool SendMessage(std::string_view method);

    // Called by Transform when the parent changed (active state may follow the new parent).
    void OnParentChanged(bool wasActive);

private:
    friend class World;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* child : _transform.Children()) {
            child->GetObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component, const ComponentClass& cls);
    // Sends enable/disable to components after the hierarchy's active state changed.
    void PropagateActive(bool wasActive);
    void RefreshActiveInHierarchy();

    World& _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    uint32_t _layerWatchers = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _survivesLoad = false;
    size_t _worldIndex = 0;  // place in the world's object list
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
