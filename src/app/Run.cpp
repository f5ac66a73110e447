/*
 * Registers all content first, then hands the command to its runner; any name but "sim" and
 * "replay" reaches RunPlay.
 */
#include "app/Run.h"

#include "app/Commands.h"
#include "content/Content.h"

namespace app {

int RunCommand(const CommandLine& commandLine) {
    content::RegisterAllContent();
    if (commandLine.command == "sim") {
        return RunSim(commandLine);
    }
    if (commandLine.command == "replay") {
        return RunReplay(commandLine);
    }
    return RunPlay(commandLine);
}

}  // namespace app
