/*
 * Reads a file into a string through POSIX calls. ReadWholeFile opens first and then asks fstat
 * about the open descriptor, so the kind and size checked belong to the file that is read, even if
 * the path is replaced meanwhile. The reported size is only a first guess: the loop reads until
 * read() returns 0 and applies the limit again. Failures write *error, which must point to a
 * string.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

// Closes the file on every return path; a copy would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

std::string ByteCountText(size_t bytes) {
    // A larger unit is used only when it divides evenly, so nothing is rounded: 16777216 gives "16
    // MiB", 1536 gives "1536 bytes".
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= (size_t{1} << 10) && bytes % (size_t{1} << 10) == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes,
                                         std::string* error) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        *error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        *error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = std::string("is not a regular file (") + KindOf(info.st_mode) + ")";
        return std::nullopt;
    }
    const std::string tooLarge = "is larger than the limit of " + ByteCountText(maxBytes);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        *error = tooLarge;
        return std::nullopt;
    }
    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    // The file may grow while it is read: read on until its end, but never past the limit.
    for (;;) {
        if (filled == text.size()) {
            // The buffer may reach maxBytes + 1; filling that extra byte proves the file too
            // large, while exactly maxBytes still passes.
            if (text.size() > maxBytes) {
                *error = tooLarge;
                return std::nullopt;
            }
            // A full buffer must grow first, since a read of 0 bytes would look like the end. With
            // a large limit, a 10-byte file grows to 4096, reads 0 and is cut back to 10.
            text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd.Get(), text.data() + filled, text.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                // A signal interrupted the read before any byte arrived; filled has not moved, so
                // the same read is repeated.
                continue;
            }
            *error = std::string("cannot be read (") + std::strerror(errno) + ")";
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    if (filled > maxBytes) {
        *error = tooLarge;
        return std::nullopt;
    }
    text.resize(filled);
    return text;
}

}  // namespace engine
