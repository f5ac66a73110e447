#pragma once
// The castle battle's economy data (assets/castle.json):
//   production — the player's build list in button order (kind, price in internal gold units,
//                build time, caption); a location offers its first N entries. Entry 0 must be
//                the gold miner and entry 1 a soldier; at least 10 entries.
//   opponents  — by location key stem ("0_3"), the kinds the opponent's producer builds besides
//                its miners.
// Loading validates every entry against the unit data; a bad one is a DataFileError naming the
// file, the entry and the field, and at start-up the program stops on it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/UnitTypes.h"

namespace game {
struct Troop;
struct UnitDataSet;
}  // namespace game

namespace content {

struct CastleTroopEntry {
    std::string kind;
    game::UnitTypes type{};
    int price = 0;
    float buildTime = 0.f;
    std::string name;
};

struct CastleDataSet {
    std::string file;
    std::vector<CastleTroopEntry> production;
    std::map<std::string, std::vector<game::UnitTypes>, std::less<>> opponents;
};

// Fewest production entries: the most build buttons a location offers.
inline constexpr size_t kMinCastleProduction = 10;

CastleDataSet ParseCastleData(std::string_view text, std::string_view file,
                              const game::UnitDataSet& units);
CastleDataSet LoadCastleDataFile(const std::string& path, const game::UnitDataSet& units);

// The process-wide data from AssetsDir()/castle.json; a bad file prints its message and stops
// the program.
const CastleDataSet& GetCastleData();

// The CharacterManager's troops for a castle battle, by button index.
std::vector<game::Troop> MakeCastleTroops(const CastleDataSet& data);
// The opponent's kinds at a location; empty for a stem the file does not list.
std::vector<game::UnitTypes> OpponentUnitTypes(const CastleDataSet& data, std::string_view stem);

}  // namespace content
