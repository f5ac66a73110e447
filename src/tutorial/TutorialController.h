#pragma once
// TutorialController: the guide of the first castle battle (the first location of the first
// zone). For now it holds the two counts the guide steps on: how many gold miners and how many
// soldiers the player asked for in that battle. The build queue raises them on every request,
// paid or not (the request is what counts); the guide resets them when it starts.

#include "engine/core/WorldState.h"

namespace game {

class TutorialController {
public:
    inline static thread_local int& TrainedGoldMiners =
        engine::PerWorld<TutorialController, int, 0>();
    inline static thread_local int& TrainedSoldiers =
        engine::PerWorld<TutorialController, int, 1>();
};

}  // namespace game
