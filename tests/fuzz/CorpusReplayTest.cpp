// Every input in a fuzz target's corpus (tests/fuzz/corpus/<target>/), fed to the same entry the
// fuzzer calls, under the normal build: an input that once broke a reader stays fixed. A crash or
// a broken promise aborts the test program, which CTest reports as the failing case.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

fs::path CorpusRoot() {
    if (const char* source = std::getenv("BATTLESTRIP_SOURCE_DIR"); source && *source) {
        return fs::path(source) / "tests" / "fuzz" / "corpus";
    }
    return fs::path(__FILE__).parent_path() / "corpus";
}

class CorpusReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(CorpusReplay, EveryKeptInputIsReadWithoutACrash) {
    const fs::path dir = CorpusRoot() / std::string(GetParam().name);
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    ASSERT_FALSE(files.empty()) << "no seed inputs in " << dir;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(fuzz::Targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
