#pragma once
// A sound clip as data: mono PCM samples in [-1, 1] at a sample rate, with a name. Its length is
// the sample count over the rate. Clips are immutable once built and shared (SoundLibrary hands out
// shared_ptr<const SoundClip>); they are made in code by the generators of SoundSynth.h, so the
// game ships no sound files.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoundClip {
public:
    // A rate below 1 is raised to 1; samples outside [-1, 1] are clipped.
    SoundClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    size_t SampleCount() const { return _samples.size(); }
    // Seconds.
    float Length() const;
    // The same samples as 16-bit integers, for devices that want them.
    std::vector<int16_t> ToInt16() const;

private:
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
};

}  // namespace engine
