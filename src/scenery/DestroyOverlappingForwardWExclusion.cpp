/*
 * Clears overlapping obstacles ahead while sparing a list of chosen objects.
 */
#include "scenery/DestroyOverlappingForwardWExclusion.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void DestroyOverlappingForwardWExclusion::Process(engine::Collider& other) {
    engine::Object& o = other.GetObject();
    // Compares identity, not tag, and comes before the other tests, so a listed object survives
    // wherever it stands.
    for (const auto& excluded : _exclusions) {
        if (excluded.Get() == &o) {
            return;
        }
    }
    const glm::vec3 mine = GetObject().GetTransform().Position();
    const glm::vec3 theirs = o.GetTransform().Position();
    if (o.CompareTag(_tagName) && theirs.z > mine.z && glm::distance(mine, theirs) < 1.f) {
        GetWorld().Destroy(o);
    }
}

}  // namespace game
