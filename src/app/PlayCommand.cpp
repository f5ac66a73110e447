#include <iostream>

#include "app/Commands.h"
#include "engine/Preferences.h"

namespace app {

// Stands in until the window exists: proves the command line, data directory and preferences
// are wired together.
int RunPlay(const CommandLine& commandLine) {
    std::cout << "battlestrip: headless run (no window yet): data in "
              << commandLine.dataDir.value_or(std::filesystem::path()).string() << ", level "
              << engine::Preferences::Current().GetInt("LEVEL", 1) << '\n';
    return 0;
}

}  // namespace app
