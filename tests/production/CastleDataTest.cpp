// The castle battle's economy data: the shipped file's build list and opponents, and the
// messages a bad file stops the program with.

#include <string>

#include <gtest/gtest.h>

#include "content/CastleData.h"
#include "content/DataFileError.h"
#include "content/UnitData.h"
#include "model/UnitsRegistry.h"
#include "production/Troop.h"

namespace {

using content::CastleDataSet;
using game::UnitTypes;

// Other code and tests pick build buttons by index, so the order of the shipped list matters as
// well as its contents.
TEST(CastleData, TheShippedBuildListStartsWithAMinerAndASoldierAndOffersTenButtons) {
    const CastleDataSet& data = content::GetCastleData();
    // Stops the test here if the list is short, as the next checks index into it directly.
    ASSERT_GE(data.production.size(), 10u);
    EXPECT_EQ(data.production[0].type, UnitTypes::GoldMiner);
    EXPECT_EQ(game::GetUnitData().Find(data.production[1].type)->role, "swordsman");

    // The troops must come out in the order of the build list, because a button's index is used
    // for both.
    const auto troops = content::MakeCastleTroops(data);
    ASSERT_EQ(troops.size(), data.production.size());
    for (size_t i = 0; i < troops.size(); ++i) {
        EXPECT_EQ(troops[i].deployableTroops, "Units/" + data.production[i].kind);
        EXPECT_EQ(troops[i].troopCosts, data.production[i].price);
        EXPECT_GT(troops[i].buildTime, 0.f);
        EXPECT_TRUE(troops[i].buttonImage) << i;
    }
}

TEST(CastleData, EveryOpponentKindIsInTheCatalogue) {
    // The registry has to be filled before Find is asked about any kind.
    game::UnitsRegistry::Init();
    const CastleDataSet& data = content::GetCastleData();
    for (const auto& [stem, kinds] : data.opponents) {
        EXPECT_FALSE(kinds.empty()) << stem;
        for (UnitTypes k : kinds) {
            EXPECT_NE(game::UnitsRegistry::Find(k), nullptr)
                << stem << ": " << game::UnitTypeName(k);
        }
    }
    EXPECT_EQ(content::OpponentUnitTypes(data, "0_0"),
              (std::vector<UnitTypes>{UnitTypes::Goblin, UnitTypes::UnarmedKnight}));
    // A location without an entry gives an empty list and no error.
    EXPECT_TRUE(content::OpponentUnitTypes(data, "9_9").empty());
}

// Builds a production list with the given first entry and count - 1 good ones after it, so the
// count includes the first. A count of 9 gives that entry and eight more, one below the minimum.
// There are ten names to draw from, so the count may be at most 11.
std::string Production(const std::string& first, int count = 10) {
    const char* kinds[] = {"MeleeA",  "Archer", "Knight", "ShieldKnight", "Rifleman",
                           "Cavalry", "Pyro",   "Wizard", "Giant",        "Goblin"};
    std::string s = "[" + first;
    for (int i = 1; i < count; ++i) {
        s += std::string(", {\"kind\": \"") + kinds[i - 1] + "\", \"price\": 30, \"buildTime\": 6}";
    }
    return s + "]";
}

TEST(CastleData, ABadFileNamesTheEntryAndTheField) {
    const std::string miner = R"({"kind": "GoldMiner", "price": 45, "buildTime": 6})";
    const std::string opponents = R"({"0_0": ["Goblin"]})";
    struct Case {
        std::string text;
        std::string message;
    };
    // Each message is only the part that has to appear, so the wording around it may change
    // without breaking the case.
    const Case cases[] = {
        {"{\"opponents\": " + opponents + "}", "field 'production': is missing"},
        {"{\"production\": " + Production(miner, 9) + ", \"opponents\": " + opponents + "}",
         "at least 10 entries"},
        {"{\"production\": " + Production(R"({"kind": "MeleeA", "price": 30, "buildTime": 6})") +
             ", \"opponents\": " + opponents + "}",
         "production 0 (MeleeA), field 'kind': entry 0 must be a gold miner"},
        {"{\"production\": " +
             Production(R"({"kind": "GoldMiner", "price": 45, "buildTime": 6, "cost": 3})") +
             ", \"opponents\": " + opponents + "}",
         "production 0 (GoldMiner), field 'cost': is not a known field"},
        {"{\"production\": " + Production(R"({"kind": "GoldMiner", "price": 0, "buildTime": 6})") +
             ", \"opponents\": " + opponents + "}",
         "field 'price': must be at least 1"},
        {"{\"production\": " + Production(miner) + ", \"opponents\": {\"0_1\": [\"Dragon\"]}}",
         "opponents, field '0_1': 'Dragon' is not a unit kind"},
        {"{\"production\": " + Production(miner) + ", \"opponents\": {\"0_1\": [\"GoldMiner\"]}}",
         "'GoldMiner' is a miner"},
    };
    for (const Case& c : cases) {
        try {
            // Parsing has to throw. If it returns, the next line records the case as accepted and
            // the loop goes on to the others.
            content::ParseCastleData(c.text, "castle.json", game::GetUnitData());
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const content::DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can only match at the very start, so this checks
            // that the message begins with the file's name.
            EXPECT_EQ(std::string(e.what()).rfind("castle.json", 0), 0u) << e.what();
        }
    }
}

}  // namespace
