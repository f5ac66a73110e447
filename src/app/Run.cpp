#include "app/Run.h"

#include "app/Commands.h"

namespace app {

int RunCommand(const CommandLine& commandLine) {
    if (commandLine.command == "sim") {
        return RunSim(commandLine);
    }
    return RunPlay(commandLine);
}

}  // namespace app
