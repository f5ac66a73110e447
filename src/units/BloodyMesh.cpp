/*
 * Shows a weapon's current look on its own renderer and on that of the figure holding it,
 * whichever of the two exist, and enters the weapon in the unit's list, through which the unit
 * later turns it bloody.
 */
#include "units/BloodyMesh.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "units/Character.h"

namespace game {

void BloodyMesh::OnStart() {
    engine::Transform* parent = GetTransform().Parent();
    if (!_heldBy && parent) {
        _heldBy = parent->GetObject().GetComponent<engine::StickFigureRenderer>();
    }
    if (parent) {
        if (auto* unit = parent->GetObject().GetComponentInParent<Character>()) {
            // Compared by pointer, so a mesh the list already holds is not entered twice.
            const bool known =
                std::any_of(unit->_bloodyMeleeMeshes.begin(), unit->_bloodyMeleeMeshes.end(),
                            [this](const auto& m) { return m.Get() == this; });
            if (!known) {
                unit->_bloodyMeleeMeshes.push_back(this);
            }
        }
    }
    Show(_mesh);
}

void BloodyMesh::SetBloody() {
    Show(_meshBloody);
}

void BloodyMesh::Show(const MeshLook& look) {
    if (engine::MeshRenderer* r = _meshFilter.Get()) {
        ShowMeshLook(*r, look);
    }
    if (engine::StickFigureRenderer* f = _heldBy.Get()) {
        ShowMeshLook(*f, look);
    }
}

}  // namespace game
