/*
 * Sets up which battle layers may meet, first in the defaults and then, if a world with physics is
 * current, in that world as well. The two sets of pairs must be kept alike, or a running world
 * would behave differently from later ones.
 */
#include "model/PhysicsLayers.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace game {

void PhysicsLayers::Register() {
    engine::Physics::NameLayer(kUnitLayer, "Unit");
    engine::Physics::NameLayer(kGroundLayer, "Ground");
    engine::Physics::SetDefaultLayerCollision(kUnitLayer, kUnitLayer, false);
    engine::Physics::SetDefaultLayerCollision(kUnitLayer, kGroundLayer, false);
    engine::Physics::NameLayer(kAimLayer, "Aim");
    for (int layer = 0; layer < engine::Physics::kLayerCount; ++layer) {
        // The loop includes the aim layer itself, so aim boxes do not meet each other either.
        engine::Physics::SetDefaultLayerCollision(kAimLayer, layer, false);
    }
    engine::Physics::SkipInDefaultRays(kAimLayer);
    engine::Physics::NameLayer(kObstacleLayer, "Obstacle");
    for (int layer = 0; layer < engine::Physics::kLayerCount; ++layer) {
        // Skipping its own number leaves the obstacle layer's pair with itself untouched.
        if (layer != kObstacleLayer) {
            engine::Physics::SetDefaultLayerCollision(kObstacleLayer, layer, false);
        }
    }
    engine::Physics::SkipInDefaultRays(kObstacleLayer);
    // A world whose physics already runs takes the pairs too (a test that builds units late).
    if (engine::World* world = engine::World::Current()) {
        if (auto* physics = world->FindSystem<engine::Physics>()) {
            // Only the pairs are repeated here; layer names and ray skipping are set through the
            // static calls above.
            physics->SetLayerCollision(kUnitLayer, kUnitLayer, false);
            physics->SetLayerCollision(kUnitLayer, kGroundLayer, false);
            for (int layer = 0; layer < engine::Physics::kLayerCount; ++layer) {
                physics->SetLayerCollision(kAimLayer, layer, false);
                if (layer != kObstacleLayer) {
                    physics->SetLayerCollision(kObstacleLayer, layer, false);
                }
            }
        }
    }
}

}  // namespace game
