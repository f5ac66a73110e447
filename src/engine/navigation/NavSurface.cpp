/*
 * Keeps the surface in Navigation's list of walkable boxes while enabled; the null argument is the
 * obstacle slot.
 */
#include "engine/navigation/NavSurface.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void NavSurface::OnEnable() {
    GetWorld().GetSystem<Navigation>().AddSource(this, nullptr);
}

void NavSurface::OnDisable() {
    if (Navigation* nav = GetWorld().FindSystem<Navigation>()) {
        nav->RemoveSource(this, nullptr);
    }
}

}  // namespace engine
