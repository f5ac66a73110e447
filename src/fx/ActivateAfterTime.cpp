/*
 * Switches a referenced object off at start and back on through a delayed call made by name.
 */
#include "fx/ActivateAfterTime.h"

#include "engine/core/Object.h"

namespace game {

void ActivateAfterTime::DescribeMethods(engine::MethodTable<ActivateAfterTime> m) {
    m.Add("Activate", &ActivateAfterTime::Activate);
}

void ActivateAfterTime::OnStart() {
    if (engine::Object* o = _objectToActivate.Get()) {
        o->SetActive(false);
    }
    // The string has to match the name registered in DescribeMethods.
    Invoke("Activate", _time);
}

void ActivateAfterTime::Activate() {
    if (engine::Object* o = _objectToActivate.Get()) {
        o->SetActive(true);
    }
}

}  // namespace game
