#pragma once
// BloodyMesh: a melee weapon mesh that turns bloody. It shows `_mesh` when it starts and
// `_meshBloody` once the unit calls SetBloody() (from its second attack clip on).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "units/MeshLook.h"

namespace game {

class BloodyMesh : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> _meshFilter;
    MeshLook _mesh;
    MeshLook _meshBloody;

    void OnStart() override;
    void SetBloody();
};

}  // namespace game
