/*
 * Generates and shapes mono sample buffers. Generators size a buffer from seconds and rate, then
 * fill it sample by sample with a wave or noise times the envelope; filters and gain work in
 * place, and ToClip moves the result into a clip. A buffer does not carry its rate, so the calls
 * that take one must agree on it.
 */
#include "engine/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

size_t SampleCountFor(float seconds, int rate) {
    // Written so that NaN also gives 0 samples. Counts round to nearest: 0.25 s at 22050 is
    // 5512.5, so 5513.
    if (!(seconds > 0.f) || rate <= 0) {
        return 0;
    }
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

float WaveAt(Wave wave, double phase) {
    // x is the place within one turn, from 0 to 1. At phase 0 sine is 0, but square starts at 1
    // and triangle and saw at -1.
    double x = phase / kTwoPi;
    x -= std::floor(x);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(phase));
        case Wave::Square:
            return x < 0.5 ? 1.f : -1.f;
        case Wave::Triangle:
            return static_cast<float>(x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x);
        case Wave::Saw:
            return static_cast<float>(2.0 * x - 1.0);
    }
    return 0.f;
}

// Alpha of a one-pole low-pass at this cut-off.
float PoleAlpha(float cutoffHz, int rate) {
    if (!(cutoffHz > 0.f)) {
        // With alpha 0 a low-pass gives silence and a high-pass leaves the samples as they are.
        return 0.f;
    }
    double rc = 1.0 / (kTwoPi * cutoffHz);
    double dt = 1.0 / rate;
    return static_cast<float>(dt / (rc + dt));
}

}  // namespace

float EnvelopeAt(const Envelope& e, float t, float seconds) {
    if (t < 0.f || t > seconds) {
        return 0.f;
    }
    float level;
    if (e.attack > 0.f && t < e.attack) {
        level = t / e.attack;
    } else if (e.decay > 0.f && t < e.attack + e.decay) {
        // With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.5 = 0.75.
        level = 1.f + (e.sustain - 1.f) * (t - std::max(e.attack, 0.f)) / e.decay;
    } else {
        level = e.sustain;
    }
    // Release scales whatever the stages above gave, so in a short sound it can overlap the attack
    // or decay.
    float left = seconds - t;
    if (e.release > 0.f && left < e.release) {
        level *= left / e.release;
    }
    return std::clamp(level, 0.f, 1.f);
}

Samples Silence(float seconds, int rate) {
    return Samples(SampleCountFor(seconds, rate), 0.f);
}

Samples Tone(float hz, float seconds, Wave wave, Envelope envelope, int rate) {
    return Sweep(hz, hz, seconds, wave, envelope, rate);
}

Samples Sweep(float fromHz, float toHz, float seconds, Wave wave, Envelope envelope, int rate) {
    Samples out(SampleCountFor(seconds, rate));
    // Both ends stay above 0, as the ratio and its power need.
    fromHz = std::max(fromHz, 1e-3f);
    toHz = std::max(toHz, 1e-3f);
    const double ratio = static_cast<double>(toHz) / fromHz;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // Equal times give equal ratios: 400 to 100 Hz passes 200 halfway, not 250.
        double hz = fromHz * std::pow(ratio, t / seconds);
        out[i] = WaveAt(wave, phase) * EnvelopeAt(envelope, static_cast<float>(t), seconds);
        // Summed up step by step so the wave stays continuous while the pitch moves.
        phase += kTwoPi * hz / rate;
    }
    return out;
}

Samples Noise(float seconds, Envelope envelope, uint32_t seed, int rate) {
    Samples out(SampleCountFor(seconds, rate));
    // Xorshift never leaves 0, so a zero seed is replaced.
    uint32_t x = seed ? seed : 0x2545f491u;
    for (size_t i = 0; i < out.size(); ++i) {
        // xorshift32
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float white = static_cast<float>(x) / 2147483648.f - 1.f;
        out[i] = white * EnvelopeAt(envelope, static_cast<float>(i) / rate, seconds);
    }
    return out;
}

void ApplyEnvelope(Samples& samples, const Envelope& envelope, int rate) {
    float seconds = static_cast<float>(samples.size()) / rate;
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] *= EnvelopeAt(envelope, static_cast<float>(i) / rate, seconds);
    }
}

void LowPass(Samples& samples, float cutoffHz, int rate) {
    float a = PoleAlpha(cutoffHz, rate);
    float y = 0.f;
    for (float& s : samples) {
        y += a * (s - y);
        s = y;
    }
}

void HighPass(Samples& samples, float cutoffHz, int rate) {
    float a = PoleAlpha(cutoffHz, rate);
    float low = 0.f;
    for (float& s : samples) {
        low += a * (s - low);
        s -= low;
    }
}

void SweepLowPass(Samples& samples, float fromHz, float toHz, int rate) {
    const size_t n = samples.size();
    float y = 0.f;
    fromHz = std::max(fromHz, 1.f);
    toHz = std::max(toHz, 1.f);
    for (size_t i = 0; i < n; ++i) {
        // Runs from 0 to 1 inclusive; a single sample would divide by 0.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
        float hz = fromHz * std::pow(toHz / fromHz, t);
        y += PoleAlpha(hz, rate) * (samples[i] - y);
        samples[i] = y;
    }
}

void Gain(Samples& samples, float gain) {
    for (float& s : samples) {
        s *= gain;
    }
}

void Normalize(Samples& samples, float peak) {
    float loudest = 0.f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // Silence would divide by 0; a loudest of 0.45 with peak 0.9 doubles everything.
    if (loudest > 0.f) {
        Gain(samples, peak / loudest);
    }
}

void MixInto(Samples& into, const Samples& add, float atSeconds, float gain, int rate) {
    // A start at or before 0 mixes from the first sample; sums are not clipped and can pass 1.
    size_t offset = SampleCountFor(atSeconds, rate);
    if (into.size() < offset + add.size()) {
        into.resize(offset + add.size(), 0.f);
    }
    for (size_t i = 0; i < add.size(); ++i) {
        into[offset + i] += add[i] * gain;
    }
}

Samples Concat(const Samples& a, const Samples& b) {
    Samples out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

SoundClip ToClip(std::string name, Samples samples, int rate) {
    return SoundClip(std::move(name), rate, std::move(samples));
}

}  // namespace engine::synth
