#pragma once
// TutorialController: the guide of the first castle battle (the first location of the first
// zone). For now it holds the two counts the guide steps on: how many gold miners and how many
// soldiers the player asked for in that battle. The build queue raises them on every request,
// paid or not (the request is what counts); the guide resets them when it starts.

namespace game {

class TutorialController {
public:
    inline static int TrainedGoldMiners = 0;
    inline static int TrainedSoldiers = 0;
};

}  // namespace game
