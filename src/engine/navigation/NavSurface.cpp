#include "engine/navigation/NavSurface.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

NavBox NavSurface::WorldBox() const {
    const Transform& t = GetTransform();
    return NavBox{t.TransformPoint(_center), _size * 0.5f * t.LossyScale(), t.Rotation()};
}

void NavSurface::SetCenter(const glm::vec3& center) {
    _center = center;
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->SourceEdited();
    }
}

void NavSurface::SetSize(const glm::vec3& size) {
    _size = size;
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->SourceEdited();
    }
}

void NavSurface::OnEnable() {
    GetWorld().GetSystem<Navigation>().AddSource(this, nullptr);
}

void NavSurface::OnDisable() {
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->RemoveSource(this, nullptr);
    }
}

}  // namespace engine
