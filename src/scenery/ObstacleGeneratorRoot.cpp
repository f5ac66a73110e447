/*
 * Starts the generators under one root, then brings the other active roots in line with it.
 * Matching roots get InitOwnGenerators instead of Init, so roots do not call each other in an
 * endless round.
 */
#include "scenery/ObstacleGeneratorRoot.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "scenery/ObstaclesGenerator.h"

namespace game {

void ObstacleGeneratorRoot::InitOwnGenerators() {
    for (ObstaclesGenerator* g : GetObject().GetComponentsInChildren<ObstaclesGenerator>()) {
        if (g->IsActiveAndEnabled()) {
            g->Init();
        }
    }
}

void ObstacleGeneratorRoot::Init() {
    InitOwnGenerators();
    engine::World& world = GetWorld();
    for (ObstacleGeneratorRoot* other : world.FindObjectsOfType<ObstacleGeneratorRoot>()) {
        // A disabled root is neither started nor destroyed here.
        if (other == this || !other->IsActiveAndEnabled()) {
            continue;
        }
        if (other->BackgroundType == BackgroundType && other->_fieldLevel == _fieldLevel) {
            other->InitOwnGenerators();
        } else {
            world.Destroy(other->GetObject());
        }
    }
}

}  // namespace game
