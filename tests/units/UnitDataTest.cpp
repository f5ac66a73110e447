// The unit data file: the shipped file is complete and varied; bad entries are refused with the
// file, the kind and the field named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/UnitData.h"
#include "model/UnitTypes.h"
#include "model/UnitsRegistry.h"

namespace {

using game::ParseUnitData;
using game::UnitDataError;
using game::UnitTypes;

// Checks the shipped unit file for its kinds, roles and overrides, then breaks a small valid
// document in one place at a time and expects a refusal. Patched makes the broken text,
// ParseUnitData throws UnitDataError, and the message has to name the file and the faulty spot.
// The start-up loader comes last and runs in a child process, because it ends the program with
// code 1 on a bad file.
std::string ShippedFile() {
    return game::AssetsDir() + "/units.json";
}

// The catalogue and the file hold the same kinds, and the file also the summoned skeleton.
TEST(UnitDataTest, ShippedFileHoldsTheCatalogueKindsAndTheSkeletonAndNoOthers) {
    game::UnitDataSet data = game::LoadUnitDataFile(ShippedFile());
    game::UnitsRegistry::Init();
    // Without this an empty catalogue would let the loop below pass with nothing checked.
    ASSERT_FALSE(game::UnitsRegistry::UnitsInfo.empty());
    for (const auto& [kind, info] : game::UnitsRegistry::UnitsInfo) {
        EXPECT_NE(data.Find(kind), nullptr) << game::UnitTypeName(kind);
    }
    EXPECT_NE(data.Find(UnitTypes::Skeleton), nullptr);
    // The opposite direction: the first loop finds kinds missing from the file, this one finds
    // extra kinds in it. The skeleton is exempt, being summoned and not in the catalogue.
    for (const game::UnitData& u : data.units) {
        EXPECT_TRUE(u.type == UnitTypes::Skeleton ||
                    game::UnitsRegistry::UnitsInfo.contains(u.type))
            << u.kind << " is in the file but not in the catalogue";
    }
}

TEST(UnitDataTest, ShippedKindsCoverTheRolesOfTheGame) {
    game::UnitDataSet data = game::LoadUnitDataFile(ShippedFile());
    std::set<std::string> roles;
    int fastSpiders = 0, flyers = 0, exploders = 0, wizards = 0, splash = 0;
    for (const auto& u : data.units) {
        roles.insert(u.role);
        // Each condition adds 1 or 0. A spider with speed 6 counts, one with 5.9 does not.
        fastSpiders += u.figure == game::UnitLook::Spider && u.speed >= 6.f;
        flyers += u.figure == game::UnitLook::Wasp || u.figure == game::UnitLook::Fly;
        exploders += u.selfDestruct;
        wizards += u.wizard;
        splash += u.projectile == game::ProjectileKind::Rocket;
    }
    for (const char* role :
         {"swordsman", "pistol", "rifle", "shotgun", "sniper", "rocket", "archer", "wizard",
          "giant", "spider", "armouredZombie", "exploder", "flyer"}) {
        // One unit with the role is enough; the minimum numbers are checked separately below.
        EXPECT_TRUE(roles.count(role)) << role;
    }
    EXPECT_GE(fastSpiders, 5);
    EXPECT_GE(flyers, 5);
    EXPECT_GE(exploders, 2);
    EXPECT_GE(wizards, 1);
    EXPECT_GE(splash, 2);
}

TEST(UnitDataTest, AnEntryTakesItsRoleAndOverridesIt) {
    game::UnitDataSet data = game::LoadUnitDataFile(ShippedFile());
    const game::UnitData* archer = data.Find("Archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_TRUE(archer->ranged);
    EXPECT_EQ(archer->projectile, game::ProjectileKind::Arrow);
    // Being ranged does not imply reloading, so the two are checked apart.
    EXPECT_FALSE(archer->reloads);
    const game::UnitData* knight = data.Find("Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_FALSE(knight->ranged);
    EXPECT_FLOAT_EQ(knight->lives, 150.f);  // overrides the swordsman's 110
    EXPECT_EQ(knight->attackClips.size(), 2u);
}

// A small valid file; each case below breaks one thing in it.
const char* kValid = R"({
  "clipSets": {"Set": [
    {"name": "Idle", "length": 1, "loop": true, "pose": "Idle"},
    {"name": "Running", "length": 0.5, "loop": true, "pose": "Run"},
    {"name": "Hit", "length": 0.8, "pose": "AttackSwing", "events": [{"time": 0.4, "call": "OnSwordAttackSound"}]}
  ]},
  "roles": {"melee": {"figure": "StickFigure", "clips": "Set", "lives": 100, "damage": 10,
                      "attackRange": 2, "speed": 4, "radius": 0.5, "attackClips": ["Hit"]}},
  "units": [
    {"kind": "Knight", "role": "melee"},
    {"kind": "Goblin", "role": "melee", "lives": 40}
  ]
})";

// Replaces only the first match, so the text must be specific: "lives": 40 finds the Goblin's
// entry, since the role's own value is 100. If the text is absent, the check reports it and
// replace then throws std::out_of_range.
std::string Patched(const std::string& from, const std::string& to) {
    std::string doc = kValid;
    size_t at = doc.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return doc.replace(at, from.size(), to);
}

TEST(UnitDataTest, ValidSmallFileLoads) {
    game::UnitDataSet data = ParseUnitData(kValid, "units.json");
    ASSERT_EQ(data.units.size(), 2u);
    // The Goblin's own value wins over the role's 100, while the Knight, which gives none, takes
    // the role's.
    EXPECT_FLOAT_EQ(data.Find("Goblin")->lives, 40.f);
    EXPECT_FLOAT_EQ(data.Find("Knight")->lives, 100.f);
    EXPECT_EQ(data.Find("Knight")->death, game::DeathKind::Vanish);  // the set has no death clip
    ASSERT_EQ(data.Clips("Set")->size(), 3u);
    EXPECT_EQ(data.Clips("Set")->at(2).events.at(0).method, "OnSwordAttackSound");
}

// One change to kValid and the words its refusal must contain. The from text has to occur in
// kValid.
struct BadCase {
    const char* what;
    std::string from, to;
    std::string mustName;  // besides the file
};

class UnitDataBadEntry : public ::testing::TestWithParam<BadCase> {};

TEST_P(UnitDataBadEntry, IsRefusedNamingFileKindAndField) {
    const BadCase& c = GetParam();
    try {
        ParseUnitData(Patched(c.from, c.to), "assets/units.json");
        // Reached only if the parser accepted the broken text. FAIL returns from the test rather
        // than throwing, so the handler below sees parser errors alone.
        FAIL() << c.what << ": accepted";
    } catch (const UnitDataError& e) {
        // Both parts are searched for separately, so the wording around them is free to change.
        std::string msg = e.what();
        EXPECT_NE(msg.find("assets/units.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.mustName), std::string::npos) << c.what << ": " << msg;
    }
}

// Most cases swap the Goblin's lives for the faulty field, leaving the rest valid so that only one
// complaint can arise. The ranged case supplies magazine and cooldown, which leaves the projectile
// as the thing missing. Renaming the Goblin to Knight makes a second Knight. The late event is at
// 2 s in a clip 0.8 s long. The last case opens a bracket that never closes, so there is no unit
// to name and only the file is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitDataBadEntry,
    ::testing::Values(
        BadCase{"unknown kind", R"("kind": "Goblin")", R"("kind": "Gobbo")",
                "'Gobbo', field 'kind'"},
        BadCase{"health below 1", R"("lives": 40)", R"("lives": 0)", "'Goblin', field 'lives'"},
        BadCase{"misspelt field", R"("lives": 40)", R"("lifes": 40)", "'Goblin', field 'lifes'"},
        BadCase{"wrong type", R"("lives": 40)", R"("lives": "many")", "'Goblin', field 'lives'"},
        BadCase{"ranged field on melee", R"("lives": 40)", R"("magazine": 3)",
                "'Goblin', field 'magazine'"},
        BadCase{"ranged without projectile", R"("lives": 40)",
                R"("ranged": true, "magazine": 2, "cooldown": 1)", "'Goblin', field 'projectile'"},
        BadCase{"unknown look", R"("lives": 40)", R"("figure": "Dragon")",
                "'Goblin', field 'figure'"},
        BadCase{"attack clip not in set", R"("lives": 40)", R"("attackClips": ["Kick"])",
                "'Goblin', field 'attackClips'"},
        BadCase{"agent too wide", R"("lives": 40)", R"("radius": 4)", "'Goblin', field 'radius'"},
        BadCase{"unknown victim kind", R"("lives": 40)", R"("damageFactors": {"Dragon": 0.5})",
                "'Goblin', field 'damageFactors'"},
        BadCase{"unknown sound group", R"("lives": 40)", R"("attackSound": "Kazoo")",
                "'Goblin', field 'attackSound'"},
        BadCase{"missing role", R"("role": "melee", "lives": 40)", R"("lives": 40)",
                "'Goblin', field 'role'"},
        BadCase{"duplicate kind", R"("kind": "Goblin")", R"("kind": "Knight")",
                "'Knight', field 'kind'"},
        BadCase{"death clip missing", R"("lives": 40)", R"("death": "clip")",
                "'Goblin', field 'death'"},
        BadCase{"bad pose", R"("pose": "AttackSwing")", R"("pose": "Moonwalk")",
                "clip set 'Set', clip 'Hit', field 'pose'"},
        BadCase{"event past the clip", R"("time": 0.4)", R"("time": 2)",
                "clip 'Hit', event, field 'time'"},
        BadCase{"not JSON", R"("units": [)", R"("units": [[)", "units.json"}));

TEST(UnitDataTest, ABadFileStopsTheProgramAtStartUp) {
    // In this style the child starts the test program anew and runs this test from its beginning,
    // so the lines below write the same file a second time before the exit is checked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "battlestrip_bad_units";
    fs::create_directories(dir);
    // The stream is a temporary: it closes at the end of this statement, so the whole text is on
    // disk before the loader opens it.
    std::ofstream(dir / "units.json") << Patched(R"("lives": 40)", R"("lives": -5)");
    // Two things must hold: exit code 1, and an error output matching the pattern, which names the
    // file, the unit and the field.
    EXPECT_EXIT(game::LoadUnitDataOrExit((dir / "units.json").string()),
                ::testing::ExitedWithCode(1), "units.json: unit 'Goblin', field 'lives'");
}

}  // namespace
