/*
 * Looks for the child once, at start; a button without it leaves `stats` as it was.
 */
#include "production/buttonStats.h"

#include "engine/core/Transform.h"

namespace game {

void buttonStats::OnStart() {
    if (engine::Transform* child = GetTransform().Find("Stats")) {
        stats = &child->GetObject();
        child->GetObject().SetActive(false);
    }
}

}  // namespace game
