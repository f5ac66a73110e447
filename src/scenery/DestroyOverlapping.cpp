/*
 * Destroys matching objects from both trigger callbacks, so one that comes to match during contact
 * is still caught.
 */
#include "scenery/DestroyOverlapping.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void DestroyOverlapping::Process(engine::Collider& other) {
    engine::Object& o = other.GetObject();
    if (o.CompareTag(_tagName)) {
        GetWorld().Destroy(o);
        return;
    }
    // A wall at exactly the same x stays.
    if (o.CompareTag("Wall") &&
        o.GetTransform().Position().x > GetObject().GetTransform().Position().x &&
        _destroyForwardRoadItems && _destroysWalls) {
        GetWorld().Destroy(o);
    }
}

}  // namespace game
