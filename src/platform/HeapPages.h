#pragma once
// The windowed game's heap settings. Between two steps of the simulation the software renderer
// (and whatever else runs on the machine) pushes the simulation's objects out of the caches, so
// each step starts cold: every first touch of a page costs an address translation as well as the
// data. Two megabyte pages cut the translations to a handful for the whole heap, and keeping
// freed memory in the heap spares the faults of buffers handed back to the system and asked for
// again every frame (the renderer's per-frame buffers, big vectors of the battle).
//
// Only the memory layout changes: nothing the game computes depends on it. Where the allocator
// is not the C library's own heap (sanitizers, valgrind, other systems) this does nothing.

namespace platform {

// Once per process (later calls only report): serves allocations up to 32 MB from the heap and
// keeps what is freed there (up to 512 MB), grows the heap 64 MB at a time, and asks for large
// pages for all of it. Returns whether the settings apply here.
bool KeepHeapOnLargePages();

// Asks for large pages for what the heap has grown by since the last call; a comparison when it
// has not grown. Called once a frame.
void FollowHeapGrowth();

}  // namespace platform
