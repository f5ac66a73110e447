#pragma once
// BloodyMesh: a melee weapon mesh that turns bloody. It shows `_mesh` when it starts and
// `_meshBloody` once the unit calls SetBloody() (from its second attack clip on). A weapon held by
// a figure shows on `_heldBy` — when not set, the figure renderer of the object it hangs from —
// and a weapon made for a unit at its start (a random melee weapon) joins that unit's bloody
// weapons itself.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "units/MeshLook.h"

namespace game {

class BloodyMesh : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> _meshFilter;
    engine::Ref<engine::StickFigureRenderer> _heldBy;
    MeshLook _mesh;
    MeshLook _meshBloody;

    void OnStart() override;
    void SetBloody();

private:
    void Show(const MeshLook& look);
};

}  // namespace game
