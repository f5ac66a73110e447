/*
 * Picks a body by chance or by index, then reshapes the figure and thickens its separate parts to
 * match.
 */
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
    if (Index < 0 || static_cast<size_t>(Index) >= _meshes.size()) {
        return;
    }
    const FigureMesh& mesh = _meshes[static_cast<size_t>(Index)];
    if (engine::StickFigureRenderer* r = _meshFilter.Get()) {
        r->SetShape(mesh.shape);
        r->SetScale(mesh.scale);
    }
    // Sizes are recorded before the first girth, so repeated calls do not compound: width 0.2 at
    // girth 1.5 becomes 0.3, and girth 1 brings back 0.2.
    if (_partSizes.size() != _bodyParts.size()) {
        _partSizes.clear();
        for (const auto& part : _bodyParts) {
            // A missing part gets a zero entry to keep both lists aligned by index.
            _partSizes.push_back(part ? part->Size() : glm::vec3(0.f));
        }
    }
    for (size_t i = 0; i < _bodyParts.size(); ++i) {
        if (engine::MeshRenderer* part = _bodyParts[i].Get()) {
            const glm::vec3 base = _partSizes[i];
            part->SetSize({base.x * mesh.girth, base.y, base.z * mesh.girth});
        }
    }
}

}  // namespace game
