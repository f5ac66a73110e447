#pragma once
// A large battle on the unit arena, headless: `perSide` units of each of the arena's mixed armies
// on a strip long enough for them, stepped in whole 1/60 s steps from the attack order until one
// side is gone or the time limit passes. The same size and seed give the same battle.

#include <cstdint>
#include <functional>

#include "app/FormationSim.h"

namespace app {

struct ArenaSimSettings {
    int perSide = 200;
    uint64_t seed = 1;
    double timeLimit = 900.0;
    double progressEvery = 5.0;
    std::function<void(const SimProgress&)> onProgress;
};

struct ArenaSimResult {
    SimOutcome outcome = SimOutcome::TimeLimit;  // victory: the player's side stands
    double seconds = 0;                          // of game time since the attack order
    int playerLeft = 0;
    int enemyLeft = 0;
    double wallSeconds = 0;  // what the steps took on this machine
};

ArenaSimResult SimulateArenaBattle(const ArenaSimSettings& settings);

}  // namespace app
