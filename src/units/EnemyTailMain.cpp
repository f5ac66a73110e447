/*
 * Adds up frame time for tail segments to read and reset.
 */
#include "units/EnemyTailMain.h"

#include "engine/core/World.h"

namespace game {

void EnemyTailMain::OnUpdate() {
    LastTailTime += GetWorld().DeltaTime();
}

}  // namespace game
