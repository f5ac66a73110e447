// Where the program looks for its data files: installed beside the program first, then the source
// tree it was built from, then $BATTLESTRIP_ASSETS_DIR; a folder without units.json is passed over,
// and finding none says where it looked in one line.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "content/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder tree under the temporary folder, with an install prefix inside.
// No program file is ever put there: the search is handed paths and looks for data, not for the
// executable.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("battlestrip_data_folder_" + std::to_string(getpid()));
        // Clears what an interrupted run with the same process id may have left, since a stray
        // units.json would change which place wins.
        fs::remove_all(root);
        fs::create_directories(root / "prefix" / "bin");
    }
    void TearDown() override { fs::remove_all(root); }

    // Without data the folder is still created, which sets up the case of a place that exists but
    // must be passed over. The file's content is just "{}", as these tests depend on its presence
    // alone. The temporary stream closes at the end of its statement, so the file is complete
    // before any search.
    fs::path Folder(const std::string& name, bool withData) {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        if (withData) {
            std::ofstream(dir / "units.json") << "{}";
        }
        return dir;
    }

    // The installed place of a program at root/prefix/bin/battlestrip.
    fs::path Installed(bool withData) { return Folder("prefix/share/battlestrip", withData); }
    fs::path Program() const { return root / "prefix" / "bin" / "battlestrip"; }

    fs::path root;
};

// Turns either outcome into one string, so a single comparison covers both. The "error: " prefix
// keeps a message from passing for a path, and a failure shows the text that came back.
std::string Found(const std::variant<fs::path, std::string>& result) {
    if (const auto* error = std::get_if<std::string>(&result)) {
        return "error: " + *error;
    }
    return std::get<fs::path>(result).string();
}

TEST_F(DataFolderTest, TheFirstPlaceHoldingTheDataWins) {
    struct Case {
        const char* name;
        bool installed, buildTree, environment;
        const char* expected;  // which of the three
    };
    // Takes the places away one by one from the front of the order; the last row leaves a gap in
    // the middle.
    for (const Case& c : {
             Case{"all three", true, true, true, "installed"},
             Case{"no installed data", false, true, true, "build"},
             Case{"only the environment", false, false, true, "env"},
             Case{"installed and environment", true, false, true, "installed"},
         }) {
        SCOPED_TRACE(c.name);
        // Folder() adds files but removes none, so the units.json of the row before would still
        // count as installed data.
        fs::remove_all(root / "prefix" / "share");
        const fs::path installed = Installed(c.installed);
        const fs::path build = Folder("source/assets", c.buildTree);
        // Named after the row, which gives each row a fresh folder and also puts spaces in the
        // path.
        const fs::path env = Folder("env data " + std::string(c.name), c.environment);
        const std::string expected = std::string(c.expected) == "installed" ? installed.string()
                                     : std::string(c.expected) == "build"   ? build.string()
                                                                            : env.string();
        // The third field, the build folder, is left empty, so the source tree is open to a
        // program from anywhere.
        EXPECT_EQ(Found(content::FindDataFolder({Program(), build, {}, env.string()})), expected);
        fs::remove_all(build);
    }
}

TEST_F(DataFolderTest, TheSourceTreeServesOnlyProgramsOfItsBuild) {
    const fs::path build = Folder("source/assets", true);
    const fs::path env = Folder("env", true);
    const fs::path buildDir = root / "source" / "build";
    struct Case {
        fs::path program;
        fs::path expected;
    };
    // The folder is compared by whole path parts after ".." is resolved: build/sub/../battlestrip
    // belongs to the build, while build-other does not, though its name starts with the same
    // letters.
    for (const Case& c : {
             Case{buildDir / "battlestrip", build},
             Case{buildDir / "tests" / "test_app", build},
             Case{buildDir / "sub" / ".." / "battlestrip", build},
             Case{Program(), env},  // installed elsewhere, with no data of its own
             Case{root / "source" / "build-other" / "battlestrip", env},
         }) {
        SCOPED_TRACE(c.program.string());
        EXPECT_EQ(Found(content::FindDataFolder({c.program, build, buildDir, env.string()})),
                  c.expected.string());
    }
    // The source tree holds data here but is not open to this program, so the message leaves it
    // out and lists just the places that were considered.
    EXPECT_EQ(Found(content::FindDataFolder({Program(), build, buildDir, ""})),
              "error: battlestrip: no data files: units.json is not in " +
                  (root / "prefix" / "share" / "battlestrip").string() +
                  ", $BATTLESTRIP_ASSETS_DIR (not set)");
}

TEST_F(DataFolderTest, AProgramWithNoKnownPathStillFindsTheBuildTree) {
    const fs::path build = Folder("source/assets", true);
    // An empty program path gives no installed place to try, and the build folder does not rule
    // the source tree out.
    EXPECT_EQ(Found(content::FindDataFolder({{}, build, root / "build", ""})), build.string());
}

TEST_F(DataFolderTest, NoDataAnywhereNamesEveryPlaceInOneLine) {
    Installed(false);  // the folder is there, its files are not
    // This folder is not created at all; it must be reported just like one that exists without
    // data.
    const fs::path build = root / "gone" / "assets";
    const fs::path env = Folder("empty", false);

    const std::string withEnv =
        Found(content::FindDataFolder({Program(), build, {}, env.string()}));
    EXPECT_EQ(withEnv, "error: battlestrip: no data files: units.json is not in " +
                           (root / "prefix" / "share" / "battlestrip").string() + ", " +
                           build.string() + ", " + env.string());

    // An empty value counts as unset, so the message names the variable where the previous one
    // named its folder.
    const std::string unset = Found(content::FindDataFolder({Program(), build, {}, ""}));
    EXPECT_EQ(unset, "error: battlestrip: no data files: units.json is not in " +
                         (root / "prefix" / "share" / "battlestrip").string() + ", " +
                         build.string() + ", $BATTLESTRIP_ASSETS_DIR (not set)");
    EXPECT_EQ(unset.find('\n'), std::string::npos);
}

TEST_F(DataFolderTest, ThisProgramLooksBesideItsOwnPathAndInTheSources) {
    const content::DataFolderSearch search = content::ThisProgramsSearch();
    EXPECT_EQ(search.program, fs::read_symlink("/proc/self/exe"));
    // Needs the real source tree to be present where the test runs, as the path comes from the
    // build.
    EXPECT_TRUE(fs::exists(search.buildTree / "units.json")) << search.buildTree;
    // This test program is one of the build's.
    EXPECT_EQ(search.program.parent_path().parent_path(), search.buildDir);
}

}  // namespace
