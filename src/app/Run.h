#pragma once
// Runs a parsed command. main() has already put the data directory it chose into
// commandLine.dataDir and installed the preferences store as engine::Preferences::Current().

#include "app/CommandLine.h"

namespace app {

// The process exit status.
int RunCommand(const CommandLine& commandLine);

}  // namespace app
