#pragma once
// One entry per reader of outside input, shared by the libFuzzer programs (fuzz/) and the corpus
// replay test (tests/fuzz/CorpusReplayTest.cpp). Each feeds the bytes to the reader as the game
// would, accepts a clean refusal (DataFileError, an error line) and aborts on anything else: a
// crash, a sanitizer report, or a result that breaks the reader's own promises.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;  // also the corpus folder: tests/fuzz/corpus/<name>/
    Entry entry;
};

int UnitData(const uint8_t* data, size_t size);
int ArmyData(const uint8_t* data, size_t size);
int TroopData(const uint8_t* data, size_t size);
int CastleData(const uint8_t* data, size_t size);
int Formation(const uint8_t* data, size_t size);
int PlayScript(const uint8_t* data, size_t size);
int Preferences(const uint8_t* data, size_t size);

const std::vector<Target>& Targets();

// For test names and messages: the target's name.
inline void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

}  // namespace fuzz
