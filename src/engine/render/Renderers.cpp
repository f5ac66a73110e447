/*
 * Enters renderers in their world's RenderSystem while enabled, and manages the material and
 * figure shape they draw with. Materials are copied on first private use, and shapes are looked up
 * on demand and cached.
 */
#include "engine/render/Renderers.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

template <class T>
void Join(T& renderer) {
    renderer.GetWorld().template GetSystem<RenderSystem>().Add(renderer);
}

template <class T>
void Leave(T& renderer) {
    // A world without a RenderSystem has no list to leave, so null is skipped.
    if (auto* render = renderer.GetWorld().template FindSystem<RenderSystem>()) {
        render->Remove(renderer);
    }
}

}  // namespace

void MeshRenderer::OnEnable() {
    Join(*this);
}

void MeshRenderer::OnDisable() {
    Leave(*this);
}

void MeshRenderer::SetSharedMaterial(MaterialRef m) {
    if (!m) {
        m = std::make_shared<Material>();
    }
    _material = std::move(m);
    // Clears ownership even for the default substituted for null, so the next MaterialInstance()
    // copies before handing out a writable material.
    _ownMaterial = false;
}

Material& MeshRenderer::MaterialInstance() {
    if (!_ownMaterial) {
        _material = std::make_shared<Material>(*_material);
        _ownMaterial = true;
    }
    return *_material;
}

void SpriteRenderer::OnEnable() {
    Join(*this);
}

void SpriteRenderer::OnDisable() {
    Leave(*this);
}

void StickFigureRenderer::OnEnable() {
    Join(*this);
}

void StickFigureRenderer::OnDisable() {
    Leave(*this);
}

void StickFigureRenderer::SetShape(std::string_view name) {
    if (_shapeName != name) {
        _shapeName = name;
        _shape = nullptr;
    }
}

const FigureShapeRef& StickFigureRenderer::ResolvedShape() const {
    // A failed lookup leaves the cache null, so each later call tries again and picks up a shape
    // registered meanwhile.
    if (!_shape || _shape->Name() != _shapeName) {
        _shape = FigureShapeLibrary::Find(_shapeName);
    }
    return _shape;
}

void StickFigureRenderer::SetProp(std::string_view name, FigurePropMode mode) {
    _propName = name;
    _propMode = mode;
}

}  // namespace engine
