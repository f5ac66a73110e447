/*
 * Turns the troop list's JSON into checked entries, then derives two parallel lists from them: the
 * troops a battle can deploy and the buttons that sell them. Text and file input meet in
 * ReadTroopData, which gives up at the first bad entry, so a returned set has passed every check.
 * MakeTroops and MakeUnitButtons walk the entries in the same order, so a position means the same
 * troop in both. Unit data has to be available first, since entries are checked against it and
 * portraits are drawn from it.
 */
#include "content/TroopData.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "content/DataFieldReader.h"
#include "content/UnitData.h"
#include "content/UnitTemplates.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFigure.h"
#include "production/Troop.h"

namespace content {

namespace {

// Indexed by the UnitTab value, both when naming a tab and when reading one, so the order here
// must follow the enumerators.
constexpr std::array<std::string_view, kUnitTabCount> kTabNames = {"Melee", "Pistol", "Projectile",
                                                                   "Rifle", "Misc"};
constexpr int kHighestUnlockLevel = 200;
constexpr int kHighestPrice = 10000;
constexpr size_t kMaxTroops = 500;

// The button picture: a disc in the unit's colour on a dark square.
// A troop's portrait: its kind's own figure (look, size, weapon in its attack pose) in the
// player's colour with the kind's touch, as the battle draws it, on a dark plate.
engine::SpriteRef TroopSprite(const std::string& kind, const game::UnitData* unit) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Troops/" + kind;
    sprite->size = {96, 96};
    sprite->parts = {{engine::SpriteShape::RoundedRectangle,
                      {0, 0, 1, 1},
                      {0.1f, 0.1f, 0.12f, 1.f},
                      0.f,
                      0.15f}};
    // A null unit leaves the sprite as a bare plate without a figure.
    if (unit) {
        sprite->figure = std::make_shared<const engine::SpriteFigure>(game::UnitPortrait(*unit));
    }
    return sprite;
}

}  // namespace

std::string_view UnitTabName(UnitTab tab) {
    return kTabNames[static_cast<size_t>(tab)];
}

namespace {

TroopDataSet ReadTroopData(DataDocument& doc, const game::UnitDataSet& units) {
    TroopDataSet set;
    set.file = doc.File();
    const DataValue& root = doc.Root();
    const DataValue* list = root.Find("troops");
    // Tested before any field reader exists, so a wrong overall shape gets one message for the
    // whole file. The order of the tests matters: IsList and Size are reached only once list is
    // known not to be null.
    if (!root.IsObject() || !list || !list->IsList() || list->Size() == 0) {
        throw DataFileError(set.file + ": must hold an object with a non-empty list 'troops'");
    }
    DataFieldReader top(doc, root, set.file);
    top.List("troops", true, kMaxTroops);
    top.String("note", "");
    top.Finish();
    std::set<std::string> seen;
    int index = 0;
    for (const DataValue& entry : list->Items()) {
        std::string where = set.file + ", troop " + std::to_string(index);
        // The kind is peeked at before it is validated so that later messages can name the entry.
        // The number counts from 0: the third entry of "t.json" is reported as "t.json, troop 2",
        // with its kind in brackets if that is a string.
        if (const DataValue* kind = entry.Find("kind"); kind && kind->IsString()) {
            where += " (" + kind->AsString() + ")";
        }
        DataFieldReader r(doc, entry, where);
        TroopEntry t;
        t.kind = r.String("kind");
        const auto type = game::ParseUnitType(t.kind);
        // This relies on Fail not returning, because the dereferences of type further down have no
        // other guard.
        if (!type) {
            r.Fail("kind", "is not a unit kind");
        }
        if (!units.Find(*type)) {
            r.Fail("kind", "has no entry in the unit data");
        }
        if (!seen.insert(t.kind).second) {
            r.Fail("kind", "is listed twice");
        }
        t.type = *type;
        const std::string tab = r.String("tab");
        bool known = false;
        // The position of the matching name becomes the enum value: "Rifle" matches at i = 3 and
        // is stored as the UnitTab with value 3. The comparison is exact, so "rifle" is refused.
        for (size_t i = 0; i < kTabNames.size(); ++i) {
            if (tab == kTabNames[i]) {
                t.tab = static_cast<UnitTab>(i);
                known = true;
            }
        }
        if (!known) {
            r.Fail("tab", "must be one of Melee, Pistol, Projectile, Rifle, Misc");
        }
        // Price and unlock level are given no default, whereas build time falls back to 6 and the
        // caption to the kind itself.
        t.price = r.Integer("price", std::nullopt, 1, kHighestPrice);
        t.unlockLevel = r.Integer("unlockLevel", std::nullopt, 1, kHighestUnlockLevel);
        t.buildTime = static_cast<float>(r.Number("buildTime", 6.0, 0.0, 600.0));
        t.name = r.String("name", t.kind);
        r.Finish();
        set.troops.push_back(std::move(t));
        ++index;
    }
    return set;
}

}  // namespace

TroopDataSet ParseTroopData(std::string_view text, std::string_view file,
                            const game::UnitDataSet& units) {
    DataDocument doc = ParseDataText(text, std::string(file), KeyPolicy::Error);
    return ReadTroopData(doc, units);
}

TroopDataSet LoadTroopDataFile(const std::string& path, const game::UnitDataSet& units) {
    DataDocument doc = LoadDataFile(path, KeyPolicy::Error);
    return ReadTroopData(doc, units);
}

// The initialiser runs on the first call only and fetches the unit data before the troops are
// read. After a DataFileError it exits instead of returning, so no caller ever receives a partly
// read list.
const TroopDataSet& GetTroopData() {
    static const TroopDataSet data = [] {
        try {
            return LoadTroopDataFile(game::AssetsDir() + "/troops.json", game::GetUnitData());
        } catch (const DataFileError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::exit(1);
        }
    }();
    return data;
}

// Keeps the order of the entries, which the button indices depend on. Each unit is looked up again
// in the process-wide unit data, not in the set the entries were validated against.
std::vector<game::Troop> MakeTroops(const TroopDataSet& data) {
    const game::UnitDataSet& units = game::GetUnitData();
    std::vector<game::Troop> troops;
    for (const TroopEntry& e : data.troops) {
        game::Troop t;
        t.deployableTroops = "Units/" + e.kind;
        t.troopCosts = e.price;
        const game::UnitData* unit = units.Find(e.type);
        t.buttonImage = TroopSprite(e.kind, unit);
        t.UnitType = e.type;
        t.buildTime = e.buildTime;
        troops.push_back(std::move(t));
    }
    return troops;
}

// The first field is the entry's position counted from 0, and so also the index of its counterpart
// from MakeTroops. The portrait is a separate sprite from that troop's buttonImage, though built
// the same way.
std::vector<UnitButtonInfo> MakeUnitButtons(const TroopDataSet& data) {
    std::vector<UnitButtonInfo> buttons;
    int index = 0;
    for (const TroopEntry& e : data.troops) {
        buttons.push_back({index++, e.tab, e.unlockLevel, e.name, e.kind, e.price});
        buttons.back().portrait = TroopSprite(e.kind, game::GetUnitData().Find(e.kind));
    }
    return buttons;
}

}  // namespace content
