#pragma once
// A castle battle fought headless from start to outcome, for the `sim` command and tests. It
// builds a fresh world on the headless backend, chooses the location as the map would
// (GameModel.LocationInfo, CurrentLocationIndex, Level = zone), loads the Game scene and lets an
// automatic player fight until the battle controller declares victory or defeat, or a time limit
// passes. The same location and seed give the same run.
//
// The automatic player, twice a second: builds gold miners until it has four, then the
// strongest unit it can afford among the location's build buttons (keeping two in the queue at
// most); orders an attack when its army outnumbers the opponent's units on its half of the field
// (plus the middle), and falls back to defend when that is no longer so.
//
// It works on engine::Preferences::Current() (the zone is written as the level there); callers
// that must not touch the player's progress install a temporary store. It stops at the outcome,
// before the victory sequence stores the location's star. RegisterAllContent must have run.

#include <cstdint>
#include <string>

namespace app {

enum class CastleOutcome { Victory, Defeat, TimeLimit };

struct CastleSimSettings {
    std::string location = "0_0";  // key stem
    uint64_t seed = 1;
    float frameTime = 1.f / 30.f;
    double timeLimit = 1500.0;
};

struct CastleSimResult {
    CastleOutcome outcome = CastleOutcome::TimeLimit;
    std::string location;
    double seconds = 0;  // battle time since the start panel
    int playerUnits = 0;
    int enemyUnits = 0;
    int playerCastle = 0;  // base strengths at the end
    int enemyCastle = 0;
    int built = 0;  // units the player queued
    uint64_t seed = 0;
    bool known = false;  // false: no such location
};

CastleSimResult SimulateCastleBattle(const CastleSimSettings& settings);

}  // namespace app
