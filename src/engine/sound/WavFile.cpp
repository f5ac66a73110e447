/*
 * Converts interleaved float samples to a 16-bit PCM RIFF file and back. The writer puts down a
 * header with zero data size, streams samples after it, and on Close seeks back to overwrite the
 * header with the real size, so the three calls share the stream, the channel count and the frame
 * counter. The reader loads the whole file and walks its chunks until it meets sample data after a
 * usable format chunk. Both directions scale by 32767.
 */
#include "engine/sound/WavFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// RIFF id, size and WAVE take 12 bytes, the fmt chunk 8 + 16, the data chunk's id and size 8: 44
// together.
constexpr uint32_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

// Bytes go out low first by shifting, whatever the host's byte order: 0x1234 becomes 0x34, 0x12.
void Put16(std::array<char, kHeaderBytes>& h, size_t at, uint16_t v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::array<char, kHeaderBytes>& h, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) {
        h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}
uint32_t Get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

std::array<char, kHeaderBytes> Header(int rate, int channels, uint32_t dataBytes) {
    std::array<char, kHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // Counts what follows the first 8 bytes: 44 - 8 = 36 header bytes plus the samples.
    // kMaxDataBytes keeps the sum within 32 bits.
    Put32(h, 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h, 16, 16);
    Put16(h, 20, 1);  // PCM
    Put16(h, 22, static_cast<uint16_t>(channels));
    Put32(h, 24, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(h, 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h, 32, static_cast<uint16_t>(channels * 2));
    Put16(h, 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h, 40, dataBytes);
    return h;
}

void Fail(std::string* error, std::string why) {
    if (error) {
        *error = std::move(why);
    }
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels,
                     std::string* error) {
    // Finishes a file still open from before, while the fields below still describe it.
    Close();
    _path = path;
    _channels = std::max(1, channels);
    _frames = 0;
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) {
        Fail(error, "cannot write " + path.string());
        return false;
    }
    // Holds the place of the final header, so that samples start at byte 44.
    const auto h = Header(sampleRate, _channels, 0);
    _out.write(h.data(), h.size());
    _rate = sampleRate;
    return static_cast<bool>(_out);
}

void WavWriter::Append(std::span<const float> interleaved) {
    if (!_out.is_open()) {
        return;
    }
    const size_t frames = interleaved.size() / static_cast<size_t>(_channels);
    // Whole frames that still fit the 32-bit size; for stereo the total is 4294967251 / 4 =
    // 1073741812. Frames beyond it are dropped, so _frames never passes the limit and the
    // subtraction cannot wrap.
    const uint64_t room = kMaxDataBytes / (2u * static_cast<uint64_t>(_channels)) - _frames;
    const size_t take = static_cast<size_t>(std::min<uint64_t>(frames, room));
    std::vector<char> bytes(take * static_cast<size_t>(_channels) * 2);
    for (size_t i = 0; i < take * static_cast<size_t>(_channels); ++i) {
        // A NaN would pass through clamp and has no defined rounding, so non-finite samples become
        // silence.
        const float s = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.f, 1.f) : 0.f;
        // 0.5 gives 16383.5 and rounds to 16384; -1 gives -32767, so -32768 is never written.
        const auto v = static_cast<int16_t>(std::lround(s * 32767.f));
        bytes[2 * i] = static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(static_cast<uint16_t>(v) >> 8);
    }
    _out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    _frames += take;
}

bool WavWriter::Close(std::string* error) {
    // Nothing open counts as success, which lets Open and the destructor call this at any time.
    if (!_out.is_open()) {
        return true;
    }
    const auto dataBytes = static_cast<uint32_t>(_frames * static_cast<uint64_t>(_channels) * 2);
    const auto h = Header(_rate, _channels, dataBytes);
    _out.seekp(0);
    _out.write(h.data(), h.size());
    // Stream errors stick, so this also catches an Append that failed earlier. Closing flushes the
    // buffer and can fail too, hence the second test below.
    const bool ok = static_cast<bool>(_out);
    _out.close();
    if (!ok || _out.fail()) {
        Fail(error, "could not finish writing " + _path.string());
        return false;
    }
    return true;
}

WavWriter::~WavWriter() {
    Close();
}

std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot read " + path.string());
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Fail(error, path.string() + " is not a WAV file");
        return std::nullopt;
    }
    WavData wav;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = Get32(&bytes[at + 4]);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, while
        // body + size could where size_t is 32 bits.
        if (size > bytes.size() - body) {
            Fail(error, path.string() + ": a chunk runs past the end of the file");
            return std::nullopt;
        }
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            if (Get16(&bytes[body]) != 1 || Get16(&bytes[body + 14]) != 16) {
                Fail(error, path.string() + " is not 16-bit PCM");
                return std::nullopt;
            }
            wav.channels = Get16(&bytes[body + 2]);
            wav.sampleRate = static_cast<int>(Get32(&bytes[body + 4]));
            // With zero channels the format stays unusable, and a data chunk after it is skipped
            // like an unknown one.
            haveFormat = wav.channels > 0;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0 && haveFormat) {
            // An odd last byte is ignored: size 5 yields 2 samples.
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i) {
                const auto v = static_cast<int16_t>(Get16(&bytes[body + 2 * i]));
                wav.samples[i] = static_cast<float>(v) / 32767.f;
            }
            return wav;
        }
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next chunk at 26.
        at = body + size + (size & 1u);
    }
    Fail(error, path.string() + " has no sound data");
    return std::nullopt;
}

}  // namespace engine
