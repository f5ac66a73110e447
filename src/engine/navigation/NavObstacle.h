#pragma once
// NavObstacle: a box on its object, in the object's local space, that agents walk around. The
// ground under it (down to an agent height below its bottom) is cut from the nav mesh, with a
// margin of the build's agent radius. While enabled it is part of every mesh Navigation builds
// from the scene; enabling, disabling or moving it marks the mesh stale.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/Navigation.h"

namespace engine {

class NavObstacle : public Component {
public:
    // The box's centre and size; changing either marks the mesh stale.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    NavBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    glm::vec3 _center{0.f};
    glm::vec3 _size{1.f, 1.f, 1.f};
};

}  // namespace engine
