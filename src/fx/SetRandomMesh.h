#pragma once
// SetRandomMesh: when it starts, shows on `_meshFilter` one shape drawn uniformly from `_meshes`
// (nothing changes when the list is empty).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderers.h"

namespace game {

class SetRandomMesh : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> _meshFilter;
    std::vector<engine::MeshKind> _meshes;

    void OnStart() override;
};

}  // namespace game
