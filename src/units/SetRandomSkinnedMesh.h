#pragma once
// SetRandomSkinnedMesh: body shape variety for a figure. When it starts (if `_setRandomOnStart`)
// it picks `Index` uniformly over `_meshes` and applies it; SetSkinnedMesh(index) applies a given
// one (a dying unit copies its choice to its ragdoll). Applying sets the figure renderer's shape
// and scale to `_meshes[Index]`, when the renderer exists, and makes the ragdoll parts in
// `_bodyParts` as thick as that body: their drawn width and depth times its `girth`.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderers.h"

namespace game {

class SetRandomSkinnedMesh : public engine::Component {
public:
    // One body of the picker: a figure look at a scale.
    struct FigureMesh {
        std::string shape = "StickFigure";
        float scale = 1.f;
        float girth = 1.f;  // limb thickness against the plain body
    };

    engine::Ref<engine::StickFigureRenderer> _meshFilter;
    std::vector<engine::Ref<engine::MeshRenderer>> _bodyParts;
    std::vector<FigureMesh> _meshes;
    int Index = 0;
    bool _setRandomOnStart = true;

    void OnStart() override;
    void SetSkinnedMesh(int index);

private:
    void Apply();

    std::vector<glm::vec3> _partSizes;  // the parts' sizes before any girth
};

}  // namespace game
