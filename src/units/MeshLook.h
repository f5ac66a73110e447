#pragma once
// MeshLook: what our engine calls a "mesh" on the game side — a procedural shape and the material
// it wears. Weapon pickers swap whole looks (a clean blade for a bloody one).

#include "engine/render/Renderers.h"

namespace game {

struct MeshLook {
    engine::MeshKind kind = engine::MeshKind::Box;
    engine::MaterialRef material;  // none: keep the renderer's own
};

// Puts a look on a renderer.
inline void ShowMeshLook(engine::MeshRenderer& renderer, const MeshLook& look) {
    renderer.SetKind(look.kind);
    if (look.material) {
        renderer.SetSharedMaterial(look.material);
    }
}

}  // namespace game
