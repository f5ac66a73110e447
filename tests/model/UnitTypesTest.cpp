// The unit kinds: the name table agrees with the enumeration it names, the unit data file names
// its kinds as the table does and lists them in value order, and bad names or numbers are refused.
// The enumeration itself is the one list of kinds; these tests read it from its header rather than
// keep a copy of it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/UnitData.h"
#include "model/UnitTypes.h"

using game::UnitTypes;

namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
    if (const char* dir = std::getenv("BATTLESTRIP_SOURCE_DIR"); dir && *dir) {
        return dir;
    }
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The enumerators of `enum class UnitTypes` as written in the header, in the order written.
std::vector<std::pair<std::string, int>> EnumeratorsInHeader() {
    const fs::path header = SourceDir() / "src/model/UnitTypes.h";
    std::ifstream in(header);
    EXPECT_TRUE(in) << header;
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const auto begin = all.find("enum class UnitTypes");
    const auto end = all.find("};", begin);
    EXPECT_NE(begin, std::string::npos) << header;
    if (begin == std::string::npos || end == std::string::npos) {
        return {};
    }
    const std::string body = all.substr(begin, end - begin);
    const std::regex entry(R"((\w+)\s*=\s*(\d+)\s*,)");
    std::vector<std::pair<std::string, int>> out;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), entry);
         it != std::sregex_iterator(); ++it) {
        out.emplace_back((*it)[1].str(), std::stoi((*it)[2].str()));
    }
    return out;
}

TEST(UnitTypesTest, TheNameTableNamesEveryEnumeratorByItsOwnNameAndNumber) {
    const auto enumerators = EnumeratorsInHeader();
    ASSERT_EQ(enumerators.size(), static_cast<size_t>(game::kUnitTypeCount));
    ASSERT_EQ(game::AllUnitTypes().size(), enumerators.size());
    std::set<std::string_view> names;
    for (size_t i = 0; i < enumerators.size(); ++i) {
        const auto& [name, value] = enumerators[i];
        SCOPED_TRACE(name);
        // Numbered from 0 without gaps, in the order written: a new kind goes at the end.
        EXPECT_EQ(value, static_cast<int>(i));
        const auto kind = static_cast<UnitTypes>(value);
        EXPECT_EQ(game::UnitTypeName(kind), name);
        EXPECT_EQ(game::ParseUnitType(name), kind);
        EXPECT_EQ(game::AllUnitTypes()[i], kind);
        EXPECT_TRUE(names.insert(game::UnitTypeName(kind)).second) << "named twice";
    }
    // Values that scenes, templates and data files hold; renumbering would change what they mean.
    EXPECT_EQ(static_cast<int>(UnitTypes::Random), 15);
    EXPECT_EQ(static_cast<int>(UnitTypes::RandomArmy), 126);
    EXPECT_EQ(static_cast<int>(UnitTypes::Spider2LSpikes), 140);
}

TEST(UnitTypesTest, TheUnitDataNamesItsKindsAsTheTableDoesInValueOrder) {
    const game::UnitDataSet data = game::LoadUnitDataFile(game::AssetsDir() + "/units.json");
    ASSERT_FALSE(data.units.empty());
    int previous = -1;
    for (const game::UnitData& u : data.units) {
        SCOPED_TRACE(u.kind);
        EXPECT_EQ(game::UnitTypeName(u.type), u.kind);
        EXPECT_GT(static_cast<int>(u.type), previous)
            << "units.json lists its kinds in value order; put this entry after "
            << game::UnitTypeName(static_cast<UnitTypes>(previous));
        previous = static_cast<int>(u.type);
    }
}

TEST(UnitTypesTest, UnknownNamesAndNumbersAreRejected) {
    EXPECT_EQ(game::ParseUnitType("Dragon"), std::nullopt);
    EXPECT_EQ(game::ParseUnitType("goldminer"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(game::ParseUnitType(""), std::nullopt);
    EXPECT_EQ(game::UnitTypeName(static_cast<UnitTypes>(game::kUnitTypeCount)), "");
    EXPECT_EQ(game::UnitTypeName(static_cast<UnitTypes>(-1)), "");
}

}  // namespace
