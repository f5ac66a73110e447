/*
 * Replaces the local y scale with a random value in a short delayed call.
 */
#include "fx/SetRandomHeight.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void SetRandomHeight::DescribeMethods(engine::MethodTable<SetRandomHeight> m) {
    m.Add("SetHeight", &SetRandomHeight::SetHeight);
}

void SetRandomHeight::OnStart() {
    Invoke("SetHeight", kDelay);
}

void SetRandomHeight::SetHeight() {
    engine::Transform& t = GetTransform();
    glm::vec3 s = t.LocalScale();
    // Overwrites y instead of multiplying it; x and z keep their values.
    s.y = engine::Random::Range(1.f, 4.f);
    t.SetLocalScale(s);
}

}  // namespace game
