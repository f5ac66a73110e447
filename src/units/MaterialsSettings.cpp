#include "units/MaterialsSettings.h"

namespace game {

// Published already when created as well: units built in the same scene build refresh their
// colours before any start has run.
void MaterialsSettings::OnCreate() {
    Instance = this;
}

void MaterialsSettings::OnStart() {
    Instance = this;
}

void MaterialsSettings::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

}  // namespace game
