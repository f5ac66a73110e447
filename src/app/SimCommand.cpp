#include <iostream>

#include "app/Commands.h"

namespace app {

// The formation battle is not there yet to simulate.
int RunSim(const CommandLine&) {
    std::cerr
        << "battlestrip: sim is not available yet: the formation battle is still being built\n";
    return 1;
}

}  // namespace app
