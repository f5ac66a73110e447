#pragma once
// Runs a parsed command. main() has already installed the preferences store of the data directory
// as engine::Preferences::Current(); commandLine.dataDir is set only when it was given.
// All content is registered first.

#include "app/CommandLine.h"

namespace app {

// The process exit status.
int RunCommand(const CommandLine& commandLine);

}  // namespace app
