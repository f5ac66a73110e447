/*
 * Converts a local box to world space on request and reports each edit to the world's navigation
 * system.
 */
#include "engine/navigation/NavBoxSource.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

NavBox NavBoxSource::WorldBox() const {
    const Transform& t = GetTransform();
    // Halved because extents run from the centre: size 4 at scale 2 reaches 4 each way.
    return NavBox{t.TransformPoint(_center), _size * 0.5f * t.LossyScale(), t.Rotation()};
}

void NavBoxSource::SetCenter(const glm::vec3& center) {
    _center = center;
    NoteEdit();
}

void NavBoxSource::SetSize(const glm::vec3& size) {
    _size = size;
    NoteEdit();
}

void NavBoxSource::NoteEdit() {
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->SourceEdited();
    }
}

}  // namespace engine
