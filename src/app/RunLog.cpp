/*
 * Shifts the earlier logs up by one, opens a fresh file and installs a router that stamps and
 * writes the engine's log lines. The router captures this object and the terminal stream by
 * reference, so both must stay alive until the destructor puts the previous router back. File
 * system errors go into error codes instead of exceptions.
 */
#include "app/RunLog.h"

#include <chrono>
#include <ctime>
#include <ostream>
#include <string>

namespace app {

namespace fs = std::filesystem;

fs::path RunLog::FileOf(const fs::path& folder, int age) {
    return folder / (age == 0 ? std::string("battlestrip.log")
                              : "battlestrip." + std::to_string(age) + ".log");
}

void RunLog::Rotate(const fs::path& folder, int kept) {
    std::error_code ec;
    fs::remove(FileOf(folder, kept - 1), ec);
    // Goes from the oldest file down so the target name is free each time: with kept = 5, .4 is
    // removed, .3 becomes .4, and last of all battlestrip.log becomes .1.
    for (int age = kept - 2; age >= 0; --age) {
        if (fs::exists(FileOf(folder, age), ec)) {
            fs::rename(FileOf(folder, age), FileOf(folder, age + 1), ec);
        }
    }
}

namespace {

// "12:03:07.250" in local time.
std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(ms));
    return text;
}

}  // namespace

RunLog::RunLog(const fs::path& dataDir, bool verbose, std::ostream& terminal) {
    const fs::path folder = dataDir / "logs";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) {
        Rotate(folder, kKeptRuns);
        _out.open(FileOf(folder, 0), std::ios::out | std::ios::trunc);
    }
    if (_out.is_open()) {
        _file = FileOf(folder, 0);
    } else {
        terminal << "battlestrip: cannot write a log in " << folder.string()
                 << "; warnings go to the terminal only\n";
    }
    _previous = engine::SetLogRouter(
        [this, verbose, &terminal](engine::LogLevel level, std::string_view line) {
            const bool warning = level == engine::LogLevel::Warning;
            if (_out.is_open()) {
                _out << Stamp() << (warning ? " warning: " : " ") << line << '\n';
                // Flushed line by line, so a crash loses none of the lines already logged.
                _out.flush();
            }
            if (warning || verbose) {
                terminal << line << '\n';
            }
        });
}

RunLog::~RunLog() {
    // Runs before the members are destroyed, so no line is routed into a closed _out.
    engine::SetLogRouter(std::move(_previous));
}

}  // namespace app
