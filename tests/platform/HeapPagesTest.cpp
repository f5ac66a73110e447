#include "platform/HeapPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#elif defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

// The mapping of this process that holds `p`: its name ("[heap]", a file, or empty for an
// anonymous one) and its flags ("hg": large pages asked for).
struct Mapping {
    bool found = false;
    std::string name;
    std::string flags;
};

Mapping MappingOf(const void* p) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    Mapping m;
    bool inside = false;
    std::string line;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            if (inside) {
                break;  // past the entry's flags
            }
            inside = from <= at && at < to;
            if (inside) {
                m.found = true;
                std::string perms, offset, device, inode;
                head >> perms >> offset >> device >> inode;
                std::getline(head >> std::ws, m.name);
            }
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            m.flags = line.substr(8);
            break;
        }
    }
    return m;
}

bool Advised(const Mapping& m) {
    return m.flags.find(" hg") != std::string::npos;
}

class HeapPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(__linux__) || !defined(__GLIBC__)
        GTEST_SKIP() << "the C library's heap on Linux only";
#endif
        if (kOwnAllocator || std::getenv("LD_PRELOAD")) {
            GTEST_SKIP() << "another allocator stands in for the library's heap";
        }
        std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string modes;
        if (!std::getline(thp, modes) || modes.find("[never]") != std::string::npos) {
            GTEST_SKIP() << "this kernel offers no large pages";
        }
        ASSERT_TRUE(platform::KeepHeapOnLargePages());
    }
};

// Buffers of a few hundred kilobytes to a few megabytes (a frame's vertices, a big vector) come
// from the advised heap instead of mappings of their own that would be faulted in anew each time.
TEST_F(HeapPagesTest, BigBuffersComeFromTheAdvisedHeap) {
    for (size_t size : {size_t{256} << 10, size_t{4} << 20, size_t{24} << 20}) {
        SCOPED_TRACE(size);
        std::unique_ptr<char[]> block(new char[size]);
        block[0] = 1;
        platform::FollowHeapGrowth();  // the frame's call, should the heap have grown
        const Mapping m = MappingOf(block.get());
        ASSERT_TRUE(m.found);
        EXPECT_EQ(m.name, "[heap]");
        EXPECT_TRUE(Advised(m)) << m.flags;
    }
}

// Memory the heap gains long after the start, well past its first pad, is advised once the
// frame's call has seen it; and a second call with no growth changes nothing.
TEST_F(HeapPagesTest, GrowthIsAdvisedByTheNextFrame) {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 160; ++i) {  // 160 MB in 1 MB blocks: the heap grows past its 64 MB pad
        blocks.emplace_back(new char[size_t{1} << 20]);
        blocks.back()[0] = 1;
    }
    platform::FollowHeapGrowth();
    platform::FollowHeapGrowth();
    for (size_t i : {size_t{0}, blocks.size() / 2, blocks.size() - 1}) {
        SCOPED_TRACE(i);
        const Mapping m = MappingOf(blocks[i].get());
        ASSERT_TRUE(m.found);
        EXPECT_EQ(m.name, "[heap]");
        EXPECT_TRUE(Advised(m)) << m.flags;
    }
}

}  // namespace
