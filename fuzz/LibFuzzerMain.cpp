// The libFuzzer entry of one target; FUZZ_ENTRY names the function in tests/fuzz/FuzzTargets.h.

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FUZZ_ENTRY(data, size);
}
