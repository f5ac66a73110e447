#pragma once
// Where the program finds its data files (units.json and the other balance files). In order:
//   1. next to where it is installed: <program folder>/../share/battlestrip;
//   2. the assets folder of the source tree it was built from, for a program run from its build
//      folder (an installed copy never reads a source tree that happens to be there);
//   3. the folder named by $BATTLESTRIP_ASSETS_DIR.
// A folder counts only if it holds units.json, so an empty or half-removed one is passed over.

#include <filesystem>
#include <string>
#include <variant>

namespace content {

struct DataFolderSearch {
    std::filesystem::path program;    // the running program's own path
    std::filesystem::path buildTree;  // empty when the build gave none
    std::filesystem::path buildDir;   // where the build put its programs; empty: anywhere
    std::string environment;          // $BATTLESTRIP_ASSETS_DIR, empty when unset
};

// The folder found, or the one line that says where it looked ("battlestrip: ...").
std::variant<std::filesystem::path, std::string> FindDataFolder(const DataFolderSearch& search);

// The search for this process: /proc/self/exe, the build's folders and the environment.
DataFolderSearch ThisProgramsSearch();

}  // namespace content
