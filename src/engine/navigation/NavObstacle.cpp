/*
 * Keeps the obstacle in Navigation's list of blocking boxes while enabled; the null argument is
 * the surface slot of the shared calls.
 */
#include "engine/navigation/NavObstacle.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void NavObstacle::OnEnable() {
    GetWorld().GetSystem<Navigation>().AddSource(nullptr, this);
}

void NavObstacle::OnDisable() {
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->RemoveSource(nullptr, this);
    }
}

}  // namespace engine
