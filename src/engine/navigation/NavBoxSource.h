#pragma once
// NavBoxSource: a box on its object, in the object's local space, that the nav mesh is built
// from (NavSurface: ground to walk on; NavObstacle: ground cut away). Changing the box marks the
// mesh stale.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/Navigation.h"

namespace engine {

class NavBoxSource : public Component {
public:
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    // The box in world space, from the object's transform.
    NavBox WorldBox() const;

protected:
    explicit NavBoxSource(const glm::vec3& size) : _size(size) {}

private:
    void NoteEdit();

    glm::vec3 _center{0.f};
    glm::vec3 _size;
};

}  // namespace engine
