#pragma once
// MeshLook: what our engine calls a "mesh" on the game side — a procedural shape and the material
// it wears, or, for a weapon held by a figure, the figure prop it is drawn as. Weapon pickers swap
// whole looks (a clean blade for a bloody one).

#include <string>

#include "engine/render/Renderers.h"

namespace game {

struct MeshLook {
    engine::MeshKind kind = engine::MeshKind::Box;
    engine::MaterialRef material;  // none: keep the renderer's own
    std::string prop;              // the held look on a figure; empty: leave its hands alone
};

// Puts a look on a renderer.
inline void ShowMeshLook(engine::MeshRenderer& renderer, const MeshLook& look) {
    renderer.SetKind(look.kind);
    if (look.material) {
        renderer.SetSharedMaterial(look.material);
    }
}

inline void ShowMeshLook(engine::StickFigureRenderer& figure, const MeshLook& look) {
    if (!look.prop.empty()) {
        figure.SetProp(look.prop);
    }
}

}  // namespace game
