/*
 * Turns the castle battle's JSON into a CastleDataSet and hands it on as troops and opponent
 * kinds. Text and file input both become a DataDocument under KeyPolicy::Error and meet in
 * ReadCastleData, which checks the root's fields first, then reads production, then opponents,
 * testing each kind against the unit data. Problems travel as DataFileError through the parse and
 * load calls; GetCastleData alone catches it here, and ends the program.
 */
#include "content/CastleData.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "content/DataFieldReader.h"
#include "content/TroopData.h"
#include "content/UnitData.h"
#include "production/Troop.h"

namespace content {

namespace {

constexpr int kHighestPrice = 10000;
constexpr size_t kMaxProduction = 200;
constexpr size_t kMaxOpponentKinds = 200;

// A kind passes only if it parses as a unit type and also has unit data, so callers dereference
// units.Find on the result without a null check. The dereference of type relies on r.Fail not
// returning.
game::UnitTypes KnownKind(DataFieldReader& r, std::string_view field, const std::string& kind,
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

void ReadProduction(DataDocument& doc, const DataValue& list, CastleDataSet& set,
                    const game::UnitDataSet& units) {
    if (!list.IsList() || list.Size() < kMinCastleProduction) {
        throw DataFileError(set.file + ": 'production' must be a list of at least " +
                            std::to_string(kMinCastleProduction) + " entries");
    }
    if (list.Size() > kMaxProduction) {
        throw DataFileError(set.file + ": 'production' holds more than the limit of " +
                            std::to_string(kMaxProduction) + " entries");
    }
    std::set<std::string> seen;
    int index = 0;
    for (const DataValue& entry : list.Items()) {
        // The label is built before the reader so that messages carry the position and, if the
        // kind is a string, its name, as in "production 3 (kind)".
        std::string where = set.file + ", production " + std::to_string(index);
        if (const DataValue* kind = entry.Find("kind"); kind && kind->IsString()) {
            where += " (" + kind->AsString() + ")";
        }
        DataFieldReader r(doc, entry, where);
        CastleTroopEntry t;
        t.kind = r.String("kind");
        t.type = KnownKind(r, "kind", t.kind, units);
        // insert reports false in second when the kind is already in the set, so a repeat fails at
        // its later entry.
        if (!seen.insert(t.kind).second) {
            r.Fail("kind", "is listed twice");
        }
        const game::UnitData* unit = units.Find(t.type);
        // The first two positions are fixed because the guide's arrows look for button "0" as the
        // miner and "1" as the soldier.
        if (index == 0 && unit->role != "miner") {
            r.Fail("kind", "entry 0 must be a gold miner");
        }
        if (index == 1 && unit->role == "miner") {
            r.Fail("kind", "entry 1 must be a soldier");
        }
        t.price = r.Integer("price", std::nullopt, 1, kHighestPrice);
        t.buildTime = static_cast<float>(r.Number("buildTime", std::nullopt, 0.0, 600.0, true));
        // The caption falls back to the kind when the entry gives none.
        t.name = r.String("name", t.kind);
        r.Finish();
        set.production.push_back(std::move(t));
        ++index;
    }
}

void ReadOpponents(DataDocument& doc, const DataValue& table, CastleDataSet& set,
                   const game::UnitDataSet& units) {
    if (!table.IsObject() || table.Size() == 0) {
        throw DataFileError(set.file +
                            ": 'opponents' must map location key stems to lists of kinds");
    }
    DataFieldReader r(doc, table, set.file + ", opponents");
    for (const auto& [stem, kinds] : table.Members()) {
        const std::vector<std::string> names = r.Strings(stem, true, kMaxOpponentKinds);
        if (names.empty()) {
            r.Fail(stem, "must list at least one kind");
        }
        std::vector<game::UnitTypes> types;
        for (const std::string& name : names) {
            const game::UnitTypes type = KnownKind(r, stem, name, units);
            // KnownKind has already established that the unit data holds this type, so the result
            // of Find is used directly.
            if (units.Find(type)->role == "miner") {
                r.Fail(stem, "'" + name + "' is a miner; miners are built anyway");
            }
            // Order and repeats are kept: a kind listed twice for a stem appears twice in the
            // vector, unlike in production.
            types.push_back(type);
        }
        set.opponents.emplace(stem, std::move(types));
    }
}

}  // namespace

namespace {

CastleDataSet ReadCastleData(DataDocument& doc, const game::UnitDataSet& units) {
    CastleDataSet set;
    set.file = doc.File();
    const DataValue& root = doc.Root();
    if (!root.IsObject()) {
        throw DataFileError(set.file + ": must hold an object with 'production' and 'opponents'");
    }
    DataFieldReader r(doc, root, set.file);
    // The note's value is read and dropped; nothing in the data set keeps it.
    r.String("note", std::string());
    const DataValue* production = r.Get("production");
    const DataValue* opponents = r.Get("opponents");
    // Both pointers are dereferenced further down, so an absent field has to fail before that.
    if (!production) {
        r.Fail("production", "is missing");
    }
    if (!opponents) {
        r.Fail("opponents", "is missing");
    }
    r.Finish();
    ReadProduction(doc, *production, set, units);
    ReadOpponents(doc, *opponents, set, units);
    return set;
}

}  // namespace

CastleDataSet ParseCastleData(std::string_view text, std::string_view file,
                              const game::UnitDataSet& units) {
    DataDocument doc = ParseDataText(text, std::string(file), KeyPolicy::Error);
    return ReadCastleData(doc, units);
}

CastleDataSet LoadCastleDataFile(const std::string& path, const game::UnitDataSet& units) {
    DataDocument doc = LoadDataFile(path, KeyPolicy::Error);
    return ReadCastleData(doc, units);
}

const CastleDataSet& GetCastleData() {
    // The static is initialised on the first call, so the file is read once and later calls return
    // the same object.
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

// Entries are copied in file order, which keeps a troop's index equal to its button index. Going
// through a TroopDataSet lets MakeTroops do the conversion.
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
    // The map compares with std::less<>, so the string_view is looked up without building a
    // std::string.
    auto it = data.opponents.find(stem);
    return it == data.opponents.end() ? std::vector<game::UnitTypes>{} : it->second;
}

}  // namespace content
