#pragma once
// How many gold miners and soldiers the player asked for in the first castle battle; the build
// queue raises them on every request, paid or not (the request is what counts), and the battle's
// guide (TutorialController, which reads them under its own names) resets them when it starts.
// They live here because the guide builds on production and not the other way.

#include "engine/core/WorldState.h"

namespace game {

struct TutorialCounts {
    int TrainedGoldMiners = 0;
    int TrainedSoldiers = 0;

    static TutorialCounts& Live() { return engine::WorldState<TutorialCounts>::Live(); }
};

}  // namespace game
