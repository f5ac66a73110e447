#pragma once
// The log of one run of the game: every line goes into <data folder>/logs/battlestrip.log, and the
// files of the last runs before it are kept as battlestrip.1.log (the one before) up to
// battlestrip.<kKeptRuns - 1>.log. The terminal shows warnings only, or every line when verbose.
// Lines carry no more than what the code logs (no preferences, no keys). When the folder cannot
// be written the run goes on with the terminal alone, after one line saying so.

#include <filesystem>
#include <fstream>
#include <iosfwd>

#include "engine/core/Log.h"

namespace app {

class RunLog {
public:
    static constexpr int kKeptRuns = 5;

    RunLog(const std::filesystem::path& dataDir, bool verbose, std::ostream& terminal);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // The file this run writes; empty when none could be opened.
    const std::filesystem::path& File() const { return _file; }

    // Moves battlestrip.log to .1, .1 to .2 and so on, dropping the oldest beyond `kept` files.
    static void Rotate(const std::filesystem::path& folder, int kept);
    static std::filesystem::path FileOf(const std::filesystem::path& folder, int age);

private:
    std::filesystem::path _file;
    std::ofstream _out;
    engine::LogRouter _previous;
};

}  // namespace app
