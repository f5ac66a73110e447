#pragma once
// SetRandomMaterial: body material variety. When it starts (if `_setRandomOnStart`) it picks
// `Index` uniformly over `_materialsToSet` and applies it; SetMaterial(index) applies a given one
// (a dying unit copies its choice to its ragdoll this way). Applying gives the material to every
// existing renderer as its shared material — mesh renderers wear it, stick figures take its
// colour — and does nothing when that material is missing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderers.h"

namespace game {

class SetRandomMaterial : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
    std::vector<engine::Ref<engine::StickFigureRenderer>> _figureRenderers;
    std::vector<engine::MaterialRef> _materialsToSet;
    int Index = 0;
    bool _setRandomOnStart = true;

    void OnStart() override;
    void SetMaterial(int index);

private:
    void Apply();
};

}  // namespace game
