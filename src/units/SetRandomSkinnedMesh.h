#pragma once
// SetRandomSkinnedMesh: body shape variety for a figure. When it starts (if `_setRandomOnStart`)
// it picks `Index` uniformly over `_meshes` and applies it; SetSkinnedMesh(index) applies a given
// one (a dying unit copies its choice to its ragdoll). Applying sets the figure renderer's look and
// scale to `_meshes[Index]`, when the renderer exists.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderers.h"

namespace game {

class SetRandomSkinnedMesh : public engine::Component {
public:
    // One body of the picker: a figure look at a scale.
    struct FigureMesh {
        engine::FigureLook look = engine::FigureLook::StickFigure;
        float scale = 1.f;
    };

    engine::Ref<engine::StickFigureRenderer> _meshFilter;
    std::vector<FigureMesh> _meshes;
    int Index = 0;
    bool _setRandomOnStart = true;

    void OnStart() override;
    void SetSkinnedMesh(int index);

private:
    void Apply();
};

}  // namespace game
