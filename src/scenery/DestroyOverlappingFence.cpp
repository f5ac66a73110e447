/*
 * Tests touched objects on entering and again while they stay, so a tag set after first contact
 * still counts.
 */
#include "scenery/DestroyOverlappingFence.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void DestroyOverlappingFence::Process(engine::Collider& other) {
    engine::Object& o = other.GetObject();
    if (o.CompareTag("Fence")) {
        GetWorld().Destroy(o);
    }
}

}  // namespace game
