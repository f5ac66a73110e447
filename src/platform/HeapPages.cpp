#include "platform/HeapPages.h"

#include <cstddef>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
#define BATTLESTRIP_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BATTLESTRIP_OWN_ALLOCATOR 1
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(BATTLESTRIP_OWN_ALLOCATOR)
#define BATTLESTRIP_HEAP_PAGES 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25  // Linux 6.1 on; older kernels refuse it
#endif
#endif

namespace platform {

#ifdef BATTLESTRIP_HEAP_PAGES

namespace {

constexpr uintptr_t kPage = 4096;
constexpr size_t kMmapThreshold = size_t{32} << 20;
constexpr size_t kTrimThreshold = size_t{512} << 20;
constexpr size_t kTopPad = size_t{64} << 20;

struct HeapState {
    bool checked = false;
    bool on = false;
    uintptr_t advisedEnd = 0;  // the heap is advised up to here
};

HeapState& State() {
    static HeapState state;
    return state;
}

uintptr_t Brk() {
    return reinterpret_cast<uintptr_t>(sbrk(0));
}

// The start of the C library's heap, from the process's own map; 0 when there is none.
uintptr_t HeapStart() {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) {
        return 0;
    }
    uintptr_t start = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        if (std::strstr(line, "[heap]")) {
            start = static_cast<uintptr_t>(std::strtoull(line, nullptr, 16));
            break;
        }
    }
    std::fclose(maps);
    return start;
}

// Valgrind's allocator stands in for the library's (its preload library is in the map).
bool UnderValgrind() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload");
}

void Advise(uintptr_t from, uintptr_t to) {
    from &= ~(kPage - 1);
    if (to <= from) {
        return;
    }
    // Failure (no large pages in this kernel) leaves ordinary pages: nothing to report.
    (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

bool KeepHeapOnLargePages() {
    HeapState& s = State();
    if (s.checked) {
        return s.on;
    }
    s.checked = true;
    if (UnderValgrind()) {
        return false;
    }
    const uintptr_t start = HeapStart();
    if (start == 0) {
        return false;
    }
    // Fixed thresholds also stop the library moving them itself.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThreshold)) == 0 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimThreshold)) == 0 ||
        mallopt(M_TOP_PAD, static_cast<int>(kTopPad)) == 0) {
        return false;
    }
    // Grow the heap by its pad now, so that most of what the game allocates from here on lands
    // in memory advised before its first touch: a block bigger than all the heap's free memory
    // (so that no free block can serve it), given straight back; it stays in the heap. Written
    // through, so that the compiler cannot drop the pair.
    const size_t freeBytes = mallinfo2().fordblks;
    auto* volatile block = static_cast<char*>(std::malloc(freeBytes + kPage));
    if (block) {
        block[0] = 0;
    }
    std::free(block);
    s.on = true;
    const uintptr_t end = Brk();
    Advise(start, end);
    // What is already in use moves onto large pages now rather than whenever the kernel's
    // background scan gets to it.
    (void)madvise(reinterpret_cast<void*>(start & ~(kPage - 1)), end - (start & ~(kPage - 1)),
                  MADV_COLLAPSE);
    s.advisedEnd = end;
    return true;
}

void FollowHeapGrowth() {
    HeapState& s = State();
    if (!s.on) {
        return;
    }
    const uintptr_t end = Brk();
    if (end > s.advisedEnd) {
        Advise(s.advisedEnd, end);
    }
    s.advisedEnd = end;
}

#else

bool KeepHeapOnLargePages() {
    return false;
}

void FollowHeapGrowth() {}

#endif

}  // namespace platform
