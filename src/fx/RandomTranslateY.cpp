/*
 * Shifts the object once, at start, along its own y by a random amount.
 */
#include "fx/RandomTranslateY.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void RandomTranslateY::OnStart() {
    GetTransform().Translate({0.f, engine::Random::Range(_min, _max), 0.f}, engine::Space::Self);
}

}  // namespace game
