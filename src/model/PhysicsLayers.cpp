#include "model/PhysicsLayers.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace game {

void PhysicsLayers::Register() {
    engine::Physics::NameLayer(kUnitLayer, "Unit");
    engine::Physics::NameLayer(kGroundLayer, "Ground");
    engine::Physics::SetDefaultLayerCollision(kUnitLayer, kUnitLayer, false);
    engine::Physics::SetDefaultLayerCollision(kUnitLayer, kGroundLayer, false);
    // A world whose physics already runs takes the pairs too (a test that builds units late).
    if (engine::World* world = engine::World::Current()) {
        if (auto* physics = world->FindSystem<engine::Physics>()) {
            physics->SetLayerCollision(kUnitLayer, kUnitLayer, false);
            physics->SetLayerCollision(kUnitLayer, kGroundLayer, false);
        }
    }
}

}  // namespace game
