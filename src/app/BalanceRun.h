#pragma once
// A balance run: many formation battles (levels × seeds) fought on worker threads, each in its own
// world, with the results handed back in the order of the list whatever order they finish in.
// Every battle starts from fresh per-world state (its world is made beside a placeholder world
// that each worker keeps), so a battle's result does not depend on which worker fought it or what
// that worker fought before: the table of N workers is the table of one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/FormationSim.h"

namespace app {

struct BalanceBattle {
    int level = 1;
    uint64_t seed = 1;
};

// Fights `battles` with `base`'s formation and frame settings, `jobs` at a time (at least one),
// and calls onResult(i, result) on the calling thread for i = 0, 1, … in order, each as soon as
// battle i and every one before it are done. A battle's log stays off the terminal unless
// BATTLESTRIP_SIM_LOG is set.
void FightBattles(const std::vector<BalanceBattle>& battles, const SimSettings& base, int jobs,
                  const std::function<void(size_t, const SimResult&)>& onResult);

// The cores this process may use (at least one).
int AvailableCores();

struct BalanceRow {
    BalanceBattle battle;
    SimResult result;
};

// "level,seed,result,seconds,placed,player_left,enemy_left" and one line per battle.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);
// An SVG chart: per level, the share of battles won (bars) and the average battle length (a
// line on its own scale), with both scales, the level numbers and a legend.
std::string BalanceChart(const std::vector<BalanceRow>& rows);

}  // namespace app
