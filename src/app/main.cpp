#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"
#include "app/RunLog.h"
#include "content/AppSettingsFile.h"
#include "content/DataFileError.h"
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
    const std::filesystem::path dataDir = commandLine.dataDir.value_or(engine::DefaultDataDir());
    if (const auto refusal = engine::Preferences::RefusalOf(dataDir)) {
        std::cerr << "battlestrip: " << *refusal
                  << "; move it away or choose another folder with --data-dir\n";
        return 1;
    }
    // sim without a named folder only reads the player's store (for the level), creating nothing.
    const bool readOnly =
        (commandLine.command == "sim" || commandLine.command == "replay") && !commandLine.dataDir;
    engine::Preferences::SetCurrent(readOnly ? engine::Preferences::Snapshot(dataDir)
                                             : engine::Preferences::Open(dataDir));
    // The services' addresses and keys; the first start writes the defaults beside the store.
    try {
        game::AppSettings::SetCurrent(content::LoadOrCreateAppSettings(dataDir, !readOnly));
    } catch (const content::DataFileError& e) {
        std::cerr << "battlestrip: " << e.what()
                  << " (remove the file to start again from the defaults)\n";
        return 1;
    }
    // The game's own log: a file per run in the data folder, the warnings on the terminal. sim
    // keeps its quiet terminal and writes no file.
    std::optional<app::RunLog> log;
    if (commandLine.command == "play") {
        log.emplace(dataDir, commandLine.verbose, std::cerr);
    }
    return app::RunCommand(commandLine);
}
