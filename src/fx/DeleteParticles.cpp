/*
 * Schedules its own object's destruction once, with lifetime as the delay.
 */
#include "fx/DeleteParticles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void DeleteParticles::OnStart() {
    GetWorld().Destroy(GetObject(), lifetime);
}

}  // namespace game
