/*
 * Keeps one list of component pointers per kind and a map of the positions drawn objects had at
 * the last capture. Each component stores its own list index, which Insert, Erase and the camera
 * Remove must keep equal to its real slot. CapturePrevious walks the camera and renderer lists to
 * fill the map that PreviousPosition reads.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderers.h"

namespace engine {

namespace {

// Index in the high 32 bits, generation in the low ones: index 3, generation 2 gives
// 0x0000000300000002. A different generation at the same index therefore finds no old position.
uint64_t DrawKey(const Object& o) {
    const HandleId id = o.Id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Checks the slot as well as the index, so adding twice or removing an unlisted component does
// nothing.
template <class T>
bool Listed(const std::vector<T*>& list, int i, const T& item) {
    return i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)] == &item;
}

}  // namespace

// Each listed component keeps its own index, so leaving is O(1): the last entry fills the gap.
template <class T>
void RenderSystem::Insert(std::vector<T*>& list, T& item) {
    if (Listed(list, item._registryIndex, item)) {
        return;
    }
    item._registryIndex = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void RenderSystem::Erase(std::vector<T*>& list, T& item) {
    int i = item._registryIndex;
    if (!Listed(list, i, item)) {
        return;
    }
    T* last = list.back();
    list[static_cast<size_t>(i)] = last;
    last->_registryIndex = i;
    list.pop_back();
    // Must come after the gap is filled: when the item is itself the last entry, the write above
    // has just set its index again.
    item._registryIndex = -1;
}

void RenderSystem::Add(Camera& c) {
    Insert(_cameras, c);
}
void RenderSystem::Add(Light& l) {
    Insert(_lights, l);
}
void RenderSystem::Remove(Light& l) {
    Erase(_lights, l);
}
void RenderSystem::Add(MeshRenderer& r) {
    Insert(_meshes, r);
}
void RenderSystem::Remove(MeshRenderer& r) {
    Erase(_meshes, r);
}
void RenderSystem::Add(SpriteRenderer& r) {
    Insert(_sprites, r);
}
void RenderSystem::Remove(SpriteRenderer& r) {
    Erase(_sprites, r);
}
void RenderSystem::Add(StickFigureRenderer& r) {
    Insert(_figures, r);
}
void RenderSystem::Remove(StickFigureRenderer& r) {
    Erase(_figures, r);
}

void RenderSystem::Remove(Camera& c) {
    // Keeps the enable order: it decides which of two main cameras wins.
    int i = c._registryIndex;
    if (!Listed(_cameras, i, c)) {
        return;
    }
    // Later cameras shift down one slot and need new indexes: removing A from A, B, C leaves B at
    // 0 and C at 1.
    _cameras.erase(_cameras.begin() + i);
    for (size_t k = static_cast<size_t>(i); k < _cameras.size(); ++k) {
        _cameras[k]->_registryIndex = static_cast<int>(k);
    }
    c._registryIndex = -1;
}

void RenderSystem::CapturePrevious() {
    // Starting empty drops objects that are no longer listed. An object with several listed
    // components just writes the same key again.
    _previous.clear();
    const auto keep = [this](const Component& c) {
        const Object& o = c.GetObject();
        _previous[DrawKey(o)] = o.GetTransform().Position();
    };
    for (const Camera* c : _cameras) {
        keep(*c);
    }
    for (const MeshRenderer* r : _meshes) {
        keep(*r);
    }
    for (const SpriteRenderer* r : _sprites) {
        keep(*r);
    }
    for (const StickFigureRenderer* r : _figures) {
        keep(*r);
    }
}

void RenderSystem::SetInterpolation(float alpha) {
    _alpha = alpha < 0.f ? 0.f : (alpha > 1.f ? 1.f : alpha);
}

bool RenderSystem::PreviousPosition(const Object& object, glm::vec3& out) const {
    auto it = _previous.find(DrawKey(object));
    if (it == _previous.end()) {
        return false;
    }
    out = it->second;
    return true;
}

}  // namespace engine
