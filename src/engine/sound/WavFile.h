#pragma once
// WAV files of 16-bit PCM: WavWriter streams interleaved float samples in [-1, 1] into one (the
// header's sizes are filled in by Close, so a recording of hours never sits in memory), ReadWav
// reads such a file back as floats. Samples outside [-1, 1] are clipped on the way out.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
public:
    // False (and `error` says why) when the file cannot be created.
    bool Open(const std::filesystem::path& path, int sampleRate, int channels,
              std::string* error = nullptr);
    // Whole frames only: a trailing part of a frame is dropped.
    void Append(std::span<const float> interleaved);
    // Writes the sizes; false when anything failed on the way. Called by the destructor too.
    bool Close(std::string* error = nullptr);
    ~WavWriter();

    bool IsOpen() const { return _out.is_open(); }
    uint64_t FramesWritten() const { return _frames; }

private:
    std::ofstream _out;
    std::filesystem::path _path;
    int _rate = 0;
    int _channels = 0;
    uint64_t _frames = 0;
};

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Nothing (and `error` says why) for a file that is not 16-bit PCM WAV.
std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
