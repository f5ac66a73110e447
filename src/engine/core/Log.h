#pragma once
// The log: plain text lines, each either information or a warning (something a player or a
// developer should see: a missing file, a device that could not be opened). By default every line
// goes to stderr; a program can route lines by their level (its log file, the terminal), and a
// test can capture them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning };

// Writes one line (no trailing newline needed) to the current sink.
void Log(std::string_view line);
void LogWarning(std::string_view line);

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Where lines go when no sink is set, with their level; an empty function means stderr. Returns the
// previous router.
using LogRouter = std::function<void(LogLevel, std::string_view)>;
LogRouter SetLogRouter(LogRouter router);

// Collects every line logged while it lives (nesting is fine: the previous sink is restored).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    LogSink _previous;
};

}  // namespace engine
