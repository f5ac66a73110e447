/*
 * Both trigger callbacks run the same test, so an overlap that qualifies only later, after one of
 * the objects has moved, is still caught while the contact lasts.
 */
#include "scenery/DestroyOnCollision.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void DestroyOnCollision::Process(engine::Collider& other) {
    engine::Object& self = GetObject();
    engine::Object& o = other.GetObject();
    if (o.CompareTag(_tagName)) {
        GetWorld().Destroy(self);
        return;
    }
    if (o.CompareTag("Wall") && o.GetTransform().Position().x > self.GetTransform().Position().x &&
        _destroyForwardRoadItems && _destroysWalls) {
        GetWorld().Destroy(self);
    }
}

}  // namespace game
