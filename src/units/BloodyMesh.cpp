#include "units/BloodyMesh.h"

namespace game {

void BloodyMesh::OnStart() {
    if (engine::MeshRenderer* r = _meshFilter.Get()) {
        ShowMeshLook(*r, _mesh);
    }
}

void BloodyMesh::SetBloody() {
    if (engine::MeshRenderer* r = _meshFilter.Get()) {
        ShowMeshLook(*r, _meshBloody);
    }
}

}  // namespace game
