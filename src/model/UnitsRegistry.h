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

#include "engine/core/WorldState.h"
#include "model/UnitInfo.h"
#include "model/UnitTypes.h"

namespace game {

// The catalogue and groups as the current battle built them, one block per world
// (engine/core/WorldState.h); UnitsRegistry's static fields are references into it.
struct UnitsRegistryState {
    using Group = std::vector<UnitTypes>;

    std::map<UnitTypes, UnitInfo> UnitsInfo;
    const Group* DefaultUnits = nullptr;
    Group AllSpiders;
    Group Spiders0;
    Group Spiders1;
    Group Spiders2;
    Group Spiders3;
    Group SpidersNFlies;
    Group SpidersHard0;
    Group SpidersHard1;
    Group SpidersHard2;
    Group ArmyUnits;
};

class UnitsRegistry {
    static UnitsRegistryState& State() { return engine::WorldState<UnitsRegistryState>::Live(); }

public:
    using Group = UnitsRegistryState::Group;

    inline static thread_local std::map<UnitTypes, UnitInfo>& UnitsInfo = State().UnitsInfo;

    // The group enemy spawn points draw from in this battle; nullptr before the first Init.
    inline static thread_local const Group*& DefaultUnits = State().DefaultUnits;

    inline static thread_local Group& AllSpiders = State().AllSpiders;
    inline static thread_local Group& Spiders0 = State().Spiders0;
    inline static thread_local Group& Spiders1 = State().Spiders1;
    inline static thread_local Group& Spiders2 = State().Spiders2;
    inline static thread_local Group& Spiders3 = State().Spiders3;
    inline static thread_local Group& SpidersNFlies = State().SpidersNFlies;
    inline static thread_local Group& SpidersHard0 = State().SpidersHard0;
    inline static thread_local Group& SpidersHard1 = State().SpidersHard1;
    inline static thread_local Group& SpidersHard2 = State().SpidersHard2;
    // Third-side kinds.
    inline static thread_local Group& ArmyUnits = State().ArmyUnits;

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
