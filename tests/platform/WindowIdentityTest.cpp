// The real program's window under a virtual X display, as a desktop sees it: the game's title, the
// class its menu entry names (StartupWMClass) and the game's icon. Skips without Xvfb or xprop.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProgramRunner.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

TEST(WindowIdentityTest, TheWindowHasTheGamesTitleClassAndIcon) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") !=
        0) {
        GTEST_SKIP() << "needs xvfb-run and xprop";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("battlestrip_window_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path props = dir / "props.txt";
    // Ask for the window's properties until it is up with its icon (or 30 s), then end the run.
    const fs::path session = dir / "session.sh";
    std::ofstream(session) << Quote(testsupport::ProgramPath().string())
                           << " play --window 320x180 --frames 1000000 --data-dir "
                           << Quote((dir / "data").string()) << " >"
                           << Quote((dir / "game.txt").string()) << " 2>&1 &\n"
                           << "game=$!\n"
                           << "for i in $(seq 150); do\n"
                           << "  xprop -name Battlestrip WM_CLASS WM_NAME _NET_WM_ICON >"
                           << Quote(props.string()) << " 2>/dev/null &&\n"
                           << "    grep -q 'Icon (' " << Quote(props.string()) << " && break\n"
                           << "  sleep 0.2\n"
                           << "done\n"
                           << "kill $game; wait $game\n";
    const std::string command = "xvfb-run -a -n " + std::to_string(100 + (getpid() * 7) % 800) +
                                " sh " + Quote(session.string()) + " >/dev/null 2>&1";
    std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(props).rdbuf();
    std::stringstream game;
    game << std::ifstream(dir / "game.txt").rdbuf();
    fs::remove_all(dir);
    const std::string p = text.str();
    if (p.empty() && game.str().find("cannot render") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL under Xvfb:\n" << game.str();
    }

    const size_t title = p.find("WM_NAME(");
    ASSERT_NE(title, std::string::npos) << p;
    EXPECT_EQ(p.substr(p.find(") = ", title), 17), ") = \"Battlestrip\"") << p;
    EXPECT_NE(p.find("WM_CLASS(STRING) = \"battlestrip\", \"battlestrip\""), std::string::npos)
        << p;
    EXPECT_NE(p.find("Icon (128 x 128)"), std::string::npos) << p.substr(0, 400);
}

}  // namespace
