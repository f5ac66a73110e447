/*
 * Replaces the local scale at start with one random factor for all three axes.
 */
#include "fx/SetRandomScale.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void SetRandomScale::OnStart() {
    const float s = engine::Random::Range(_minScale, _maxScale);
    GetTransform().SetLocalScale({s, s, s});
}

}  // namespace game
