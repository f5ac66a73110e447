#include "content/CastleData.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/DataFieldReader.h"
#include "content/TroopData.h"
#include "content/UnitData.h"
#include "production/Troop.h"

namespace content {

namespace {

using Json = nlohmann::json;

constexpr int kHighestPrice = 10000;

game::UnitTypes KnownKind(DataFieldReader& r, const char* field, const std::string& kind,
                          const game::UnitDataSet& units) {
    const auto type = game::ParseUnitType(kind);
    if (!type) {
        r.Fail(field, "'" + kind + "' is not a unit kind");
    }
    if (!units.Find(*type)) {
        r.Fail(field, "'" + kind + "' has no entry in the unit data");
    }
    return *type;
}

void ReadProduction(const Json& list, CastleDataSet& set, const game::UnitDataSet& units) {
    if (!list.is_array() || list.size() < kMinCastleProduction) {
        throw DataFileError(set.file + ": 'production' must be a list of at least " +
                            std::to_string(kMinCastleProduction) + " entries");
    }
    std::set<std::string> seen;
    int index = 0;
    for (const Json& entry : list) {
        std::string where = set.file + ", production " + std::to_string(index);
        if (entry.is_object() && entry.contains("kind") && entry["kind"].is_string()) {
            where += " (" + entry["kind"].get<std::string>() + ")";
        }
        DataFieldReader r(entry, where);
        CastleTroopEntry t;
        t.kind = r.String("kind");
        t.type = KnownKind(r, "kind", t.kind, units);
        if (!seen.insert(t.kind).second) {
            r.Fail("kind", "is listed twice");
        }
        const game::UnitData* unit = units.Find(t.type);
        if (index == 0 && unit->role != "miner") {
            r.Fail("kind", "entry 0 must be a gold miner");
        }
        if (index == 1 && unit->role == "miner") {
            r.Fail("kind", "entry 1 must be a soldier");
        }
        t.price = r.Integer("price", std::nullopt, 1, kHighestPrice);
        t.buildTime = static_cast<float>(r.Number("buildTime", std::nullopt, 0.0, 600.0, true));
        t.name = r.String("name", t.kind);
        r.Finish();
        set.production.push_back(std::move(t));
        ++index;
    }
}

void ReadOpponents(const Json& table, CastleDataSet& set, const game::UnitDataSet& units) {
    if (!table.is_object() || table.empty()) {
        throw DataFileError(set.file +
                            ": 'opponents' must map location key stems to lists of kinds");
    }
    for (const auto& [stem, kinds] : table.items()) {
        const std::string where = set.file + ", opponents";
        Json holder = Json::object({{stem, kinds}});
        DataFieldReader r(holder, where);
        const std::vector<std::string> names = r.Strings(stem.c_str(), true);
        if (names.empty()) {
            r.Fail(stem, "must list at least one kind");
        }
        std::vector<game::UnitTypes> types;
        for (const std::string& name : names) {
            const game::UnitTypes type = KnownKind(r, stem.c_str(), name, units);
            if (units.Find(type)->role == "miner") {
                r.Fail(stem, "'" + name + "' is a miner; miners are built anyway");
            }
            types.push_back(type);
        }
        set.opponents.emplace(stem, std::move(types));
    }
}

}  // namespace

CastleDataSet ParseCastleData(std::string_view text, std::string_view file,
                              const game::UnitDataSet& units) {
    CastleDataSet set;
    set.file = std::string(file);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw DataFileError(set.file + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) {
        throw DataFileError(set.file + ": must hold an object with 'production' and 'opponents'");
    }
    DataFieldReader r(root, set.file);
    r.String("note", std::string());
    const Json* production = r.Get("production");
    const Json* opponents = r.Get("opponents");
    if (!production) {
        r.Fail("production", "is missing");
    }
    if (!opponents) {
        r.Fail("opponents", "is missing");
    }
    r.Finish();
    ReadProduction(*production, set, units);
    ReadOpponents(*opponents, set, units);
    return set;
}

CastleDataSet LoadCastleDataFile(const std::string& path, const game::UnitDataSet& units) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw DataFileError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseCastleData(text.str(), path, units);
}

const CastleDataSet& GetCastleData() {
    static const CastleDataSet data = [] {
        try {
            return LoadCastleDataFile(game::AssetsDir() + "/castle.json", game::GetUnitData());
        } catch (const DataFileError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::exit(1);
        }
    }();
    return data;
}

std::vector<game::Troop> MakeCastleTroops(const CastleDataSet& data) {
    // The same troop records (and button pictures) as the formation list makes.
    TroopDataSet troops;
    troops.file = data.file;
    for (const CastleTroopEntry& e : data.production) {
        TroopEntry t;
        t.kind = e.kind;
        t.type = e.type;
        t.price = e.price;
        t.buildTime = e.buildTime;
        t.name = e.name;
        troops.troops.push_back(std::move(t));
    }
    return MakeTroops(troops);
}

std::vector<game::UnitTypes> OpponentUnitTypes(const CastleDataSet& data, std::string_view stem) {
    auto it = data.opponents.find(stem);
    return it == data.opponents.end() ? std::vector<game::UnitTypes>{} : it->second;
}

}  // namespace content
