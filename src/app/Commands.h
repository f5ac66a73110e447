#pragma once
// One function per command of the program; each returns the process exit status.

#include "app/CommandLine.h"

namespace app {

// Opens the window on the first scene (or runs headless where there is no display).
int RunPlay(const CommandLine& commandLine);
// Fights formation battles headless and reports how they end.
int RunSim(const CommandLine& commandLine);
// Plays a saved battle again in the window, or checks it headless.
int RunReplay(const CommandLine& commandLine);

}  // namespace app
