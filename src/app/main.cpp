#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"
#include "engine/core/Preferences.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    switch (parsed.action) {
        case app::ParseResult::Action::Print:
            std::cout << parsed.message;
            return parsed.ExitCode();
        case app::ParseResult::Action::Fail:
            std::cerr << parsed.message << '\n' << app::Usage();
            return parsed.ExitCode();
        case app::ParseResult::Action::Run:
            break;
    }
    const app::CommandLine& commandLine = parsed.commandLine;
    // dataDir stays empty unless given, so sim can tell the player's own store from a named one.
    engine::Preferences::SetCurrent(
        engine::Preferences::Open(commandLine.dataDir.value_or(engine::DefaultDataDir())));
    return app::RunCommand(commandLine);
}
