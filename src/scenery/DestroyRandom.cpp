/*
 * Decides once, at start, whether a group of objects stays or goes as a whole.
 */
#include "scenery/DestroyRandom.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

void DestroyRandom::OnStart() {
    if (engine::Random::Value() <= 0.5f) {
        return;
    }
    engine::World& world = GetWorld();
    for (const auto& ref : _additional) {
        // A reference that yields no object is passed over.
        if (engine::Object* o = ref.Get()) {
            world.Destroy(*o);
        }
    }
    world.Destroy(GetObject());
}

}  // namespace game
