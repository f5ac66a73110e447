/*
 * Turns a text script into a list of input events sorted by frame and plays them into the engine's
 * input. Parse checks each line and expands it into one or more events, so taps, swipes and key
 * strokes become plain downs, moves and ups on consecutive frames. Feed then finds a frame's
 * events by binary search, which relies on the sort at the end of Parse. Positions stay in script
 * units until they are fed, when the screen size is known.
 */
#include "platform/ScreenshotScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/FileRead.h"

namespace platform {

namespace {

using engine::Key;

// Read in both directions, by KeyFromName and KeyName. The size must be kept equal to the number
// of rows: too many rows do not compile, while too few leave blank entries with an empty name at
// the end.
constexpr std::array<std::pair<Key, std::string_view>, 69> kKeyNames = {{
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num0, "Num0"},
    {Key::Num1, "Num1"},
    {Key::Num2, "Num2"},
    {Key::Num3, "Num3"},
    {Key::Num4, "Num4"},
    {Key::Num5, "Num5"},
    {Key::Num6, "Num6"},
    {Key::Num7, "Num7"},
    {Key::Num8, "Num8"},
    {Key::Num9, "Num9"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Space, "Space"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"},
    {Key::RightControl, "RightControl"},
    {Key::LeftAlt, "LeftAlt"},
    {Key::RightAlt, "RightAlt"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::Plus, "Plus"},
    {Key::Minus, "Minus"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
}};

// Lengths are compared first, so std::equal cannot run past the end of b. The casts are needed
// because tolower is undefined for negative char values.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The range as error messages show it, "-100000 to 100000", built from the constant so that the
// two cannot drift apart.
std::string Limit() {
    return "-" + std::to_string(static_cast<int>(ScreenshotScript::kMaxCoordinate)) + " to " +
           std::to_string(static_cast<int>(ScreenshotScript::kMaxCoordinate));
}

std::string TooMany() {
    return "the script holds more than the limit of " +
           std::to_string(ScreenshotScript::kMaxEvents) + " events";
}

// Accepts the text only if all of it is the number: "12x", an empty text, "+5" and a value too
// large for T all give nothing. For floats from_chars also reads "inf" and "nan", so callers must
// test for finite values themselves.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Ignores case, so "escape" finds Escape. Key::Unknown is not returned as a match.
std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [key, keyName] : kKeyNames) {
        if (key != Key::Unknown && EqualNoCase(keyName, name)) {
            return key;
        }
    }
    return std::nullopt;
}

// Gives the table's spelling. The fallback "Unknown" is not in the table, so KeyFromName does not
// turn it back into a key.
std::string_view KeyName(Key key) {
    for (const auto& [k, keyName] : kKeyNames) {
        if (k == key) {
            return keyName;
        }
    }
    return "Unknown";
}

// Stops at the first bad line and returns its message in place of the script, so no partly read
// script gets out.
std::variant<ScreenshotScript, std::string> ScreenshotScript::Parse(std::string_view text,
                                                                    std::string_view source) {
    ScreenshotScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // an editor shows.
        ++lineNumber;
        const auto fail = [&](const std::string& problem) {
            return std::string(source) + ":" + std::to_string(lineNumber) + ": " + problem;
        };
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        // Splitting at white space also drops the carriage return of a file with Windows line
        // ends.
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        const auto frame = ParseNumber<int>(w[0]);
        if (!frame || *frame < 1 || *frame > kMaxFrame) {
            return fail("the line must start with a frame number from 1 to " +
                        std::to_string(kMaxFrame) + ", got '" + w[0] + "'");
        }
        if (w.size() < 2) {
            return fail("an action must follow the frame number");
        }
        const std::string& action = w[1];
        // Reads w[i] without a bounds check, so argCount must have passed first. "50%" is kept as
        // 50 with the percent flag and becomes 960 on a screen 1920 wide. The limit applies to the
        // number as written, so percentages above 100 or below 0 are accepted.
        const auto coord = [&](size_t i) -> std::optional<Coord> {
            std::string_view t = w[i];
            Coord c;
            if (t.ends_with('%')) {
                c.percent = true;
                t.remove_suffix(1);
            }
            const auto v = ParseNumber<float>(t);
            if (!v || !std::isfinite(*v) || std::abs(*v) > kMaxCoordinate) {
                return std::nullopt;
            }
            c.value = *v;
            return c;
        };
        // Counts the words after the frame and the action: "10 press 5 6" has two. Returns the
        // error message, or nothing when the count fits.
        const auto argCount = [&](size_t min, size_t max) -> std::optional<std::string> {
            const size_t n = w.size() - 2;
            if (n < min || n > max) {
                return fail("'" + action + "' takes " +
                            (min == max ? std::to_string(min)
                                        : std::to_string(min) + " to " + std::to_string(max)) +
                            " values, got " + std::to_string(n));
            }
            return std::nullopt;
        };

        Event e;
        e.frame = *frame;
        if (action == "press" || action == "drag" || action == "release" || action == "tap" ||
            action == "pointer") {
            const bool takesId = action != "tap" && action != "pointer";
            if (auto error = argCount(2, takesId ? 3 : 2)) {
                return *error;
            }
            const auto x = coord(2);
            const auto y = coord(3);
            if (!x || !y) {
                return fail("'" + action +
                            "' needs a position X Y in pixels or percent, each within " + Limit());
            }
            // With both ends equal the position is the same whatever t is.
            e.fromX = e.toX = *x;
            e.fromY = e.toY = *y;
            // Five words are frame, action, X, Y and ID. Only the actions that take an id get past
            // argCount with that many.
            if (w.size() == 5) {
                const auto id = ParseNumber<int>(w[4]);
                if (!id || *id < 0 || *id >= kMaxTouches) {
                    return fail("the touch id must be a whole number from 0 to " +
                                std::to_string(kMaxTouches - 1) + ", got '" + w[4] + "'");
                }
                e.touchId = *id;
            }
            // One event is pushed twice, changed in between: a tap on frame 10 presses on 10 and
            // releases on 11, in the same place. The shared push below adds the release.
            if (action == "tap") {
                e.kind = Kind::Press;
                script._events.push_back(e);
                e.kind = Kind::Release;
                e.frame += 1;
            } else {
                e.kind = action == "press"     ? Kind::Press
                         : action == "drag"    ? Kind::Drag
                         : action == "release" ? Kind::Release
                                               : Kind::Pointer;
            }
            script._events.push_back(e);
        } else if (action == "swipe") {
            if (auto error = argCount(5, 5)) {
                return *error;
            }
            const auto x0 = coord(2);
            const auto y0 = coord(3);
            const auto x1 = coord(4);
            const auto y1 = coord(5);
            const auto steps = ParseNumber<int>(w[6]);
            if (!x0 || !y0 || !x1 || !y1) {
                return fail(
                    "'swipe' needs two positions X1 Y1 X2 Y2 in pixels or percent, each within " +
                    Limit());
            }
            if (!steps || *steps < 1 || *steps > kMaxSwipeSteps) {
                return fail("'swipe' needs a number of frames from 1 to " +
                            std::to_string(kMaxSwipeSteps) + ", got '" + w[6] + "'");
            }
            // Checked before anything is added, because a single line can ask for thousands of
            // events: one press, the steps and one release.
            if (script._events.size() + static_cast<size_t>(*steps) + 2 > kMaxEvents) {
                return fail(TooMany());
            }
            e.fromX = *x0;
            e.fromY = *y0;
            e.toX = *x1;
            e.toY = *y1;
            e.kind = Kind::Press;
            script._events.push_back(e);
            // On frame 10 with 4 steps, the press falls on 10, the drags on 11 to 14 with t at
            // 0.25, 0.5, 0.75 and 1, and the release on 15. The release keeps t at 1 from the last
            // drag and so lifts at the end point. Steps is at least 1 here, so the division is
            // sound.
            for (int i = 1; i <= *steps; ++i) {
                e.kind = Kind::Drag;
                e.frame = *frame + i;
                e.t = static_cast<float>(i) / static_cast<float>(*steps);
                script._events.push_back(e);
            }
            e.kind = Kind::Release;
            e.frame = *frame + *steps + 1;
            script._events.push_back(e);
        } else if (action == "key" || action == "keydown" || action == "keyup") {
            if (auto error = argCount(1, 1)) {
                return *error;
            }
            const auto key = KeyFromName(w[2]);
            if (!key) {
                return fail("unknown key '" + w[2] + "'");
            }
            e.key = *key;
            e.kind = action == "keyup" ? Kind::KeyUp : Kind::KeyDown;
            script._events.push_back(e);
            // A stroke lasts one frame: down on the line's frame, up on the next. The other two
            // actions add a single event, so a key can be held across many frames.
            if (action == "key") {
                e.kind = Kind::KeyUp;
                e.frame += 1;
                script._events.push_back(e);
            }
        } else if (action == "scroll") {
            if (auto error = argCount(1, 1)) {
                return *error;
            }
            const auto amount = ParseNumber<float>(w[2]);
            if (!amount || !std::isfinite(*amount) || std::abs(*amount) > kMaxCoordinate) {
                return fail("'scroll' needs an amount within " + Limit() + ", got '" + w[2] + "'");
            }
            e.kind = Kind::Scroll;
            e.amount = *amount;
            script._events.push_back(e);
        } else {
            return fail("unknown action '" + action + "'");
        }
        // Covers the other actions, which add at most two events a line, so the list is barely
        // over the limit when this stops it.
        if (script._events.size() > kMaxEvents) {
            return fail(TooMany());
        }
    }
    // Lines may come in any order, and a swipe reaches past the frames of lines after it: a swipe
    // from frame 10 over 4 steps followed by a key on 12 must have that key between its drags. The
    // sort has to be stable so that events of one frame keep their file order, such as a press
    // before a release.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

// The path doubles as the source name, so both a failed read and a bad line give a message that
// starts with it.
std::variant<ScreenshotScript, std::string> ScreenshotScript::Load(const std::string& path) {
    std::string error;
    const std::optional<std::string> text =
        engine::ReadWholeFile(path, engine::kMaxInputFileBytes, &error);
    if (!text) {
        return path + ": " + error;
    }
    return Parse(*text, path);
}

// Keeps no position between calls, so frames can be skipped or fed again. A frame without events
// feeds nothing.
void ScreenshotScript::Feed(int frame, engine::Input& input, glm::ivec2 screenSize) const {
    const auto first = std::lower_bound(_events.begin(), _events.end(), frame,
                                        [](const Event& e, int f) { return e.frame < f; });
    for (auto it = first; it != _events.end() && it->frame == frame; ++it) {
        const Event& e = *it;
        // Percentages are resolved here on every call, so they follow a screen size that changes
        // during the run.
        const glm::vec2 from{e.fromX.Resolve(screenSize.x), e.fromY.Resolve(screenSize.y)};
        const glm::vec2 to{e.toX.Resolve(screenSize.x), e.toY.Resolve(screenSize.y)};
        // From 100 to 300 with t at 0.25 this gives 150.
        const glm::vec2 at = from + (to - from) * e.t;
        switch (e.kind) {
            case Kind::Press:
                input.FeedTouchDown(e.touchId, at);
                break;
            case Kind::Drag:
                input.FeedTouchMove(e.touchId, at);
                break;
            case Kind::Release:
                input.FeedTouchUp(e.touchId, at);
                break;
            case Kind::Pointer:
                input.FeedPointerMove(at);
                break;
            case Kind::KeyDown:
                input.FeedKeyDown(e.key);
                break;
            case Kind::KeyUp:
                input.FeedKeyUp(e.key);
                break;
            case Kind::Scroll:
                input.FeedScroll(e.amount);
                break;
        }
    }
}

// The list is sorted, so its last event has the highest frame. An empty script gives 0, below the
// first valid frame.
int ScreenshotScript::LastFrame() const {
    return _events.empty() ? 0 : _events.back().frame;
}

}  // namespace platform
