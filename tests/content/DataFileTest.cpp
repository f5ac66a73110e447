// The shared data-file reader: the limits it puts on what it parses and opens, and that the
// balance-data loaders built on it refuse hostile files with one clear line instead of crashing.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/Armies.h"
#include "content/DataFieldReader.h"
#include "content/DataFile.h"
#include "content/TroopData.h"
#include "content/UnitData.h"

namespace {

namespace fs = std::filesystem;
using content::DataDocument;
using content::DataFileError;
using content::DataLimits;
using content::KeyPolicy;
using content::ParseDataText;

// Gives good and bad JSON to the shared reader, then to the unit, army and troop loaders, and
// checks the text of each refusal. ErrorOf runs a load and returns the message of a DataFileError,
// or "(accepted)" when nothing was thrown; an exception of another type passes through and fails
// the test. Most tests are tables of cases run through it. The bad input is written inline,
// generated by Nested, created on disk, or made by Patched from a real asset with one replacement.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const DataFileError& e) {
        return e.what();
    }
    return "(accepted)";
}

std::string Nested(int depth) {
    // The object around the lists is a level too: Nested(2) gives {"a": [[1]]}, three levels deep,
    // and Nested(32) gives 33.
    return "{\"a\": " + std::string(static_cast<size_t>(depth), '[') + "1" +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

std::string ReadAsset(const std::string& name) {
    // A file that cannot be opened yields an empty string and no error here; Patched then reports
    // that its search text was not found.
    std::ifstream in(game::AssetsDir() + "/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The asset text with the first `from` replaced by `to`.
std::string Patched(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = ReadAsset(name);
    const size_t at = text.find(from);
    // Ties the cases to the assets' exact wording: if an asset is reformatted or rebalanced, the
    // failure names the text that is gone. An ASSERT cannot be used in a function that returns a
    // value, so the unpatched text is returned instead.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(DataFile, ParsesValuesKeepingFileOrderAndTheirPlaces) {
    const DataDocument doc = ParseDataText(R"({"b": [1, 2.5, "x", true, null], "a": {"c": -3}})",
                                           "t.json", KeyPolicy::Error);
    const content::DataValue& root = doc.Root();
    ASSERT_TRUE(root.IsObject());
    ASSERT_EQ(root.Members().size(), 2u);
    // "b" stands first in the text although "a" sorts before it, so this tells file order from
    // sorted order.
    EXPECT_EQ(root.Members()[0].first, "b");
    const auto& items = root.Find("b")->Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0].IsWholeNumber());
    EXPECT_FALSE(items[1].IsWholeNumber());
    EXPECT_DOUBLE_EQ(items[1].AsNumber(), 2.5);
    EXPECT_EQ(items[2].AsString(), "x");
    EXPECT_TRUE(items[3].AsBool());
    EXPECT_TRUE(items[4].IsNull());
    // Paths join keys with dots and count list items from zero, so the third item of b is b[2].
    // Error messages name places in the same form.
    EXPECT_EQ(items[2].Path(), "b[2]");
    EXPECT_EQ(root.Find("a")->Find("c")->Path(), "a.c");
    EXPECT_DOUBLE_EQ(root.Find("a")->Find("c")->AsNumber(), -3.0);
}

TEST(DataFile, RefusesWhatIsPastItsLimitsNamingThePlaceAndTheLimit) {
    // Low limits keep the oversized cases short: nine characters against 8 bytes, four items
    // against 3. Limits not set here keep their defaults.
    DataLimits small;
    small.maxItems = 3;
    small.maxStringBytes = 8;
    // Empty limits mean the defaults, and message need only be a part of the error. Lines and
    // columns count from 1: in {"a": [1, 1e400]} the bad number starts at column 11.
    const struct {
        const char* what;
        std::string text;
        DataLimits limits;
        std::string message;
    } cases[] = {
        {"a number too large",
         R"({"a": [1, 1e400]})",
         {},
         "t.json: line 1, column 11: the number '1e400' cannot be represented"},
        {"a number too small",
         "{\"a\":\n -1e400}",
         {},
         "t.json: line 2, column 2: the number '-1e400' cannot be represented"},
        {"nesting", Nested(5000), {}, "t.json: at a[0][0][0]"},
        {"nesting at the limit plus one",
         Nested(32),
         {},
         "nested deeper than the limit of 32 levels"},
        {"a control character",
         "{\"name\": \"Gob\\u0007lin\"}",
         {},
         "t.json: at name: a string 'Gob\\x07lin' holds a control character (code 7)"},
        {"a control character in a key",
         "{\"a\\nb\": 1}",
         {},
         "t.json: at the top level: a key 'a\\x0ab' holds a control character (code 10)"},
        {"a long string", R"({"a": "123456789"})", small,
         "t.json: at a: a string is longer than the limit of 8 bytes"},
        {"a long list", R"({"a": [1, 2, 3, 4]})", small,
         "t.json: at a: a list holds more than the limit of 3 items"},
        {"a wide object", R"({"a": 1, "b": 2, "c": 3, "d": 4})", small,
         "t.json: at the top level: an object holds more than the limit of 3 items"},
        {"a repeated key",
         R"({"a": {"k": 1, "k": 2}})",
         {},
         "t.json: at a: the key 'k' appears twice"},
        {"broken JSON", "{\"a\": [1,\n 2,]}", {}, "t.json: not valid JSON at line 2, column 4"},
        {"trailing text", "{} {}", {}, "t.json: not valid JSON at line 1, column 4"},
        {"invalid UTF-8", "{\"a\": \"\xff\"}", {}, "t.json: not valid JSON at line 1"},
    };
    for (const auto& c : cases) {
        const std::string got =
            ErrorOf([&] { ParseDataText(c.text, "t.json", KeyPolicy::Error, c.limits); });
        EXPECT_NE(got.find(c.message), std::string::npos) << c.what << ": " << got;
        // Must hold even when the input has line breaks: the key with a newline in it is printed
        // with \x0a in its place.
        EXPECT_EQ(got.find('\n'), std::string::npos) << c.what << ": one line";
    }
    // Just inside the depth limit (the top object and 31 lists) is fine.
    EXPECT_NO_THROW(ParseDataText(Nested(31), "t.json", KeyPolicy::Error));
}

TEST(DataFile, APlayersFileOnlyWarnsAboutRepeatedAndUnknownKeys) {
    // The document is not const because its warning list goes on growing: parsing adds the
    // repeated key, and the reader's Finish adds the unknown field.
    DataDocument doc =
        ParseDataText(R"({"k": 1, "k": 2, "extra": 3})", "mine.json", KeyPolicy::Warn);
    content::DataFieldReader r(doc, doc.Root(), "mine.json");
    EXPECT_EQ(r.Integer("k", std::nullopt, 0, 10), 2) << "the last one counts";
    // Comes after the reads: k has been asked for by now and extra has not, and extra is the one
    // reported.
    r.Finish();
    ASSERT_EQ(doc.Warnings().size(), 2u);
    EXPECT_EQ(doc.Warnings()[0],
              "mine.json: at the top level: the key 'k' appears twice; the "
              "last one counts");
    EXPECT_EQ(doc.Warnings()[1], "mine.json, field 'extra': is not a known field (ignored)");

    // Under the strict policy an unknown key still parses, since this call stands outside ErrorOf;
    // it is Finish that throws.
    DataDocument ours = ParseDataText(R"({"extra": 3})", "ours.json", KeyPolicy::Error);
    content::DataFieldReader strict(ours, ours.Root(), "ours.json");
    EXPECT_EQ(ErrorOf([&] { strict.Finish(); }), "ours.json, field 'extra': is not a known field");
}

class DataFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        _dir = fs::temp_directory_path() / ("battlestrip_datafile_" + std::to_string(getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
};

TEST_F(DataFileOnDisk, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    const fs::path fifo = _dir / "fifo.json";
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so the reader has to refuse both by their kind and not by reading them.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = _dir / "big.json";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. Its 2002 bytes are a valid empty list, which leaves size as the only ground for
    // refusal.
    std::ofstream(big) << "[" << std::string(2000, ' ') << "]";
    const fs::path good = _dir / "good.json";
    std::ofstream(good) << R"({"a": 1})";
    DataLimits small;
    small.maxBytes = 1024;
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is not a regular file (a character device)"},
        {fifo, fifo.string() + ": is not a regular file (a FIFO)"},
        {_dir, _dir.string() + ": is not a regular file (a directory)"},
        {big, big.string() + ": is larger than the limit of 1 KiB"},
        {_dir / "missing.json",
         (_dir / "missing.json").string() + ": cannot be read (No such file or directory)"},
    };
    for (const auto& c : cases) {
        // The whole message is compared here, not a part of it, so a change of wording in the
        // reader must be repeated in the table.
        EXPECT_EQ(ErrorOf([&] { content::LoadDataFile(c.path, KeyPolicy::Error, small); }),
                  c.message);
    }
    // The same low limits accept an 8-byte file, which shows that they do not simply refuse
    // everything.
    EXPECT_EQ(content::LoadDataFile(good, KeyPolicy::Error, small).Root().Size(), 1u);
}

// The balance files go through the same reader: each hostile edit is one line naming the file.
TEST(DataFileBalance, HostileEditsOfTheAssetsAreRefusedWithTheFileAndThePlace) {
    const game::UnitDataSet& units = game::GetUnitData();
    // With the outer pair this makes 5001 nested lists. It goes in under an unknown key, yet the
    // expected complaint is about depth, not about the field.
    const std::string deep = "[" + std::string(5000, '[') + std::string(5000, ']') + "]";
    const struct {
        const char* what;
        // Each asset is read and patched only when its case runs inside ErrorOf. The lambdas that
        // use deep or units hold references, so both are declared before the table.
        std::function<void()> load;
        std::string message;
    } cases[] = {
        {"a huge number in units",
         [] {
             game::ParseUnitData(Patched("units.json", "\"lives\": 40", "\"lives\": 1e400"),
                                 "units.json");
         },
         "units.json: line "},
        {"deep nesting in units",
         [&] {
             game::ParseUnitData(
                 Patched("units.json", "\"units\": [", "\"deep\": " + deep + ", \"units\": ["),
                 "units.json");
         },
         "nested deeper than the limit of 32 levels"},
        {"a control character in a unit kind",
         [] {
             // The file receives the two-character escape \t, which becomes a tab when parsed and
             // is reported as \x09. The expected units[4] means Goblin is the fifth unit, so
             // reordering units.json changes this message.
             game::ParseUnitData(
                 Patched("units.json", "\"kind\": \"Goblin\"", "\"kind\": \"Gob\\tlin\""),
                 "units.json");
         },
         "units.json: at units[4].kind: a string 'Gob\\x09lin' holds a control character"},
        {"a repeated field in a unit",
         [] {
             game::ParseUnitData(
                 Patched("units.json", "\"lives\": 40", "\"lives\": 40, \"lives\": 400"),
                 "units.json");
         },
         "the key 'lives' appears twice"},
        {"an unbounded damage factor",
         [] {
             // 1e30 can be represented, so unlike 1e400 it gets past the parser and is stopped by
             // the loader's own range of 0 to 100.
             game::ParseUnitData(Patched("units.json", "\"lives\": 40",
                                         "\"lives\": 40, \"damageFactors\": {\"Knight\": 1e30}"),
                                 "units.json");
         },
         "field 'damageFactors': factor for 'Knight' must be a number from 0 to 100"},
        {"an unknown section in armies",
         [] {
             content::ParseArmyData(
                 Patched("armies.json", "\"armies\":", "\"cheats\": 1, \"armies\":"),
                 "armies.json");
         },
         "armies.json, field 'cheats': is not a known field"},
        {"a repeated army",
         [] {
             // The extra entry goes in ahead of the asset's own army of that name, which then
             // becomes the repeated key.
             content::ParseArmyData(Patched("armies.json", "\"armies\": {",
                                            "\"armies\": {\"AllyArmies/AllyArmy0\": [], "),
                                    "armies.json");
         },
         "the key 'AllyArmies/AllyArmy0' appears twice"},
        {"an unknown section in troops",
         [&] {
             content::ParseTroopData(
                 Patched("troops.json", "\"troops\":", "\"cheats\": 1, \"troops\":"), "troops.json",
                 units);
         },
         "troops.json, field 'cheats': is not a known field"},
        {"a huge price",
         [&] {
             // The old price becomes the value of a made-up key x, which keeps the text valid
             // JSON: "price": 1e400, "x": and then the old number.
             content::ParseTroopData(
                 Patched("troops.json", "\"price\": ", "\"price\": 1e400, \"x\": "), "troops.json",
                 units);
         },
         "the number '1e400' cannot be represented"},
    };
    for (const auto& c : cases) {
        const std::string got = ErrorOf(c.load);
        EXPECT_NE(got.find(c.message), std::string::npos) << c.what << ": " << got;
        EXPECT_EQ(got.find('\n'), std::string::npos) << c.what;
    }
}

}  // namespace
