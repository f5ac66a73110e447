#pragma once
// Sound synthesis in code: small generators and filters over mono float samples, from which content
// builds every clip the game plays (swings, shots, explosions, splats, clicks, jingles). All
// are pure and deterministic: noise takes its own seed, never the game's random numbers.
//
// A recipe, for example a shot: a short noise burst, low-passed, over a falling thump —
//     using namespace engine::synth;
//     Samples s = Noise(0.25f, {.attack = 0.001f, .decay = 0.2f, .sustain = 0.f}, 7);
//     LowPass(s, 3000.f);
//     MixInto(s, Sweep(160.f, 50.f, 0.2f, Wave::Sine, {.release = 0.15f}), 0.f, 0.8f);
//     Normalize(s);
//     SoundLibrary::Add(ToClip("Shot", std::move(s)));

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/SoundClip.h"

namespace engine::synth {

constexpr int kRate = 22050;
using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw };

// Loudness over a sound of a given length: rises from 0 over `attack`, falls to `sustain` over
// `decay`, holds, and falls to 0 over the last `release` seconds. The default is a plain note with
// soft edges.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.f;
    float sustain = 1.f;
    float release = 0.02f;
};
float EnvelopeAt(const Envelope& envelope, float t, float seconds);

Samples Silence(float seconds, int rate = kRate);
Samples Tone(float hz, float seconds, Wave wave = Wave::Sine, Envelope envelope = {},
             int rate = kRate);
// A glide from one pitch to another, even in musical steps (a shot's falling thump, a rising zap).
Samples Sweep(float fromHz, float toHz, float seconds, Wave wave = Wave::Sine,
              Envelope envelope = {}, int rate = kRate);
// White noise.
Samples Noise(float seconds, Envelope envelope = {}, uint32_t seed = 1, int rate = kRate);

void ApplyEnvelope(Samples& samples, const Envelope& envelope, int rate = kRate);
// One-pole filters; a sweep of the cut-off turns noise into a whoosh.
void LowPass(Samples& samples, float cutoffHz, int rate = kRate);
void HighPass(Samples& samples, float cutoffHz, int rate = kRate);
void SweepLowPass(Samples& samples, float fromHz, float toHz, int rate = kRate);
void Gain(Samples& samples, float gain);
// Scales so that the loudest sample is at `peak`; silence stays silence.
void Normalize(Samples& samples, float peak = 0.9f);
// Adds `add` into `into` from a moment on, growing `into` when it is shorter.
void MixInto(Samples& into, const Samples& add, float atSeconds = 0.f, float gain = 1.f,
             int rate = kRate);
Samples Concat(const Samples& a, const Samples& b);

SoundClip ToClip(std::string name, Samples samples, int rate = kRate);

}  // namespace engine::synth
