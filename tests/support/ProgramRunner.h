#pragma once
// End-to-end helpers: run the built program on a virtual display and read pixels of the PNGs it
// writes. The program is found next to the tests folder of the build (<build>/battlestrip).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Preferences.h"
#include "platform/Screenshot.h"

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

inline std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

inline std::filesystem::path ProgramPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "battlestrip";
}

// Runs the program with the arguments and a data folder in `dir`, after `prefix` (a display
// wrapper or environment variables). A fresh data folder belongs to a player who has given
// consent, so the program goes past the consent screen, unless `firstLaunch`.
inline ProgramRun RunProgram(const std::string& prefix, const std::string& arguments,
                             const std::filesystem::path& dir, bool firstLaunch = false) {
    if (!firstLaunch && !std::filesystem::exists(dir / "data" / "preferences.db")) {
        engine::Preferences::Open(dir / "data")->SetInt("AGREED_START_POLICY", 1);
    }
    const std::filesystem::path log = dir / "output.txt";
    const std::string command = prefix + " " + Quote(ProgramPath().string()) + " " + arguments +
                                " --data-dir " + Quote((dir / "data").string()) + " >" +
                                Quote(log.string()) + " 2>&1";
    ProgramRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// Under Xvfb where it is installed and starts, else through EGL with no X server at all.
inline ProgramRun RunOnADisplay(const std::string& arguments, const std::filesystem::path& dir,
                                bool firstLaunch = false) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        // Tests run in parallel: each process starts its search for a free display elsewhere,
        // as two xvfb-run -a started together can pick the same one.
        ProgramRun run = RunProgram("xvfb-run -a -n " + std::to_string(100 + (getpid() * 7) % 800) +
                                        " -s '-screen 0 1600x1000x24'",
                                    arguments, dir, firstLaunch);
        if (run.output.find("Xvfb failed to start") == std::string::npos) {
            return run;
        }
    }
    return RunProgram("SDL_VIDEODRIVER=offscreen", arguments, dir, firstLaunch);
}

struct Pixel {
    int r, g, b;
};

// Pixels inside the rect (clipped to the image) that pass the test.
inline int CountIn(const platform::Image& image, const engine::Rect& rect,
                   const std::function<bool(Pixel)>& test) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(rect.y));
         y < std::min(image.height, static_cast<int>(rect.y + rect.height)); ++y) {
        for (int x = std::max(0, static_cast<int>(rect.x));
             x < std::min(image.width, static_cast<int>(rect.x + rect.width)); ++x) {
            const glm::u8vec4 p = image.PixelAt({x, y});
            n += test({p.r, p.g, p.b}) ? 1 : 0;
        }
    }
    return n;
}

// The mean column of the pixels that pass the test (0 when none does).
inline float MeanX(const platform::Image& image, const engine::Rect& rect,
                   const std::function<bool(Pixel)>& test) {
    double sum = 0;
    int n = 0;
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
        const int count = CountIn(image, {static_cast<float>(x), rect.y, 1.f, rect.height}, test);
        sum += static_cast<double>(count) * x;
        n += count;
    }
    return n > 0 ? static_cast<float>(sum / n) : 0.f;
}

}  // namespace testsupport
