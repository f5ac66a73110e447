#include "units/SetRandomSkinnedMesh.h"

#include "engine/core/Random.h"

namespace game {

void SetRandomSkinnedMesh::OnStart() {
    if (!_setRandomOnStart || _meshes.empty()) {
        return;
    }
    Index = engine::Random::Range(0, static_cast<int>(_meshes.size()));
    Apply();
}

void SetRandomSkinnedMesh::SetSkinnedMesh(int index) {
    Index = index;
    Apply();
}

void SetRandomSkinnedMesh::Apply() {
    engine::StickFigureRenderer* r = _meshFilter.Get();
    if (!r || Index < 0 || static_cast<size_t>(Index) >= _meshes.size()) {
        return;
    }
    r->SetLook(_meshes[static_cast<size_t>(Index)].look);
    r->SetScale(_meshes[static_cast<size_t>(Index)].scale);
}

}  // namespace game
