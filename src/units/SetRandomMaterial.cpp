/*
 * Both the random draw at start and an explicit choice store Index and go through Apply, which
 * hands the chosen material to the renderers.
 */
#include "units/SetRandomMaterial.h"

#include "engine/core/Random.h"

namespace game {

void SetRandomMaterial::OnStart() {
    // Clear _setRandomOnStart when SetMaterial is called before the start, or the draw here
    // replaces that choice.
    if (!_setRandomOnStart || _materialsToSet.empty()) {
        return;
    }
    Index = engine::Random::Range(0, static_cast<int>(_materialsToSet.size()));
    Apply();
}

void SetRandomMaterial::SetMaterial(int index) {
    Index = index;
    Apply();
}

void SetRandomMaterial::Apply() {
    // An index out of range stays in Index but changes no renderer.
    if (Index < 0 || static_cast<size_t>(Index) >= _materialsToSet.size()) {
        return;
    }
    const engine::MaterialRef& material = _materialsToSet[static_cast<size_t>(Index)];
    if (!material) {
        return;
    }
    for (const auto& ref : _meshRenderers) {
        if (engine::MeshRenderer* r = ref.Get()) {
            r->SetSharedMaterial(material);
        }
    }
    for (const auto& ref : _figureRenderers) {
        if (engine::StickFigureRenderer* r = ref.Get()) {
            r->SetBodyColor(material->color);
        }
    }
}

}  // namespace game
