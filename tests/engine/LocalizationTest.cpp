// The localization service: lookup in the current language with English behind it, the key shown
// (and reported once) when no table has it, and the language held per world.

#include <gtest/gtest.h>

#include "engine/core/Localization.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using engine::Localization;

// The tables are chosen so that HELLO differs between the languages and ONLY_EN is missing from
// XX. The language is set back to English before and after each test, so that one test's choice
// doesn't reach the next.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::AddLanguage("EN", {{"HELLO", "Hello"}, {"ONLY_EN", "English only"}});
        Localization::AddLanguage("XX", {{"HELLO", "Salut"}});
        Localization::SetLanguage("EN");
    }
    void TearDown() override { Localization::SetLanguage("EN"); }
};

TEST_F(LocalizationTest, TextComesFromTheCurrentLanguageWithEnglishBehindIt) {
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    } cases[] = {
        {"EN", "HELLO", "Hello"},
        {"XX", "HELLO", "Salut"},
        {"XX", "ONLY_EN", "English only"},
        {"YY", "HELLO", "Hello"},  // unknown language
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::Text(c.key), c.text);
    }
}

// Both lookups return the key, but the log gets one line. The key is used nowhere else here, since
// an earlier lookup could have used up its single report.
TEST_F(LocalizationTest, AMissingKeyShowsItselfAndIsReportedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(Localization::Text("NO_SUCH_KEY_ANYWHERE"), "NO_SUCH_KEY_ANYWHERE");
    EXPECT_EQ(Localization::Text("NO_SUCH_KEY_ANYWHERE"), "NO_SUCH_KEY_ANYWHERE");
    EXPECT_EQ(log.Count("NO_SUCH_KEY_ANYWHERE"), 1u);
}

TEST_F(LocalizationTest, EachWorldKeepsItsOwnLanguage) {
    engine::World first;
    first.MakeCurrent();
    Localization::SetLanguage("XX");
    {
        // A new world starts in English although the first was set to XX. Making the first current
        // again brings XX back without another SetLanguage, and leaves it current when the second
        // is destroyed.
        engine::World second;
        second.MakeCurrent();
        EXPECT_EQ(Localization::CurrentLanguage(), "EN");
        EXPECT_EQ(Localization::Text("HELLO"), "Hello");
        first.MakeCurrent();
        EXPECT_EQ(Localization::Text("HELLO"), "Salut");
    }
}

}  // namespace
