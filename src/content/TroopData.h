#pragma once
// The player's troop list (assets/troops.json): the unit kinds the formation panel sells, in
// button order — each with its tab, its price in internal gold units (shown × 3), the level that
// unlocks it, its build time and its caption. Loading validates every entry; a bad one is a
// DataFileError naming the file, the entry and the field, and at start-up the program stops on it.
// The entry's kind must have unit data (so its template "Units/" + kind exists).

#include <string>
#include <string_view>
#include <vector>

#include "content/GameSceneUi.h"
#include "model/UnitTypes.h"

namespace game {
struct Troop;
struct UnitDataSet;
}  // namespace game

namespace content {

struct TroopEntry {
    std::string kind;
    game::UnitTypes type{};
    UnitTab tab = UnitTab::Melee;
    int price = 0;
    int unlockLevel = 1;
    float buildTime = 0.f;
    std::string name;
};

struct TroopDataSet {
    std::string file;
    std::vector<TroopEntry> troops;
};

// Tab names as the file spells them: "Melee", "Pistol", "Projectile", "Rifle", "Misc".
std::string_view UnitTabName(UnitTab tab);

// Parses and validates against the unit data; `file` is only used in messages. Throws
// DataFileError.
TroopDataSet ParseTroopData(std::string_view text, std::string_view file,
                            const game::UnitDataSet& units);
TroopDataSet LoadTroopDataFile(const std::string& path, const game::UnitDataSet& units);

// The process-wide troop list from AssetsDir()/troops.json; a bad file prints its message and
// stops the program.
const TroopDataSet& GetTroopData();

// The CharacterManager's troops and the formation panel's buttons, by troop index.
std::vector<game::Troop> MakeTroops(const TroopDataSet& data);
std::vector<UnitButtonInfo> MakeUnitButtons(const TroopDataSet& data);

}  // namespace content
