#pragma once
// Scripted input for screenshot and test runs (`play --script FILE`): one event a line,
//
//   <frame> press X Y [ID]       touch ID (0, the mouse, by default) goes down
//   <frame> drag X Y [ID]        moves to X Y
//   <frame> release X Y [ID]     goes up
//   <frame> tap X Y              press, and release on the next frame
//   <frame> swipe X1 Y1 X2 Y2 N  press, move in N equal steps over N frames, release after
//   <frame> pointer X Y          the pointer moves with nothing pressed
//   <frame> key NAME             key NAME goes down, and up on the next frame
//   <frame> keydown NAME / keyup NAME
//   <frame> scroll AMOUNT
//
// Frames count from 1 (the first rendered frame); events of frame N are fed just before it. X and
// Y are engine screen pixels (origin bottom-left) or percentages of the screen ("50%"). Key names
// are engine::Key's (A, Num1, Escape, F3, ...). '#' starts a comment. A bad line stops the run with
// a message naming the file, the line and the problem.
//
// The work a script can ask for is bounded: frames from 1 to kMaxFrame, a swipe of at most
// kMaxSwipeSteps, at most kMaxEvents events in all, positions and scroll amounts finite and within
// kMaxCoordinate, touch ids below kMaxTouches; the file itself is read as any outside file is
// (engine::ReadWholeFile: a regular file of at most 16 MiB).

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace platform {

std::optional<engine::Key> KeyFromName(std::string_view name);
std::string_view KeyName(engine::Key key);

class ScreenshotScript {
public:
    static constexpr int kMaxFrame = 1'000'000;
    static constexpr int kMaxSwipeSteps = 10'000;
    static constexpr size_t kMaxEvents = 1'000'000;
    static constexpr float kMaxCoordinate = 100'000.f;
    static constexpr int kMaxTouches = 64;

    // The parsed script, or the error line "<source>:<line>: <problem>".
    static std::variant<ScreenshotScript, std::string> Parse(std::string_view text,
                                                             std::string_view source);
    static std::variant<ScreenshotScript, std::string> Load(const std::string& path);

    // Feeds the events of this frame (1-based).
    void Feed(int frame, engine::Input& input, glm::ivec2 screenSize) const;
    // The last frame that has an event.
    int LastFrame() const;
    size_t EventCount() const { return _events.size(); }

private:
    struct Coord {
        float value = 0.f;
        bool percent = false;
        float Resolve(int extent) const {
            return percent ? value * 0.01f * static_cast<float>(extent) : value;
        }
    };
    enum class Kind { Press, Drag, Release, Pointer, KeyDown, KeyUp, Scroll };
    struct Event {
        int frame = 0;
        Kind kind = Kind::Press;
        // The position is from + (to - from) * t, resolved against the screen when fed; swipe
        // steps use t between 0 and 1, everything else has from == to.
        Coord fromX, fromY, toX, toY;
        float t = 0.f;
        int touchId = 0;
        engine::Key key = engine::Key::Unknown;
        float amount = 0.f;
    };

    std::vector<Event> _events;  // in frame order, file order within a frame
};

}  // namespace platform
