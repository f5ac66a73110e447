/*
 * Checks the text scripts that drive recorded input, from parsing a line to what the engine's
 * input reports on a given frame. The play tests parse a script, feed it to the world one frame at
 * a time and step the world after each feed, so every expectation describes the frame just
 * stepped. The error tests use the other half of the parse result, a string, and compare it whole,
 * so a change of wording in the parser has to be made here too. The last test covers the key names
 * that the key actions rely on.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/ScreenshotScript.h"

using engine::Key;
using platform::ScreenshotScript;

namespace {

// Returns the script of a text that should be good. On a parse error it records the message as a
// failure and hands back an empty script, so the calling test runs on instead of ending in an
// exception; this relies on empty text parsing as a valid script.
ScreenshotScript Parsed(std::string_view text) {
    auto result = ScreenshotScript::Parse(text, "s.txt");
    if (auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
        return std::get<ScreenshotScript>(ScreenshotScript::Parse("", "empty"));
    }
    return std::get<ScreenshotScript>(std::move(result));
}

class ScriptedInput : public testsupport::WorldTest {
protected:
    // Runs frames 1..last feeding the script before each, as the play loop does.
    void Play(const ScreenshotScript& script, int from, int to) {
        // Both ends are included, and the world keeps its input state between calls, so a test
        // must pass on from the frame where its last call stopped. Feeding has to come before the
        // step, since the step is what turns the fed events into this frame's presses and
        // releases.
        for (int f = from; f <= to; ++f) {
            script.Feed(f, World().GetInput(), World().ScreenSize());
            Step();
        }
    }
    const engine::Input& In() { return World().GetInput(); }
};

TEST_F(ScriptedInput, TapPressesOnItsFrameAndReleasesOnTheNext) {
    const auto script = Parsed("# a tap in the middle\n3 tap 50% 25%\n");
    // The press falls on frame 3 and the release one frame later, so the script lasts until frame
    // 4. The comment line before it adds no frame.
    EXPECT_EQ(script.LastFrame(), 4);
    Play(script, 1, 2);
    EXPECT_EQ(In().TouchCount(), 0);
    Play(script, 3, 3);
    ASSERT_TRUE(In().PrimaryPressedThisFrame());
    // Percentages are taken of the screen size given to Feed: 50% of 1280 is 640 and 25% of 720 is
    // 180.
    EXPECT_EQ(In().GetTouch(0)->position, glm::vec2(640, 180));
    Play(script, 4, 4);
    EXPECT_TRUE(In().PrimaryReleasedThisFrame());
}

TEST_F(ScriptedInput, SwipeMovesInEqualStepsThenReleases) {
    const auto script = Parsed("1 swipe 100 200 400 200 3");
    // A swipe over 3 frames takes 5 in all: the press on frame 1, moves on 2, 3 and 4, and the
    // release on 5.
    EXPECT_EQ(script.LastFrame(), 5);
    Play(script, 1, 1);
    EXPECT_TRUE(In().PrimaryPressedThisFrame());
    for (int f = 2; f <= 4; ++f) {
        Play(script, f, f);
        ASSERT_EQ(In().TouchCount(), 1);
        // The way from x 100 to x 400 is split evenly over three moves, (400 - 100) / 3 = 100
        // each.
        EXPECT_FLOAT_EQ(In().GetTouch(0)->delta.x, 100.f) << "frame " << f;
    }
    Play(script, 5, 5);
    EXPECT_TRUE(In().PrimaryReleasedThisFrame());
    // On the release frame the touch can still be read, at the end point of the swipe.
    EXPECT_EQ(In().GetTouch(0)->position, glm::vec2(400, 200));
}

TEST_F(ScriptedInput, KeysSecondTouchAndScroll) {
    // Several lines may share a frame. The key goes down as "W" and up as "w", so the names must
    // match in either case.
    const auto script = Parsed(
        "1 key escape\n"
        "1 keydown W\n"
        "1 press 10 10 1\n"
        "2 scroll -2\n"
        "3 keyup w\n");
    Play(script, 1, 1);
    EXPECT_TRUE(In().KeyPressedThisFrame(Key::Escape));
    EXPECT_TRUE(In().KeyHeld(Key::W));
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0)->id, 1);
    // Touch 1 is down, yet it doesn't count as the primary one, so a script can add a second
    // finger without causing a primary press.
    EXPECT_FALSE(In().PrimaryPressedThisFrame());
    Play(script, 2, 2);
    // "key" lets go by itself on the next frame, while "keydown" holds W until its "keyup" on
    // frame 3.
    EXPECT_FALSE(In().KeyHeld(Key::Escape));
    EXPECT_FLOAT_EQ(In().Scroll(), -2.f);
    Play(script, 3, 3);
    EXPECT_FALSE(In().KeyHeld(Key::W));
}

TEST(ScreenshotScriptErrors, NameTheLineAndTheProblem) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"0 tap 1 1",
         "s.txt:1: the line must start with a frame number from 1 to 1000000, got '0'"},
        {"\n\nx tap 1 1",
         "s.txt:3: the line must start with a frame number from 1 to 1000000, got 'x'"},
        {"1000001 tap 1 1",
         "s.txt:1: the line must start with a frame number from 1 to 1000000, got '1000001'"},
        {"99999999999 tap 1 1",
         "s.txt:1: the line must start with a frame number from 1 to 1000000, got "
         "'99999999999'"},
        {"4", "s.txt:1: an action must follow the frame number"},
        {"4 jump", "s.txt:1: unknown action 'jump'"},
        {"4 tap 1", "s.txt:1: 'tap' takes 2 values, got 1"},
        {"4 press 1 2 3 4", "s.txt:1: 'press' takes 2 to 3 values, got 4"},
        {"4 tap a 1",
         "s.txt:1: 'tap' needs a position X Y in pixels or percent, each within -100000 to "
         "100000"},
        {"4 tap nan 1",
         "s.txt:1: 'tap' needs a position X Y in pixels or percent, each within -100000 to "
         "100000"},
        {"4 drag 1 inf%",
         "s.txt:1: 'drag' needs a position X Y in pixels or percent, each within -100000 to "
         "100000"},
        {"4 pointer 1e30 1",
         "s.txt:1: 'pointer' needs a position X Y in pixels or percent, each within -100000 to "
         "100000"},
        {"4 swipe 1 1 nan 2 3",
         "s.txt:1: 'swipe' needs two positions X1 Y1 X2 Y2 in pixels or percent, each within "
         "-100000 to 100000"},
        {"4 press 1 1 -1", "s.txt:1: the touch id must be a whole number from 0 to 63, got '-1'"},
        {"4 press 1 1 64", "s.txt:1: the touch id must be a whole number from 0 to 63, got '64'"},
        {"4 swipe 1 1 2 2 0", "s.txt:1: 'swipe' needs a number of frames from 1 to 10000, got '0'"},
        {"4 swipe 1 1 2 2 1000000000000",
         "s.txt:1: 'swipe' needs a number of frames from 1 to 10000, got '1000000000000'"},
        {"4 key Hyper", "s.txt:1: unknown key 'Hyper'"},
        {"4 scroll lots", "s.txt:1: 'scroll' needs an amount within -100000 to 100000, got 'lots'"},
        {"4 scroll -nan", "s.txt:1: 'scroll' needs an amount within -100000 to 100000, got '-nan'"},
    };
    for (const auto& c : cases) {
        auto result = ScreenshotScript::Parse(c.text, "s.txt");
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.message);
    }
}

// Long swipes add up: the total is bounded, so no script can fill the memory with events.
TEST(ScreenshotScriptErrors, TooManyEventsInAllAreRefused) {
    std::string text;
    for (int line = 0; line < 101; ++line) {
        text += std::to_string(1 + line * 10001) + " swipe 1 1 2 2 10000\n";
    }
    auto result = ScreenshotScript::Parse(text, "s.txt");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result),
              "s.txt:100: the script holds more than the limit of 1000000 events");
}

TEST(ScreenshotScriptErrors, FilesThatAreNotPlainFilesAreRefusedAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("battlestrip_script_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero has no end, so a loader that read it before checking its type would never return.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"/nonexistent/script.txt",
         "/nonexistent/script.txt: cannot be read (No such file or directory)"},
        {"/dev/zero", "/dev/zero: is not a regular file (a character device)"},
        {dir.string(), dir.string() + ": is not a regular file (a directory)"},
        // Nobody writes to it: opening must not wait for a writer.
        {fifo.string(), fifo.string() + ": is not a regular file (a FIFO)"},
    };
    for (const auto& c : cases) {
        auto result = ScreenshotScript::Load(c.path);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.path;
        EXPECT_EQ(std::get<std::string>(result), c.message);
    }
    std::filesystem::remove_all(dir);
}

TEST(KeyNames, EveryNamedKeyRoundTrips) {
    // Walks the enum by number, so the keys from A to F12 must have consecutive values and each
    // needs a name of its own.
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::F12); ++k) {
        const Key key = static_cast<Key>(k);
        const auto name = platform::KeyName(key);
        ASSERT_NE(name, "Unknown") << k;
        EXPECT_EQ(platform::KeyFromName(name), key) << name;
    }
    // "Unknown" is what a key without a name gets, so it must not be read back as a key.
    EXPECT_EQ(platform::KeyFromName("unknown"), std::nullopt);
}

}  // namespace
