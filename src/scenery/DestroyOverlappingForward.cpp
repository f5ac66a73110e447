/*
 * Thins out overlapping obstacles, measuring both positions afresh on each trigger callback.
 */
#include "scenery/DestroyOverlappingForward.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void DestroyOverlappingForward::Process(engine::Collider& other) {
    engine::Object& o = other.GetObject();
    const glm::vec3 mine = GetObject().GetTransform().Position();
    const glm::vec3 theirs = o.GetTransform().Position();
    // At equal z neither object qualifies, and the distance counts x and y as well as z.
    if (o.CompareTag(_tagName) && theirs.z > mine.z &&
        (!_useMinDist || glm::distance(mine, theirs) < _minDistToDestroy)) {
        GetWorld().Destroy(o);
    }
}

}  // namespace game
