/*
 * Cleans the samples once on construction, so the length and 16-bit conversion can rely on finite
 * values within range.
 */
#include "engine/sound/SoundClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundClip::SoundClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate > 0 ? sampleRate : 1),
      _samples(std::move(samples)) {
    for (float& s : _samples) {
        // NaN would pass through clamp, so non-finite samples become silence first.
        s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    }
}

float SoundClip::Length() const {
    return static_cast<float>(static_cast<double>(_samples.size()) / _sampleRate);
}

std::vector<int16_t> SoundClip::ToInt16() const {
    std::vector<int16_t> out(_samples.size());
    for (size_t i = 0; i < _samples.size(); ++i) {
        // Rounds to nearest: 0.5 gives 16383.5, stored as 16384; -1 gives -32767.
        out[i] = static_cast<int16_t>(std::lround(_samples[i] * 32767.f));
    }
    return out;
}

}  // namespace engine
