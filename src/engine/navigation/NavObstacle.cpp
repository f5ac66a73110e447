#include "engine/navigation/NavObstacle.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

NavBox NavObstacle::WorldBox() const {
    const Transform& t = GetTransform();
    return NavBox{t.TransformPoint(_center), _size * 0.5f * t.LossyScale(), t.Rotation()};
}

void NavObstacle::SetCenter(const glm::vec3& center) {
    _center = center;
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->SourceEdited();
    }
}

void NavObstacle::SetSize(const glm::vec3& size) {
    _size = size;
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->SourceEdited();
    }
}

void NavObstacle::OnEnable() {
    GetWorld().GetSystem<Navigation>().AddSource(nullptr, this);
}

void NavObstacle::OnDisable() {
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->RemoveSource(nullptr, this);
    }
}

}  // namespace engine
