/*
 * Sends each log line to exactly one place: the calling thread's sink if set, else the
 * process-wide router, else stderr. LogCapture builds on this by swapping in a sink that stores
 * lines and putting the old one back when it ends.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Per thread, so a capture sees the lines of the code it runs and worlds on other threads write
// where their own thread says.
LogSink& Sink() {
    thread_local LogSink sink;
    return sink;
}
LogRouter& Router() {
    static LogRouter router;
    return router;
}

void Emit(LogLevel level, std::string_view line) {
    // A sink receives the text without its level; only the router is told that.
    if (auto& sink = Sink()) {
        sink(line);
        return;
    }
    if (auto& router = Router()) {
        router(level, line);
        return;
    }
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log(std::string_view line) {
    Emit(LogLevel::Info, line);
}

void LogWarning(std::string_view line) {
    Emit(LogLevel::Warning, line);
}

LogRouter SetLogRouter(LogRouter router) {
    LogRouter previous = std::move(Router());
    Router() = std::move(router);
    return previous;
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must end on the thread that made it,
    // and nested captures in reverse order.
    _previous = SetLogSink([this](std::string_view line) { _lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    SetLogSink(std::move(_previous));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts matching lines, not occurrences: a line containing the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& line : _lines) {
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace engine
