#pragma once
// The log: plain text lines with no levels. By default lines go to stderr; a test can capture them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line (no trailing newline needed) to the current sink.
void Log(std::string_view line);

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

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
