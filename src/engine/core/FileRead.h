#pragma once
// Reads a whole file that came from outside (a data file, a script, a formation a player wrote)
// without letting it hang or exhaust the program: only regular files are read (a FIFO, a device
// such as /dev/zero, a socket or a directory is refused), the open never waits for a writer, and a
// file larger than the limit is refused before it is read.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The default limit for files a user hands over.
constexpr size_t kMaxInputFileBytes = size_t{16} << 20;

// The file's bytes, or nullopt with *error set to a phrase that completes "<path>: ...", such as
// "is not a regular file (a FIFO)" or "is larger than the limit of 16 MiB".
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes,
                                         std::string* error);

// "16 MiB", "512 KiB", "300 bytes".
std::string ByteCountText(size_t bytes);

}  // namespace engine
