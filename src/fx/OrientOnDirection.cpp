/*
 * Samples its own position on a repeating call and points another object at the previous sample.
 */
#include "fx/OrientOnDirection.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

void OrientOnDirection::DescribeMethods(engine::MethodTable<OrientOnDirection> m) {
    m.Add("UpdateOrientation", &OrientOnDirection::UpdateOrientation);
}

void OrientOnDirection::OnStart() {
    _oldPos = GetTransform().Position();
    InvokeRepeating("UpdateOrientation", 0.f, kTick);
}

void OrientOnDirection::UpdateOrientation() {
    if (engine::Object* o = _objectToOrient.Get()) {
        o->GetTransform().LookAt(_oldPos);
    }
    // Stored after the look, since LookAt needs the previous tick's position; it advances even
    // without an object.
    _oldPos = GetTransform().Position();
}

}  // namespace game
