/*
 * Builds the game's effects, ambience and music from tones, sweeps and filtered noise, and
 * registers them by name. RegisterSoundClips walks the table from Families, runs a family's recipe
 * once per variant number, turns the samples into a clip and records its name in the list held by
 * Names. Finished one-shots pass through Finish, which fades their edges and sets their peak; the
 * loops skip it and are normalized directly, so that their ends still join. Variant numbers feed
 * the noise seeds and many of the pitches, which is what makes variants of one sound differ. The
 * lookup by family goes through SoundClipNames, which registers first, so it reads a complete
 * list.
 */
#include "content/SoundClips.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundSynth.h"

namespace game {

namespace {

using namespace engine::synth;

constexpr float kTwoPi = 6.2831853f;

// Loudness targets by kind: hits and shots loud, UI and music well below them.
constexpr float kLoud = 0.9f;
constexpr float kMid = 0.7f;
constexpr float kSoft = 0.5f;

// A struck piece of metal: inharmonic partials ringing down, higher ones faster.
Samples Metal(const std::vector<float>& partials, float seconds, float ring) {
    Samples out = Silence(seconds);
    for (size_t i = 0; i < partials.size(); ++i) {
        // Zero sustain makes the partial die away by its decay alone. With `ring` 0.35 the first
        // partial decays in 0.35 s and the fourth (i = 3) in 0.35 / 2.8 = 0.125 s.
        Samples p = Tone(partials[i], seconds, Wave::Sine,
                         {.attack = 0.001f,
                          .decay = ring / (1.f + 0.6f * static_cast<float>(i)),
                          .sustain = 0.f,
                          .release = 0.01f});
        // Higher partials are quieter as well as shorter: gains run 1, 0.67, 0.5, 0.4 for the
        // first four.
        MixInto(out, p, 0.f, 1.f / (1.f + 0.5f * static_cast<float>(i)));
    }
    return out;
}

// Amplitude wobble (growls, buzzing, a horn's breath).
void Tremolo(Samples& s, float hz, float depth) {
    // Works in place, and the wobble's phase starts from zero at the first sample.
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The factor swings between 1 - depth and 1, so the wobble cuts loudness and never boosts
        // it. It starts halfway: with depth 0.5 the first sample is scaled by 0.75, and the range
        // is 0.5 to 1.
        s[i] *= 1.f - depth * 0.5f * (1.f + std::sin(kTwoPi * hz * t));
    }
}

// The closing step of a one-shot recipe. It takes the samples by value, so callers move theirs in
// and must use the returned ones.
Samples Finish(Samples s, float peak) {
    // The envelopes already end at zero; this fade only guards against a mixed-in tail.
    ApplyEnvelope(s, {.attack = 0.001f, .decay = 0.f, .sustain = 1.f, .release = 0.005f});
    // Normalizing comes after the fade, because a fade across the loudest sample would lower a
    // peak that was already set. It also frees the recipes to mix layers whose gains add up to
    // more than 1.
    Normalize(s, peak);
    return s;
}

// Two layers: ringing metal, and a 30 ms noise burst for the moment of contact.
Samples SwordClash(int v) {
    // One factor scales all four partials, so a variant is the same blade at another pitch: v = 2
    // gives 1.14, moving the lowest partial from 1870 to about 2132 Hz.
    float f = 1.f + 0.07f * static_cast<float>(v);
    Samples s = Metal({1870.f * f, 2710.f * f, 3950.f * f, 5230.f * f}, 0.4f, 0.35f);
    Samples hit = Noise(0.03f, {.attack = 0.0005f, .decay = 0.025f, .sustain = 0.f}, 11 + v);
    // Removing the lows keeps the burst from muddying the lowest partial, which sits below this
    // cut-off for most of the variants' range.
    HighPass(hit, 2500.f);
    MixInto(s, hit, 0.f, 0.8f);
    return Finish(std::move(s), kLoud);
}

// Noise that swells and fades, with a cut-off that rises meanwhile, gives the impression of
// something passing by.
Samples SwordSwing(int v) {
    float len = 0.22f + 0.04f * static_cast<float>(v);
    // Attack and release are fractions of the length, so longer variants keep the same shape. They
    // take 95% of it: at v = 2 the length is 0.30 s, with 0.135 s of rise and 0.15 s of fall.
    Samples s = Noise(
        len, {.attack = len * 0.45f, .decay = 0.f, .sustain = 1.f, .release = len * 0.5f}, 21 + v);
    SweepLowPass(s, 500.f, 2800.f + 300.f * static_cast<float>(v));
    HighPass(s, 250.f);
    return Finish(std::move(s), kMid);
}

Samples Punch(int v) {
    // The falling pitch, down to 55 Hz within 0.14 s, gives the weight of the blow; the filtered
    // noise below adds the slap of contact.
    Samples s = Sweep(170.f + 20.f * static_cast<float>(v), 55.f, 0.14f, Wave::Sine,
                      {.attack = 0.002f, .decay = 0.12f, .sustain = 0.f, .release = 0.01f});
    Samples slap = Noise(0.05f, {.attack = 0.001f, .decay = 0.04f, .sustain = 0.f}, 31 + v);
    LowPass(slap, 1800.f);
    MixInto(s, slap, 0.f, 0.6f);
    return Finish(std::move(s), kLoud);
}

// Metal ring over a punch. Only the first partial moves with the variant, so the interval between
// the partials changes along with the pitch.
Samples Pick(int v) {
    Samples s = Metal({1320.f + 90.f * static_cast<float>(v), 2150.f, 3380.f}, 0.2f, 0.12f);
    // Punch returns a finished clip at the loud peak, so this gain of 0.5 is relative to that
    // peak; the final Finish sets the level of the sum again.
    MixInto(s, Punch(v), 0.f, 0.5f);
    return Finish(std::move(s), kLoud);
}

// The thump is the same for every variant; only the noise seed of the crunch changes with `v`.
Samples Smash(int v) {
    Samples s = Sweep(120.f, 38.f, 0.35f, Wave::Sine,
                      {.attack = 0.002f, .decay = 0.3f, .sustain = 0.f, .release = 0.02f});
    Samples crunch = Noise(0.3f, {.attack = 0.002f, .decay = 0.25f, .sustain = 0.f}, 41 + v);
    LowPass(crunch, 900.f);
    MixInto(s, crunch, 0.f, 0.9f);
    return Finish(std::move(s), kLoud);
}

Samples Splat(int v) {
    Samples s =
        Noise(0.22f, {.attack = 0.002f, .decay = 0.18f, .sustain = 0.f, .release = 0.02f}, 51 + v);
    // The cut-off falls here, opposite to a sword swing, so the noise dulls as it dies.
    SweepLowPass(s, 2200.f, 300.f);
    Samples body = Sweep(260.f + 40.f * static_cast<float>(v), 70.f, 0.16f, Wave::Sine,
                         {.attack = 0.002f, .decay = 0.14f, .sustain = 0.f});
    MixInto(s, body, 0.f, 0.7f);
    // A second, smaller wet drop.
    Samples drop = Noise(0.08f, {.attack = 0.002f, .decay = 0.07f, .sustain = 0.f}, 61 + v);
    LowPass(drop, 1200.f);
    // The drop's start moves with the variant. At v = 2 it begins at 0.11 s and, being 0.08 s
    // long, ends at 0.19 s, still inside the 0.22 s of the main splash.
    MixInto(s, drop, 0.07f + 0.02f * static_cast<float>(v), 0.5f);
    return Finish(std::move(s), kMid);
}

Samples Bite(int v) {
    Samples s = Silence(0.16f);
    // Two snaps, as of jaws closing: the second comes 60 ms later at gain 0.7.
    for (int k = 0; k < 2; ++k) {
        Samples snap =
            Noise(0.035f, {.attack = 0.001f, .decay = 0.03f, .sustain = 0.f}, 71 + v * 2 + k);
        // High-pass and low-pass together leave a band between roughly 900 and 3500 Hz.
        HighPass(snap, 900.f);
        LowPass(snap, 3500.f);
        MixInto(s, snap, 0.06f * static_cast<float>(k), 1.f - 0.3f * static_cast<float>(k));
    }
    return Finish(std::move(s), kMid);
}

Samples Growl(int v) {
    float len = 0.55f + 0.1f * static_cast<float>(v);
    Samples s = Sweep(95.f + 10.f * static_cast<float>(v), 80.f, len, Wave::Saw,
                      {.attack = 0.08f, .decay = 0.f, .sustain = 1.f, .release = 0.2f});
    Samples rasp = Noise(len, {.attack = 0.08f, .release = 0.2f}, 81 + v);
    LowPass(rasp, 700.f);
    MixInto(s, rasp, 0.f, 0.6f);
    // Filtering after the mix treats saw and rasp alike, so they blend into one voice; the wobble
    // then moves both together.
    LowPass(s, 900.f);
    Tremolo(s, 18.f, 0.5f);
    return Finish(std::move(s), kMid);
}

Samples Buzz(int v) {
    Samples s = Tone(190.f + 25.f * static_cast<float>(v), 0.45f, Wave::Saw,
                     {.attack = 0.05f, .release = 0.12f});
    LowPass(s, 1800.f);
    Tremolo(s, 35.f, 0.4f);
    return Finish(std::move(s), kSoft);
}

Samples Blades(int v) {
    Samples s = SwordSwing(v);
    Samples shink = Metal({3100.f + 200.f * static_cast<float>(v), 4700.f}, 0.15f, 0.08f);
    // The ring enters 0.12 s into the swing instead of at its start, so the whoosh is heard before
    // the metal.
    MixInto(s, shink, 0.12f, 0.5f);
    return Finish(std::move(s), kMid);
}

Samples Bow(int v) {
    Samples s = Sweep(240.f + 20.f * static_cast<float>(v), 190.f, 0.32f, Wave::Triangle,
                      {.attack = 0.002f, .decay = 0.28f, .sustain = 0.f, .release = 0.02f});
    Samples pluck = Noise(0.02f, {.attack = 0.0005f, .decay = 0.018f, .sustain = 0.f}, 91 + v);
    LowPass(pluck, 2500.f);
    MixInto(s, pluck, 0.f, 0.7f);
    // Three layers make the shot: the string's falling tone, the pluck at time zero, and from 20
    // ms on a quiet whoosh for the arrow.
    Samples whoosh = Noise(0.18f, {.attack = 0.03f, .release = 0.12f}, 95 + v);
    SweepLowPass(whoosh, 1500.f, 400.f);
    MixInto(s, whoosh, 0.02f, 0.25f);
    return Finish(std::move(s), kMid);
}

// A firearm: a bright crack over a falling thump with a noisy tail. `crack` is the crack's
// cut-off, `body` the thump's start pitch, `tail` the tail's length. A revolver's frame rings
// (`ring`, a metal partial), a long rifle's bang comes back off the far end of the field (`echo`
// seconds later at `echoGain`).
struct Shot {
    // The weapon table fills these fields by position, so adding or reordering one changes the
    // meaning of the numbers there. Times are seconds, pitches and cut-offs hertz.
    float crack;
    float body;
    float tail;
    float bodyGain;
    uint32_t seed;
    // Zero switches the ring off, and a zero `echo` does the same for the echo, so most weapons
    // leave these three out.
    float ring = 0.f;
    float echo = 0.f;
    float echoGain = 0.f;
};

// Layers noise, snap and thump, then adds the optional ring and echo. The echo comes last because
// it repeats whatever has been mixed so far.
Samples Gunshot(const Shot& p) {
    float len = 0.05f + p.tail;
    Samples s =
        Noise(len, {.attack = 0.0005f, .decay = p.tail, .sustain = 0.f, .release = 0.01f}, p.seed);
    // The cut-off falls to 15% of its start, so a `crack` of 6500 closes down to 975 Hz: bright at
    // first, dull in the tail.
    SweepLowPass(s, p.crack, p.crack * 0.15f);
    // Gunshot uses two neighbouring seeds, `seed` and `seed + 1`, so the snap is not the same
    // noise as the main layer.
    Samples snap = Noise(0.012f, {.attack = 0.0003f, .decay = 0.011f, .sustain = 0.f}, p.seed + 1);
    HighPass(snap, 2000.f);
    MixInto(s, snap, 0.f, 0.7f);
    // The thump is as long as the shot but at most 0.25 s. A tail of 0.07 gives a 0.12 s thump,
    // while a tail of 0.4 gives a 0.45 s shot with the thump stopped at 0.25 s.
    Samples thump = Sweep(p.body, p.body * 0.3f, std::min(len, 0.25f), Wave::Sine,
                          {.attack = 0.001f, .decay = std::min(len, 0.25f) * 0.9f, .sustain = 0.f});
    MixInto(s, thump, 0.f, p.bodyGain);
    if (p.ring > 0.f) {
        MixInto(s, Metal({p.ring, p.ring * 1.63f}, 0.25f, 0.12f), 0.f, 0.25f);
    }
    if (p.echo > 0.f) {
        // The echo needs its own copy: it is filtered without touching the direct sound, and
        // mixing `s` into itself would read samples already added to.
        Samples back = s;
        LowPass(back, 1800.f);
        MixInto(s, back, p.echo, p.echoGain);
    }
    return Finish(std::move(s), kLoud);
}

Samples Laser(int v) {
    Samples s = Sweep(2200.f + 200.f * static_cast<float>(v), 320.f, 0.24f, Wave::Square,
                      {.attack = 0.002f, .decay = 0.2f, .sustain = 0.1f, .release = 0.03f});
    LowPass(s, 3500.f);
    MixInto(s, Sweep(1100.f, 160.f, 0.24f, Wave::Sine, {.attack = 0.002f, .release = 0.05f}), 0.f,
            0.6f);
    return Finish(std::move(s), kMid);
}

Samples Flame(int v) {
    Samples s = Noise(0.6f, {.attack = 0.08f, .release = 0.25f}, 121 + v);
    LowPass(s, 700.f);
    Samples hiss = Noise(0.6f, {.attack = 0.1f, .release = 0.3f}, 125 + v);
    HighPass(hiss, 3000.f);
    MixInto(s, hiss, 0.f, 0.15f);
    Tremolo(s, 7.f + static_cast<float>(v), 0.35f);
    return Finish(std::move(s), kMid);
}

// A sine rises by an octave while a quieter triangle does the same a fifth above it, so the
// interval between them holds throughout.
Samples Magic(int v) {
    float base = 520.f + 60.f * static_cast<float>(v);
    Samples s = Sweep(base, base * 2.f, 0.5f, Wave::Sine, {.attack = 0.03f, .release = 0.25f});
    MixInto(
        s, Sweep(base * 1.5f, base * 3.f, 0.5f, Wave::Triangle, {.attack = 0.05f, .release = 0.3f}),
        0.f, 0.4f);
    Tremolo(s, 12.f, 0.5f);
    return Finish(std::move(s), kSoft);
}

Samples Explosion(int v) {
    Samples s =
        Noise(1.4f, {.attack = 0.004f, .decay = 1.2f, .sustain = 0.f, .release = 0.05f}, 131 + v);
    SweepLowPass(s, 3500.f, 150.f);
    Samples boom = Sweep(85.f - 8.f * static_cast<float>(v), 28.f, 1.f, Wave::Sine,
                         {.attack = 0.004f, .decay = 0.9f, .sustain = 0.f, .release = 0.05f});
    // A gain above 1 makes the boom outweigh the noise; only the balance survives, since Finish
    // sets the final peak.
    MixInto(s, boom, 0.f, 1.2f);
    return Finish(std::move(s), kLoud);
}

Samples GrenadeBounce(int v) {
    Samples s = Metal({780.f + 70.f * static_cast<float>(v), 1290.f, 2210.f}, 0.16f, 0.1f);
    Samples thud =
        Sweep(150.f, 70.f, 0.08f, Wave::Sine, {.attack = 0.001f, .decay = 0.07f, .sustain = 0.f});
    MixInto(s, thud, 0.f, 0.8f);
    return Finish(std::move(s), kMid);
}

Samples RocketLaunch(int v) {
    Samples s =
        Noise(1.1f, {.attack = 0.03f, .decay = 0.9f, .sustain = 0.15f, .release = 0.15f}, 141 + v);
    SweepLowPass(s, 4000.f, 600.f);
    // The pop is the same in each variant, as its seed is fixed; the variants differ by the hiss
    // of the exhaust.
    Samples pop = Gunshot({3000.f, 110.f, 0.12f, 1.f, 145});
    MixInto(s, pop, 0.f, 0.8f);
    return Finish(std::move(s), kLoud);
}

// Returned without Finish, because it serves both as a part (Reload) and as a whole clip (DryFire,
// Button). Callers must finish the result themselves.
Samples Click(float hz, uint32_t seed, float seconds = 0.04f) {
    Samples s =
        Tone(hz, seconds, Wave::Sine,
             {.attack = 0.0005f, .decay = seconds * 0.8f, .sustain = 0.f, .release = 0.005f});
    Samples tick = Noise(0.008f, {.attack = 0.0003f, .decay = 0.007f, .sustain = 0.f}, seed);
    HighPass(tick, 3000.f);
    MixInto(s, tick, 0.f, 0.8f);
    return s;
}

Samples DryFire(int v) {
    return Finish(Click(1900.f + 150.f * static_cast<float>(v), 151 + v, 0.05f), kMid);
}

Samples Reload(int v) {
    Samples s = Silence(0.55f);
    // The steps of a reload: a click at once, a slide from 0.1 to 0.28 s, and a higher, louder
    // click at 0.36 or 0.40 s that ends within the 0.55 s of silence set up above. The seeds are
    // two apart, which fits two variants; a third would reuse the next layer's noise.
    MixInto(s, Click(1400.f, 161 + v, 0.05f), 0.f, 0.8f);
    Samples slide = Noise(0.18f, {.attack = 0.03f, .release = 0.06f}, 163 + v);
    HighPass(slide, 1500.f);
    LowPass(slide, 5000.f);
    MixInto(s, slide, 0.1f, 0.3f);
    MixInto(s, Click(2300.f, 165 + v, 0.06f), 0.36f + 0.04f * static_cast<float>(v), 1.f);
    return Finish(std::move(s), kMid);
}

Samples Button(int /*v*/) {
    return Finish(Click(1250.f, 171), kSoft);
}

Samples Horn(int v) {
    // Two brass voices a fifth apart, sliding up into the note.
    float root = 196.f * (1.f + 0.06f * static_cast<float>(v));
    Envelope env{.attack = 0.12f, .decay = 0.2f, .sustain = 0.8f, .release = 0.35f};
    Samples s = Sweep(root * 0.94f, root, 1.3f, Wave::Saw, env);
    // The upper voice begins at 1.41 = 0.94 × 1.5 of the root, so both voices slide by the same
    // ratio and stay a fifth apart all the way.
    MixInto(s, Sweep(root * 1.41f, root * 1.5f, 1.3f, Wave::Saw, env), 0.f, 0.6f);
    // Two filters in a row cut the saw's buzz more steeply than one would.
    LowPass(s, 1400.f);
    LowPass(s, 2200.f);
    Tremolo(s, 5.f, 0.12f);
    return Finish(std::move(s), kMid);
}

// A note of the jingles: a bright square under a triangle, soft-edged.
Samples Note(float hz, float seconds) {
    // The envelope scales with the length, so a 0.2 s step and a 0.9 s held note keep the same
    // shape.
    Envelope env{
        .attack = 0.01f, .decay = seconds * 0.3f, .sustain = 0.6f, .release = seconds * 0.4f};
    Samples s = Tone(hz, seconds, Wave::Triangle, env);
    Samples sq = Tone(hz, seconds, Wave::Square, env);
    LowPass(sq, 2500.f);
    MixInto(s, sq, 0.f, 0.25f);
    return s;
}

Samples Fanfare(int v) {
    // Rising major arpeggio, then the octave held over its chord.
    float root = v == 0 ? 523.25f : 587.33f;
    // Ratios to the root: the root itself, a major third and a fifth.
    const float steps[] = {1.f, 1.26f, 1.498f};
    Samples s = Silence(1.4f);
    for (int i = 0; i < 3; ++i) {
        // Notes of 0.2 s start every 0.16 s, so each overlaps the next by 40 ms and the run sounds
        // joined.
        MixInto(s, Note(root * steps[i], 0.2f), 0.16f * static_cast<float>(i));
    }
    for (float ratio : {1.f, 1.26f, 1.498f, 2.f}) {
        // The chord runs from 0.5 to 1.4 s, exactly to the end of the buffer. Half gain keeps four
        // notes at once from drowning the three steps before them.
        MixInto(s, Note(root * ratio, 0.9f), 0.5f, 0.5f);
    }
    return Finish(std::move(s), kMid);
}

// Unit ready calls: short signatures per kind.
Samples RobotReady(int /*v*/) {
    Samples s = Silence(0.3f);
    MixInto(s, Tone(880.f, 0.08f, Wave::Square, {.attack = 0.003f, .release = 0.02f}), 0.f, 0.5f);
    MixInto(s, Tone(1320.f, 0.12f, Wave::Square, {.attack = 0.003f, .release = 0.04f}), 0.12f,
            0.5f);
    LowPass(s, 3000.f);
    return Finish(std::move(s), kSoft);
}

Samples SoldierReady(int v) {
    // A clipped "hup": a low voice-like buzz through a mouth filter.
    Samples s = Sweep(150.f + 15.f * static_cast<float>(v), 120.f, 0.22f, Wave::Saw,
                      {.attack = 0.01f, .decay = 0.1f, .sustain = 0.5f, .release = 0.06f});
    LowPass(s, 900.f);
    LowPass(s, 1200.f);
    return Finish(std::move(s), kSoft);
}

Samples CyberReady(int v) {
    Samples s = Sweep(400.f + 50.f * static_cast<float>(v), 1600.f, 0.25f, Wave::Square,
                      {.attack = 0.005f, .release = 0.08f});
    LowPass(s, 2500.f);
    return Finish(std::move(s), kSoft);
}

Samples GoblinReady(int /*v*/) {
    Samples s = Sweep(520.f, 380.f, 0.25f, Wave::Saw, {.attack = 0.01f, .release = 0.08f});
    LowPass(s, 1600.f);
    Tremolo(s, 22.f, 0.5f);
    return Finish(std::move(s), kSoft);
}

Samples WizardReady(int /*v*/) {
    // Melee/Magic has variants 0 and 1, so 2 gives the wizard a higher pitch of his own (640 Hz
    // base).
    Samples s = Magic(2);
    return Finish(std::move(s), kSoft);
}

// Eight seconds of slow chords with a soft arpeggio; every note ends inside the loop, so it wraps
// without a seam.
Samples MusicLoop(int /*v*/) {
    constexpr float kBar = 2.f;
    // A minor, F, C, G.
    const std::vector<std::vector<float>> chords = {{220.f, 261.63f, 329.63f},
                                                    {174.61f, 220.f, 261.63f},
                                                    {196.f, 261.63f, 329.63f},
                                                    {196.f, 246.94f, 293.66f}};
    Samples s = Silence(kBar * static_cast<float>(chords.size()));
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        float at = kBar * static_cast<float>(bar);
        for (float hz : chords[bar]) {
            MixInto(s, Tone(hz, kBar, Wave::Sine, {.attack = 0.4f, .release = 0.6f}), at, 0.3f);
            // The same note an octave lower, very quiet, puts a bass under the chord.
            MixInto(s, Tone(hz * 0.5f, kBar, Wave::Triangle, {.attack = 0.5f, .release = 0.6f}), at,
                    0.08f);
        }
        for (int k = 0; k < 4; ++k) {
            // Four plucks per bar step through the three chord notes and return to the first (0,
            // 1, 2, 0), an octave up. The last starts at 1.5 s and lasts 0.45 s, so it ends inside
            // its bar.
            float hz = chords[bar][static_cast<size_t>(k % 3)] * 2.f;
            MixInto(s,
                    Tone(hz, 0.45f, Wave::Triangle,
                         {.attack = 0.01f, .decay = 0.3f, .sustain = 0.2f, .release = 0.12f}),
                    at + 0.5f * static_cast<float>(k), 0.12f);
        }
    }
    LowPass(s, 3000.f);
    // Normalized without Finish, whose edge fades are meant for one-shots.
    Normalize(s, kSoft);
    return s;
}

// A loop of `seconds` that wraps without a seam: made `fade` longer than it needs, and the extra
// cross-faded into its beginning, so the last sample leads straight into the first.
Samples SeamlessLoop(const std::function<Samples(float)>& make, float seconds, float fade) {
    // `make` must return about as many samples as it is asked for, since the first `seconds` of
    // them are copied unchecked. `fade` must not exceed `seconds`, or the blend would write past
    // the end of `out`.
    const Samples s = make(seconds + fade);
    const auto n = static_cast<size_t>(seconds * kRate);
    const auto f = static_cast<size_t>(fade * kRate);
    Samples out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    // The second condition covers rounding, where the made sound may be a sample short of n + f.
    for (size_t i = 0; i < f && n + i < s.size(); ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(f);
        // At i = 0 the weight is 0 and the output is s[n], the sample that followed s[n - 1],
        // which is now the last one of the loop. By the end of the fade the weight nears 1 and the
        // original beginning has taken over.
        out[i] = s[i] * w + s[n + i] * (1.f - w);
    }
    return out;
}

// Wind over the field: noise through a low-pass whose cut-off and loudness drift with slow gusts.
Samples Wind(int v) {
    auto make = [v](float seconds) {
        // Zero attack and release leave the noise at full level to its edges, so no dip is carried
        // into the join.
        Samples s = Noise(seconds, {.attack = 0.f, .release = 0.f}, 181 + static_cast<uint32_t>(v));
        const float phase = 1.7f * static_cast<float>(v);
        float y = 0.f;
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The two sines add at most 0.5 either way, so `gust` stays within 0 to 1. That bounds
            // the cut-off to 250–900 Hz and the gain below to 0.35–1.
            const float gust = 0.5f + 0.3f * std::sin(kTwoPi * 0.11f * t + phase) +
                               0.2f * std::sin(kTwoPi * 0.29f * t + 2.f * phase);
            const float cutoff = 250.f + 650.f * gust;
            // A one-pole low-pass written out here because its coefficient is recomputed per
            // sample as the gusts move the cut-off; `y` carries the filter's state from sample to
            // sample.
            const float a = 1.f - std::exp(-kTwoPi * cutoff / kRate);
            y += a * (s[i] - y);
            s[i] = y * (0.35f + 0.65f * gust);
        }
        return s;
    };
    Samples s = SeamlessLoop(make, 12.f, 1.f);
    Normalize(s, kSoft);
    return s;
}

// A flame jet: a low roar with a flutter and a few crackles.
Samples FlameRoar(int v) {
    auto make = [v](float seconds) {
        Samples s = Noise(seconds, {.attack = 0.f, .release = 0.f}, 191 + static_cast<uint32_t>(v));
        LowPass(s, 500.f);
        LowPass(s, 900.f);
        Tremolo(s, 9.f, 0.3f);
        Samples crackle = Noise(seconds, {.attack = 0.f, .release = 0.f}, 195);
        HighPass(crackle, 2500.f);
        for (size_t i = 0; i < crackle.size(); ++i) {
            // Short bursts a few times a second.
            const float t = static_cast<float>(i) / kRate;
            // The power narrows each hump to a short burst: a sine of 0.8 is already down to about
            // 0.07. Clamping at zero matters, since an even power would turn the negative halves
            // into bursts too and double their rate to 6.6 a second.
            crackle[i] *= std::pow(std::max(0.f, std::sin(kTwoPi * 3.3f * t)), 12.f);
        }
        MixInto(s, crackle, 0.f, 0.4f);
        return s;
    };
    Samples s = SeamlessLoop(make, 2.f, 0.3f);
    Normalize(s, kMid);
    return s;
}

struct Family {
    std::string name;
    int variants;
    // A std::function, so that plain recipes and the capturing firearm lambdas fit in one table.
    std::function<Samples(int)> make;
};

std::vector<Family> Families() {
    // Turns one weapon's numbers into a recipe. `p` is captured by value because the recipe
    // outlives this call.
    auto shot = [](Shot p) {
        return [p](int v) {
            Shot q = p;
            // Steps of 7 keep a variant clear of the two seeds Gunshot takes: a base of 201 uses
            // 201 and 202, then 208 and 209, still below the next weapon's 211.
            q.seed += static_cast<uint32_t>(v) * 7u;
            q.crack *= 1.f + 0.06f * static_cast<float>(v);
            return Gunshot(q);
        };
    };
    return {
        {"Sword/Clash", 3, SwordClash},
        {"Sword/Swing", 3, SwordSwing},
        {"Melee/Punch", 3, Punch},
        {"Melee/Pick", 2, Pick},
        {"Melee/Smash", 2, Smash},
        {"Melee/Bite", 2, Bite},
        {"Melee/Growl", 2, Growl},
        {"Melee/Buzz", 2, Buzz},
        {"Melee/Blades", 2, Blades},
        {"Melee/Flame", 2, Flame},
        {"Melee/Magic", 2, Magic},
        {"Splat", 3, Splat},
        {"Bow/Twang", 2, Bow},
        // Each firearm its own voice: colour from the crack and the thump, length from the tail.
        {"Gun/PistolA", 2, shot({6500.f, 260.f, 0.07f, 0.5f, 201})},
        {"Gun/PistolB", 2, shot({4200.f, 180.f, 0.1f, 0.9f, 211, 2100.f})},
        {"Gun/AK47", 2, shot({3800.f, 120.f, 0.12f, 1.f, 221})},
        {"Gun/AKSU", 2, shot({4800.f, 160.f, 0.06f, 0.75f, 231})},
        {"Gun/M249", 2, shot({3200.f, 100.f, 0.15f, 1.1f, 241})},
        {"Gun/MAC10", 2, shot({7500.f, 300.f, 0.045f, 0.35f, 251})},
        {"Gun/MP5K", 2, shot({5000.f, 220.f, 0.05f, 0.5f, 261})},
        {"Gun/ShotgunA", 2, shot({2000.f, 65.f, 0.17f, 1.4f, 271})},
        {"Gun/ShotgunB", 2, shot({3000.f, 85.f, 0.4f, 1.2f, 281})},
        {"Gun/SVD", 2, shot({6000.f, 110.f, 0.1f, 0.8f, 291, 0.f, 0.12f, 0.35f})},
        {"Gun/M4", 2, shot({4800.f, 150.f, 0.11f, 0.8f, 301})},
        {"Gun/Sniper", 2, shot({3800.f, 90.f, 0.55f, 1.2f, 311})},
        {"Gun/Laser", 2, Laser},
        {"Explosion", 2, Explosion},
        {"Grenade/Bounce", 3, GrenadeBounce},
        {"Rocket/Launch", 2, RocketLaunch},
        {"Weapon/Reload", 2, Reload},
        {"Weapon/DryFire", 2, DryFire},
        {"UI/Button", 1, Button},
        {"Battle/Horn", 2, Horn},
        {"Battle/Victory", 2, Fanfare},
        {"Ready/Robot", 1, RobotReady},
        {"Ready/Soldier", 2, SoldierReady},
        {"Ready/Cyber", 2, CyberReady},
        {"Ready/Goblin", 1, GoblinReady},
        {"Ready/Wizard", 1, WizardReady},
    };
}

// The one list of registered names, made on first use. It has no lock: RegisterSoundClips fills
// it, and readers must come after that.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void RegisterSoundClips() {
    static std::once_flag once;
    // A thread that arrives while the clips are being built waits here until they are done, so
    // after this returns the list of names is complete.
    std::call_once(once, [] {
        std::vector<std::string>& names = Names();
        for (const Family& f : Families()) {
            for (int v = 0; v < f.variants; ++v) {
                std::string name = f.name + std::to_string(v + 1);
                engine::SoundLibrary::Add(ToClip(name, f.make(v)));
                // The name is moved only after the clip has been made from it; the order of these
                // two lines matters.
                names.push_back(std::move(name));
            }
        }
        engine::SoundLibrary::Add(ToClip(std::string(clips::kMusic), MusicLoop(0)));
        // Music and flame roar are added without a number, so SoundClipFamily finds nothing for
        // them and they must be asked for by their full name.
        names.emplace_back(clips::kMusic);
        for (int v = 0; v < 2; ++v) {
            std::string name = std::string(clips::kWind) + std::to_string(v + 1);
            engine::SoundLibrary::Add(ToClip(name, Wind(v)));
            names.push_back(std::move(name));
        }
        engine::SoundLibrary::Add(ToClip(std::string(clips::kFlameRoar), FlameRoar(0)));
        names.emplace_back(clips::kFlameRoar);
    });
}

bool IsLoopClip(std::string_view name) {
    // The wind is matched by its beginning because its names carry a variant number; the other two
    // are matched whole.
    return name == clips::kMusic || name == clips::kFlameRoar || name.starts_with(clips::kWind);
}

const std::vector<std::string>& SoundClipNames() {
    RegisterSoundClips();
    return Names();
}

// Names come in the order they were registered, and an unknown family gives an empty list.
std::vector<std::string> SoundClipFamily(std::string_view family) {
    std::vector<std::string> out;
    for (const std::string& name : SoundClipNames()) {
        // The character after the family must be a digit, so "Gun/Shotgun" does not pick up
        // "Gun/ShotgunA1". Nothing beyond that digit is checked, so no family should be named like
        // another one plus a digit. The cast keeps isdigit defined for negative chars.
        if (name.size() > family.size() && name.compare(0, family.size(), family) == 0 &&
            std::isdigit(static_cast<unsigned char>(name[family.size()]))) {
            out.push_back(name);
        }
    }
    return out;
}

}  // namespace game
