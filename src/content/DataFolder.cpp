/*
 * Picks the folder that holds the data files. ThisProgramsSearch gathers the facts about this
 * process into a DataFolderSearch; FindDataFolder turns them into a list of candidates and returns
 * the first that has the marker file, or a message listing the places tried.
 */
#include "content/DataFolder.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <vector>

namespace content {

namespace {

constexpr const char* kMarkerFile = "units.json";

// Compares whole path components, so /a/build does not contain /a/build2/x. A folder ending in a
// slash has an empty last component, which the second test forgives. Symlinks are not resolved.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path p = path.lexically_normal();
    const std::filesystem::path f = folder.lexically_normal();
    const auto end = std::mismatch(f.begin(), f.end(), p.begin(), p.end()).first;
    return end == f.end() || (std::next(end) == f.end() && end->empty());
}

}  // namespace

std::variant<std::filesystem::path, std::string> FindDataFolder(const DataFolderSearch& search) {
    namespace fs = std::filesystem;
    std::vector<fs::path> places;
    if (!search.program.empty()) {
        places.push_back(search.program.parent_path().parent_path() / "share" / "battlestrip");
    }
    const bool fromBuild = search.buildDir.empty() || search.program.empty() ||
                           Inside(search.program, search.buildDir);
    if (!search.buildTree.empty() && fromBuild) {
        places.push_back(search.buildTree);
    }
    if (!search.environment.empty()) {
        places.push_back(search.environment);
    }
    std::string looked;
    for (const fs::path& place : places) {
        // With an error code instead of an exception, a place that cannot be examined counts as
        // one without the file.
        std::error_code ec;
        if (fs::is_regular_file(place / kMarkerFile, ec)) {
            return place;
        }
        looked += (looked.empty() ? "" : ", ") + place.string();
    }
    if (search.environment.empty()) {
        looked += std::string(looked.empty() ? "" : ", ") + "$BATTLESTRIP_ASSETS_DIR (not set)";
    }
    return std::string("battlestrip: no data files: ") + kMarkerFile + " is not in " + looked;
}

DataFolderSearch ThisProgramsSearch() {
    DataFolderSearch search;
    std::error_code ec;
    // On failure the path is empty, which drops the installed place and lets a known build tree
    // count.
    search.program = std::filesystem::read_symlink("/proc/self/exe", ec);
#ifdef BATTLESTRIP_BUILD_ASSETS_DIR
    search.buildTree = BATTLESTRIP_BUILD_ASSETS_DIR;
#endif
#ifdef BATTLESTRIP_BUILD_DIR
    search.buildDir = BATTLESTRIP_BUILD_DIR;
#endif
    if (const char* env = std::getenv("BATTLESTRIP_ASSETS_DIR"); env && *env) {
        search.environment = env;
    }
    return search;
}

}  // namespace content
