/*
 * Checks how text with inline tags is cut into styled runs, first through the parser alone and
 * then through a label that holds the text, size and colour. Expected runs are built by one helper
 * and both sides are turned into strings by another, so a mismatch prints as readable text and
 * runs are equal when those strings are. The parser test is a table of independent rows, while the
 * label test changes one label step by step, each check resting on the setters before it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"

using engine::Color;
using engine::TextRun;

namespace {

// The channels differ and none but alpha is full, so a run that lost the base colour or mixed up
// channels prints differently.
const Color kBase{0.2f, 0.3f, 0.4f, 1.f};
const Color kRed{1.f, 0.f, 0.f, 1.f};

// The defaults are the very style the table test hands to the parser, so a row names only what its
// tags change.
TextRun Styled(std::string text, bool bold = false, bool italic = false, Color color = kBase,
               float size = 20.f) {
    TextRun r;
    r.text = std::move(text);
    r.bold = bold;
    r.italic = italic;
    r.color = color;
    r.size = size;
    return r;
}

// Size and channels are cut to whole numbers: kBase at size 20 prints as "size 20 rgba
// 51,76,102,255". An empty list gives an empty string, which is how the empty-text row matches.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[" + r.text + (r.bold ? " b" : "") + (r.italic ? " i" : "") + " size " +
               std::to_string(static_cast<int>(r.size)) + " rgba " +
               std::to_string(static_cast<int>(r.color.r * 255)) + "," +
               std::to_string(static_cast<int>(r.color.g * 255)) + "," +
               std::to_string(static_cast<int>(r.color.b * 255)) + "," +
               std::to_string(static_cast<int>(r.color.a * 255)) + "]";
    }
    return out;
}

TEST(RichText, TagsBecomeStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Neighbouring pieces of equal style must come back as one run and empty pieces as none, since
    // the brackets in the description would show a split.
    const std::vector<Case> cases{
        {"plain words", {Styled("plain words")}},
        {"", {}},
        {"a<b>b</b>c", {Styled("a"), Styled("b", true), Styled("c")}},
        {"<i>lean</i>", {Styled("lean", false, true)}},
        {"<b><i>both</i> bold</b>", {Styled("both", true, true), Styled(" bold", true)}},
        {"<color=#FF0000>red</color> not", {Styled("red", false, false, kRed), Styled(" not")}},
        {"<color=red>named</color>", {Styled("named", false, false, kRed)}},
        {"<color=#FF000080>half</color>",
         {Styled("half", false, false, Color(1.f, 0.f, 0.f, 128.f / 255.f))}},
        {"<size=30>big</size>", {Styled("big", false, false, kBase, 30.f)}},
        {"<color=red><size=8>x</size>y</color>",
         {Styled("x", false, false, kRed, 8.f), Styled("y", false, false, kRed)}},
        {"<b>left open", {Styled("left open", true)}},
        {"<b></b>merged<b></b> together", {Styled("merged together")}},
        // Anything that is not a well-formed known tag stays as written.
        {"<u>under</u>", {Styled("<u>under</u>")}},
        {"</b>stray", {Styled("</b>stray")}},
        {"<color=#GG0000>bad</color>", {Styled("<color=#GG0000>bad</color>")}},
        {"<color=nocolour>bad</color>", {Styled("<color=nocolour>bad</color>")}},
        {"<size=big>bad</size>", {Styled("<size=big>bad</size>")}},
        {"<size=-3>bad", {Styled("<size=-3>bad")}},
        {"1 < 2 and 3 > 2", {Styled("1 < 2 and 3 > 2")}},
        {"unclosed <b", {Styled("unclosed <b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument supplies the base style for untagged text; its own text is empty.
        auto runs = engine::ParseRichText(c.text, Styled(""));
        EXPECT_EQ(Describe(runs), Describe(c.runs));
    }
}

TEST(RichText, LabelsParseOnlyWithTheFlagAndFollowTheirStyle) {
    testsupport::WorldHarness h;
    engine::Object& o = h.world.CreateObject("Label");
    auto& label = o.AddComponent<engine::UiText>();
    label.SetText("<b>Level</b> 7");
    label.SetFontSize(20.f);
    label.SetColor(kBase);
    EXPECT_EQ(Describe(label.Runs()), Describe({Styled("<b>Level</b> 7")}));

    label.SetRichText(true);
    EXPECT_EQ(Describe(label.Runs()), Describe({Styled("Level", true), Styled(" 7")}));

    // The text is not set again here: a colour or size change alone has to reach runs that were
    // already read once.
    label.SetColor(kRed);
    label.SetFontSize(57.f);
    EXPECT_EQ(Describe(label.Runs()), Describe({Styled("Level", true, false, kRed, 57.f),
                                                Styled(" 7", false, false, kRed, 57.f)}));
}

}  // namespace
