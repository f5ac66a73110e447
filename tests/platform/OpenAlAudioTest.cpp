/*
 * Plays sound sources in a headless world through the OpenAL backend and measures the samples it
 * mixes, so no sound hardware is needed. Each test steps the world, which passes the sources'
 * state to the backend, then renders one step's worth of samples and compares their power. Steps
 * run right after a change are often left out of the measurement, so that sound from before it
 * doesn't count. The whole suite skips where no loopback device can be opened.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"
#include "engine/sound/SoundSystem.h"
#include "platform/OpenAlAudio.h"

namespace {

using engine::SoundSource;
using platform::OpenAlAudio;

// Mean square of the samples per channel, so power and not amplitude: half the gain gives a
// quarter of the value.
struct Loudness {
    double left = 0.0;
    double right = 0.0;
    double Both() const { return left + right; }
};

// Sound sources of a headless world heard through OpenAL's loopback device, one frame of mixing
// after each step.
class OpenAlOutput : public testsupport::WorldTest {
protected:
    // One sixtieth of a second of sound, to keep the mix in time with the world's steps.
    static constexpr int kFramesPerStep = OpenAlAudio::kLoopbackRate / 60;

    void SetUp() override {
        WorldTest::SetUp();
        audio = OpenAlAudio::OpenLoopback();
        if (!audio) {
            GTEST_SKIP() << "OpenAL has no loopback device here";
        }
        // The sound system gets a plain pointer while the fixture keeps ownership.
        World().GetSystem<engine::SoundSystem>().SetBackend(audio.get());
        engine::Object& ears = World().CreateObject("Ears");
        ears.AddComponent<engine::SoundListener>();
        tone = std::make_shared<engine::SoundClip>(
            engine::synth::ToClip("Tone", engine::synth::Tone(440.f, 0.5f)));
    }
    // Detaches the backend before the fixture's members go: audio is destroyed before the base
    // class's part, and the system must not be left with a dangling pointer.
    void TearDown() override { World().GetSystem<engine::SoundSystem>().SetBackend(nullptr); }

    SoundSource& Source(glm::vec3 at, bool spatial) {
        engine::Object& o = World().CreateObject("Speaker");
        o.GetTransform().SetPosition(at);
        auto& s = o.AddComponent<SoundSource>();
        s.SetClip(tone);
        s.SetSpatial(spatial);
        return s;
    }

    // Steps the world and mixes what it plays, summing the mean square per channel.
    Loudness Run(int steps) {
        Loudness l;
        for (int i = 0; i < steps; ++i) {
            Step();
            const std::vector<float> mix = audio->Render(kFramesPerStep);
            // The mix is interleaved stereo, left on even indices and right on odd ones.
            for (size_t k = 0; k + 1 < mix.size(); k += 2) {
                l.left += mix[k] * mix[k];
                l.right += mix[k + 1] * mix[k + 1];
            }
        }
        // Divides by the frames mixed, so runs of different lengths compare directly. steps must
        // be above zero.
        l.left /= steps * kFramesPerStep;
        l.right /= steps * kFramesPerStep;
        return l;
    }

    // Mean square over both channels together, for sound rendered without stepping the world; an
    // empty mix counts as silence.
    static double Loud(const std::vector<float>& mix) {
        double sum = 0.0;
        for (float v : mix) {
            sum += v * v;
        }
        return mix.empty() ? 0.0 : sum / static_cast<double>(mix.size());
    }

    std::unique_ptr<OpenAlAudio> audio;
    std::shared_ptr<const engine::SoundClip> tone;
};

TEST_F(OpenAlOutput, APlayingClipIsHeardAndStopSilencesItAtOnce) {
    EXPECT_LT(Run(3).Both(), 1e-9);
    SoundSource& s = Source({0, 0, 0}, false);
    s.Play();
    // Five steps last about 0.08 s, well within the half-second tone, so the voice is still active
    // afterwards.
    EXPECT_GT(Run(5).Both(), 1e-3);
    EXPECT_EQ(audio->ActiveVoices(), 1);
    s.Stop();
    Step();
    audio->Render(kFramesPerStep);
    EXPECT_LT(Run(3).Both(), 1e-6);
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

TEST_F(OpenAlOutput, ListenerVolumeScalesTheOutput) {
    SoundSource& s = Source({0, 0, 0}, false);
    s.SetLoop(true);
    s.Play();
    Run(2);
    const double full = Run(6).Both();
    World().GetSystem<engine::SoundSystem>().SetListenerVolume(0.5f);
    Run(1);
    const double half = Run(6).Both();
    World().GetSystem<engine::SoundSystem>().SetListenerVolume(0.f);
    Run(1);
    const double none = Run(6).Both();
    // Power goes with the square of the gain.
    EXPECT_NEAR(half / full, 0.25, 0.05);
    EXPECT_LT(none, full * 1e-4);
}

TEST_F(OpenAlOutput, ASoundToTheRightIsLouderOnTheRight) {
    // The listener faces +z with +x on its right, in the engine's axes.
    SoundSource& right = Source({5, 0, 0}, true);
    right.SetLoop(true);
    right.Play();
    Run(2);
    const Loudness heard = Run(6);
    EXPECT_GT(heard.right, heard.left * 2.0);

    // Stopped first, or its sound would mix into the measurement of the left one.
    right.Stop();
    SoundSource& left = Source({-5, 0, 0}, true);
    left.SetLoop(true);
    left.Play();
    Run(2);
    const Loudness other = Run(6);
    EXPECT_GT(other.left, other.right * 2.0);
}

TEST_F(OpenAlOutput, DistanceFallsOffAndPitchShortensTheClip) {
    SoundSource& near = Source({0, 0, 2}, true);
    near.SetLoop(true);
    near.Play();
    Run(2);
    const double nearPower = Run(6).Both();
    near.Stop();
    SoundSource& far = Source({0, 0, 40}, true);
    far.SetLoop(true);
    far.Play();
    Run(2);
    EXPECT_LT(Run(6).Both(), nearPower * 0.1);
    far.Stop();
    // Lets the stopped source drop out, since the silence check at the end measures the whole mix.
    Run(1);

    // The half-second tone at double pitch is over after a quarter second.
    SoundSource& fast = Source({0, 0, 0}, false);
    fast.SetPitch(2.f);
    fast.Play();
    EXPECT_GT(Run(12).Both(), 1e-3);  // 0.2 s
    Run(6);                           // to 0.3 s
    // Covers 0.3 to 0.4 s, when the tone at normal pitch would still sound; silence here shows
    // that the pitch shortened it.
    EXPECT_LT(Run(6).Both(), 1e-6);
    EXPECT_FALSE(fast.IsPlaying());
}

TEST_F(OpenAlOutput, PausingHoldsEveryVoiceAndResumingLetsThemGoOn) {
    SoundSource& s = Source({0, 0, 0}, false);
    s.SetLoop(true);
    s.Play();
    Run(2);
    audio->SetPaused(true);
    // The game is not stepped while paused; the device mixes silence.
    EXPECT_LT(Loud(audio->Render(kFramesPerStep * 4)), 1e-9);
    audio->SetPaused(false);
    // Sound returns without another Play or Step, so the voice was held and not stopped.
    EXPECT_GT(Loud(audio->Render(kFramesPerStep * 4)), 1e-3);
}

TEST_F(OpenAlOutput, MoreVoicesThanSourcesTakeTurnsAsSourcesFree) {
    std::vector<SoundSource*> sources;
    for (int i = 0; i < OpenAlAudio::kSources + 10; ++i) {
        SoundSource& s = Source({0, 0, 0}, false);
        // Looping keeps voices from ending by themselves, so only the Stop calls below free
        // sources.
        s.SetLoop(true);
        s.SetVolume(0.01f);
        s.Play();
        sources.push_back(&s);
    }
    Run(2);
    // All sources are playing as far as the world knows, but ten of them have no OpenAL source
    // yet.
    EXPECT_EQ(audio->ActiveVoices(), OpenAlAudio::kSources);
    // The ten waiting take the freed sources at once instead of staying unheard.
    for (int i = 0; i < 10; ++i) {
        sources[static_cast<size_t>(i)]->Stop();
    }
    Run(1);
    EXPECT_EQ(audio->ActiveVoices(), OpenAlAudio::kSources);
    // Nobody is waiting now, so these stops lower the count: kSources + 10 started, 20 stopped.
    // Indices up to 19 need kSources to be at least 10.
    for (int i = 10; i < 20; ++i) {
        sources[static_cast<size_t>(i)]->Stop();
    }
    Run(1);
    EXPECT_EQ(audio->ActiveVoices(), OpenAlAudio::kSources - 10);
    // A new sound takes one of the ten free sources, which leaves nine.
    Source({0, 0, 0}, false).Play();
    Run(1);
    EXPECT_EQ(audio->ActiveVoices(), OpenAlAudio::kSources - 9);
}

}  // namespace
