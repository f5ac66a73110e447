/*
 * Picks one mesh kind from the list at start.
 */
#include "fx/SetRandomMesh.h"

#include "engine/core/Random.h"

namespace game {

void SetRandomMesh::OnStart() {
    engine::MeshRenderer* mesh = _meshFilter.Get();
    if (!mesh || _meshes.empty()) {
        return;
    }
    // The upper bound is exclusive, so the pick stays a valid index.
    const int pick = engine::Random::Range(0, static_cast<int>(_meshes.size()));
    mesh->SetKind(_meshes[static_cast<size_t>(pick)]);
}

}  // namespace game
