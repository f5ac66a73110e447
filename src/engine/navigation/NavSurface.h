#pragma once
// NavSurface: a walkable box (or, with size.y = 0, a plane) on its object, in the object's local
// space. The top of the box is ground for the nav mesh. While enabled it is part of every mesh
// Navigation builds from the scene; enabling, disabling or moving it marks the mesh stale.

#include "engine/navigation/NavBoxSource.h"

namespace engine {

class NavSurface : public NavBoxSource {
public:
    NavSurface() : NavBoxSource({10.f, 0.f, 10.f}) {}

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
