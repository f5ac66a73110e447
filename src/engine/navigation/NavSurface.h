#pragma once
// NavSurface: a walkable box (or, with size.y = 0, a plane) on its object, in the object's local
// space. The top of the box is ground for the nav mesh. While enabled it is part of every mesh
// Navigation builds from the scene; enabling, disabling or moving it marks the mesh stale.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/Navigation.h"

namespace engine {

class NavSurface : public Component {
public:
    // The box's centre and size; changing either marks the mesh stale.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    // The box in world space, from the object's transform.
    NavBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    glm::vec3 _center{0.f};
    glm::vec3 _size{10.f, 0.f, 10.f};
};

}  // namespace engine
