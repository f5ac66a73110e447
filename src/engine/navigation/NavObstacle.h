#pragma once
// NavObstacle: a box on its object, in the object's local space, that agents walk around. The
// ground under it (down to an agent height below its bottom) is cut from the nav mesh, with a
// margin of the build's agent radius. While enabled it is part of every mesh Navigation builds
// from the scene; enabling, disabling or moving it marks the mesh stale.

#include "engine/navigation/NavBoxSource.h"

namespace engine {

class NavObstacle : public NavBoxSource {
public:
    NavObstacle() : NavBoxSource({1.f, 1.f, 1.f}) {}

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
