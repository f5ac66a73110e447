#pragma once
// UnitsRegistry: the static unit catalogue and the groups of kinds that opponents and third-side
// armies are drawn from. Empty until the first Init(); Init() rebuilds everything (at the start of
// every battle scene) and, from GameModel::Level(), chooses which group this battle's enemy spawn
// points draw from (DefaultUnits, always pointing at one of the groups below, never a copy).
//
// Twelve kinds have no catalogue entry (Random, Skeleton, Zombie5..8, ShieldKnightLight, the
// Random*Zombie kinds, RandomArmy). Looking one up is an error that aborts the caller's
// operation: Find() returns nullptr and logs one line naming the kind; IsHuman/IsStrong read false
// for such a kind.

#include <map>
#include <vector>

#include "model/UnitInfo.h"
#include "model/UnitTypes.h"

namespace game {

class UnitsRegistry {
public:
    using Group = std::vector<UnitTypes>;

    inline static std::map<UnitTypes, UnitInfo> UnitsInfo;

    // The group enemy spawn points draw from in this battle; nullptr before the first Init.
    inline static const Group* DefaultUnits = nullptr;

    inline static Group AllSpiders;
    inline static Group Spiders0;
    inline static Group Spiders1;
    inline static Group Spiders2;
    inline static Group Spiders3;
    inline static Group SpidersNFlies;
    inline static Group SpidersHard0;
    inline static Group SpidersHard1;
    inline static Group SpidersHard2;
    // Third-side kinds.
    inline static Group ArmyUnits;

    static void Init();

    // The catalogue entry of a kind, or nullptr (and one log line) when it has none.
    static const UnitInfo* Find(UnitTypes unit);

    // A kind drawn uniformly from DefaultUnits, for enemy spawn points.
    static UnitTypes GetRandomUnit();
    // A kind drawn uniformly from ArmyUnits, for army spawn points.
    static UnitTypes GetRandomArmy();

    static bool IsHuman(UnitTypes unit);
    static bool IsStrong(UnitTypes unit);

private:
    // Draws one index. An empty or missing group (only before the first Init) gives Random, which
    // spawn points already treat as "no particular kind", and draws nothing.
    static UnitTypes GetRandomUnit(const Group* units);
};

}  // namespace game
