/*
 * Tests sound playback through a backend that records what it is handed, then the synthesizer that
 * makes the samples. Sources carry their play position from frame to frame, and each Step gives
 * the backend the voices to be heard and the ids of those that ended. Tests on the Sound fixture
 * have a device attached from the start, while the SoundAside tests also run without one, where
 * looping sources wait outside the frame walk. The Synth tests need no world and check sample
 * buffers directly.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"
#include "engine/sound/SoundSystem.h"

using engine::SoundClip;
using engine::SoundSource;
using testsupport::WorldTest;
namespace synth = engine::synth;

namespace {

// An eighth is a power of two and has no rounding error in binary, so a clip ends on a known
// frame. Sums of 1/60 could land on either side of the end.
constexpr float kEighth = 0.125f;  // frame times that add up exactly

std::shared_ptr<const SoundClip> ClipOf(float seconds) {
    return std::make_shared<const SoundClip>(
        "beep", synth::kRate, synth::Tone(440.f, seconds, synth::Wave::Sine, {}, synth::kRate));
}

// Keeps every frame the sound system hands over.
struct RecordingBackend : engine::AudioBackend {
    // Holds its own copies of the voice and end lists, so a test can look back at a frame after
    // later Steps.
    struct Frame {
        float listenerVolume;
        glm::vec3 listenerPosition;
        std::vector<engine::AudioVoice> voices;
        std::vector<engine::AudioVoiceEnd> ended;
    };
    void Update(const engine::AudioFrame& f) override {
        frames.push_back({f.listenerVolume,
                          f.listenerPosition,
                          {f.voices.begin(), f.voices.end()},
                          {f.ended.begin(), f.ended.end()}});
    }
    size_t MaxVoices() const override { return outputs; }
    std::vector<Frame> frames;
    // No limit by default; a test lowers it to make voices compete.
    size_t outputs = SIZE_MAX;
};

// Returns a pointer into the given list, or null when the id is not among the voices, which the
// tests use to show that a source is not being heard.
const engine::AudioVoice* VoiceOf(const std::vector<engine::AudioVoice>& voices, uint64_t id) {
    for (const auto& v : voices) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

// True only for a voice that was cut off; one that ran to the end of its clip has finished set and
// does not count.
bool Ended(const std::vector<engine::AudioVoiceEnd>& ended, uint64_t id) {
    return std::any_of(ended.begin(), ended.end(),
                       [id](const engine::AudioVoiceEnd& e) { return e.id == id && !e.finished; });
}

class Sound : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        source = &World().CreateObject("speaker").AddComponent<SoundSource>();
        // Attached before anything plays, so no source of these tests waits aside and each Step
        // records one frame.
        sound().SetBackend(&backend);
    }
    engine::SoundSystem& sound() { return World().GetSystem<engine::SoundSystem>(); }
    SoundSource* source = nullptr;
    RecordingBackend backend;
};

TEST_F(Sound, PlaysForItsLengthOverItsPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // frames of kEighth after which it has just stopped
    };
    // A 1 s clip: 8 frames at pitch 1, 6.4 -> 7 at 1.25, …
    const Case cases[] = {{1.f, 8}, {2.f, 4}, {4.f, 2}, {0.5f, 16}, {0.25f, 32}, {1.25f, 7}};
    source->SetClip(ClipOf(1.f));
    ASSERT_FLOAT_EQ(source->Clip()->Length(), 1.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source->SetPitch(c.pitch);
        source->Play();
        // One frame short of the end it must still play. At pitch 1.25 six frames cover 0.9375 s
        // of the clip and the seventh passes 1 s.
        Step(c.framesPlaying - 1, kEighth);
        EXPECT_TRUE(source->IsPlaying());
        Step(1, kEighth);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->Time(), 0.f);
    }
}

TEST_F(Sound, LoopingKeepsPlayingUntilStopped) {
    source->SetClip(ClipOf(0.5f));
    source->SetLoop(true);
    source->Play();
    Step(21, kEighth);  // 2.625 s of a 0.5 s clip
    EXPECT_TRUE(source->IsPlaying());
    // Five full rounds take 2.5 s, which leaves 0.125 s into the sixth.
    EXPECT_FLOAT_EQ(source->Time(), 0.125f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.f);
}

TEST_F(Sound, TimeScaleZeroAndPitchZeroHoldItStill) {
    source->SetClip(ClipOf(1.f));
    source->Play();
    Step(2, kEighth);
    World().SetTimeScale(0.f);
    Step(40, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    // Still the two frames played before the pause; the 40 frames at time scale zero added
    // nothing.
    EXPECT_FLOAT_EQ(source->Time(), 0.25f);
    World().SetTimeScale(1.f);
    source->SetPitch(0.f);
    Step(40, kEighth);
    EXPECT_FLOAT_EQ(source->Time(), 0.25f);
    source->SetPitch(-3.f);
    EXPECT_FLOAT_EQ(source->Pitch(), 0.f) << "no reverse play";
}

TEST_F(Sound, PlayRestartsAndSetTimeSetsTheStart) {
    source->SetClip(ClipOf(1.f));
    source->Play();
    Step(4, kEighth);
    // Called while playing, at 0.5 s, so it goes back to the start and does not carry on.
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.f);
    Step(7, kEighth);
    EXPECT_TRUE(source->IsPlaying()) << "the whole clip again";
    Step(1, kEighth);
    EXPECT_FALSE(source->IsPlaying());

    // Set while stopped, the time is kept as the starting point for the next Play.
    source->SetTime(0.5f);
    source->Play();
    Step(3, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    Step(1, kEighth);
    EXPECT_FALSE(source->IsPlaying()) << "from halfway, half the length";
    source->SetTime(7.f);
    EXPECT_FLOAT_EQ(source->Time(), 1.f) << "clamped to the clip";
}

TEST_F(Sound, OneShotsPlayOverTheClipAndKeepTheSourceBusy) {
    auto shot = ClipOf(0.5f);
    source->SetPitch(0.5f);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), nullptr) << "a one-shot is not the source's clip";
    Step(7, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    // Half a second at pitch 0.5 takes one second, so the eighth frame ends it.
    Step(1, kEighth);
    EXPECT_FALSE(source->IsPlaying()) << "0.5 s at pitch 0.5";

    source->SetClip(ClipOf(1.f));
    source->Play();
    source->PlayOneShot(shot);
    source->PlayOneShot(shot);
    Step(1, kEighth);
    // The clip has one voice and each one-shot has its own, even though both play the same
    // samples.
    EXPECT_EQ(sound().Voices().size(), 3u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying()) << "Stop silences the one-shots too";
}

TEST_F(Sound, DisablingStopsAndPlayOnAwakeStarts) {
    source->SetClip(ClipOf(1.f));
    source->Play();
    Step(1, kEighth);
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());

    auto& music = World().CreateObject("music").AddComponent<SoundSource>();
    music.SetPlayOnAwake(true);
    music.SetLoop(true);
    // The component already exists by now, so play-on-awake must take effect once a clip is there,
    // without waiting for a Step.
    music.SetClip(ClipOf(2.f));
    EXPECT_TRUE(music.IsPlaying());
    Step(1, kEighth);
    EXPECT_FLOAT_EQ(music.Time(), kEighth);
}

TEST_F(Sound, TheBackendHearsStartsStopsAndTheListener) {
    auto& ears = World().CreateObject("camera").AddComponent<engine::SoundListener>();
    ears.GetTransform().SetPosition({3.f, 4.f, 5.f});
    source->GetTransform().SetPosition({10.f, 0.f, 2.f});
    source->SetClip(ClipOf(0.5f));
    source->SetVolume(0.8f);
    sound().SetListenerVolume(0.5f);
    source->Play();
    Step(1, kEighth);
    ASSERT_EQ(backend.frames.size(), 1u);
    const auto& first = backend.frames[0];
    ASSERT_EQ(first.voices.size(), 1u);
    // Still used after later Steps: when frames grows, each voice list is moved with its storage,
    // so v keeps pointing at a live voice. The reference first has no such guarantee and must not
    // be used after the next Step.
    const engine::AudioVoice& v = first.voices[0];
    EXPECT_TRUE(v.started);
    // The voice is handed over with its time before this frame is added; the source itself has
    // moved on to 0.125 s by now.
    EXPECT_FLOAT_EQ(v.time, 0.f);
    EXPECT_FLOAT_EQ(v.volume, 0.8f);
    // 0.8 times 0.5. The distance to the listener is not part of gain, since the two objects stand
    // well apart here.
    EXPECT_FLOAT_EQ(v.gain, 0.4f) << "the listener volume scales what is heard";
    EXPECT_EQ(v.position, glm::vec3(10.f, 0.f, 2.f));
    EXPECT_FLOAT_EQ(first.listenerVolume, 0.5f);
    EXPECT_EQ(first.listenerPosition, glm::vec3(3.f, 4.f, 5.f));

    Step(1, kEighth);
    ASSERT_EQ(backend.frames[1].voices.size(), 1u);
    EXPECT_FALSE(backend.frames[1].voices[0].started);
    EXPECT_EQ(backend.frames[1].voices[0].id, v.id);
    // These are frames three and four. The clip reaches 0.5 s as the fourth closes, after its end
    // list was handed over, so that list is still empty.
    Step(2, kEighth);
    EXPECT_TRUE(backend.frames.back().ended.empty());
    Step(1, kEighth);  // the clip ran out at the end of the last frame
    ASSERT_EQ(backend.frames.back().ended.size(), 1u);
    EXPECT_EQ(backend.frames.back().ended[0].id, v.id);
    EXPECT_TRUE(backend.frames.back().ended[0].finished);

    // A clip shorter than a frame is still handed over once; a stop is not a finish.
    source->SetClip(
        std::make_shared<const SoundClip>("click", synth::kRate, synth::Tone(2000.f, 0.01f)));
    source->Play();
    Step(1, kEighth);
    // The click is over within the 0.125 s frame, yet the device must get it once or it would
    // never be heard.
    EXPECT_EQ(backend.frames.back().voices.size(), 1u);
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(ClipOf(1.f));
    source->Play();
    Step(1, kEighth);
    source->Stop();
    Step(1, kEighth);
    // The click's own end was reported one frame earlier, so this list holds just the stopped
    // voice.
    ASSERT_EQ(backend.frames.back().ended.size(), 1u);
    EXPECT_FALSE(backend.frames.back().ended[0].finished);
    EXPECT_TRUE(backend.frames.back().voices.empty());

    // Values outside 0 to 1 are clamped to the nearer end.
    sound().SetListenerVolume(3.f);
    EXPECT_FLOAT_EQ(sound().ListenerVolume(), 1.f);
    sound().SetListenerVolume(-1.f);
    EXPECT_FLOAT_EQ(sound().ListenerVolume(), 0.f);
}

TEST_F(Sound, ASilentLoopCostsTheDeviceNothingUntilItSoundsThenGoesOnFromWhereItIs) {
    source->SetClip(ClipOf(1.f));
    source->SetLoop(true);
    source->SetVolume(0.f);
    source->Play();
    Step(2, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(backend.frames.back().voices.empty()) << "nothing to hear, nothing handed over";

    source->SetVolume(0.5f);
    Step(1, kEighth);
    ASSERT_EQ(backend.frames.back().voices.size(), 1u);
    const engine::AudioVoice first = backend.frames.back().voices[0];
    EXPECT_TRUE(first.started) << "heard from the frame it rises above nothing";
    // Two silent frames moved the loop on by 0.25 s although no voice was handed over.
    EXPECT_FLOAT_EQ(first.time, 0.25f) << "where the loop is by then, as if it had been heard";
    Step(1, kEighth);
    ASSERT_EQ(backend.frames.back().voices.size(), 1u);
    EXPECT_FALSE(backend.frames.back().voices[0].started);

    source->SetVolume(0.f);
    Step(1, kEighth);
    EXPECT_TRUE(backend.frames.back().voices.empty());
    EXPECT_TRUE(Ended(backend.frames.back().ended, first.id)) << "silenced, so the device stops it";
    Step(1, kEighth);
    EXPECT_TRUE(backend.frames.back().ended.empty()) << "ended once";

    // A muted game hands over nothing either, and everything comes back when it is unmuted.
    source->SetVolume(1.f);
    sound().SetListenerVolume(0.f);
    Step(1, kEighth);
    EXPECT_TRUE(backend.frames.back().voices.empty());
    sound().SetListenerVolume(1.f);
    Step(1, kEighth);
    ASSERT_EQ(backend.frames.back().voices.size(), 1u);
    EXPECT_TRUE(backend.frames.back().voices[0].started);
    // This is the eighth frame since Play, and seven frames of 0.125 s lie before it. The frame
    // itself then brings the loop to 1 s, which wraps to 0.
    EXPECT_FLOAT_EQ(backend.frames.back().voices[0].time, 0.875f);
    EXPECT_FLOAT_EQ(source->Time(), 0.f) << "the loop wrapped meanwhile";
}

TEST_F(Sound, ADeviceWithFewOutputsPlaysTheLoudestAtTheListener) {
    // Two outputs for three loops, so one always has to wait. The fixture's own source never plays
    // here.
    backend.outputs = 2;
    World().CreateObject("camera").AddComponent<engine::SoundListener>();
    auto loopAt = [&](const char* name, float x) {
        auto& s = World().CreateObject(name).AddComponent<SoundSource>();
        s.GetTransform().SetPosition({x, 0.f, 0.f});
        s.SetClip(ClipOf(1.f));
        s.SetLoop(true);
        s.Play();
        return &s;
    };
    SoundSource* near = loopAt("near", 2.f);
    SoundSource* far = loopAt("far", 50.f);
    SoundSource* mid = loopAt("mid", 5.f);
    Step(1, kEighth);
    const auto& heard = backend.frames.back().voices;
    ASSERT_EQ(heard.size(), 2u);
    // Copied now because heard refers into frames, which the next Step may reallocate.
    const uint64_t nearId = heard[0].id, midId = heard[1].id;
    EXPECT_EQ(heard[0].position.x, 2.f);
    EXPECT_EQ(heard[1].position.x, 5.f) << "the far loop waits";

    // Right beside the listener the far one is the loudest: the quieter of the two makes room
    // and the newcomer starts from where its loop is by now.
    far->GetTransform().SetPosition({1.f, 0.f, 0.f});
    Step(1, kEighth);
    const auto& now = backend.frames.back();
    ASSERT_EQ(now.voices.size(), 2u);
    EXPECT_TRUE(Ended(now.ended, midId));
    ASSERT_NE(VoiceOf(now.voices, nearId), nullptr);
    EXPECT_FALSE(VoiceOf(now.voices, nearId)->started);
    // There are two voices and one is near, so the other has to be the far loop that was just
    // moved close.
    const engine::AudioVoice* newcomer =
        now.voices[0].id == nearId ? &now.voices[1] : &now.voices[0];
    EXPECT_TRUE(newcomer->started);
    // The far loop went unheard for one frame but kept moving, so it enters at 0.125 s.
    EXPECT_FLOAT_EQ(newcomer->time, kEighth);

    // A little louder than one already playing is not enough to cut it off…
    mid->GetTransform().SetPosition({1.5f, 0.f, 0.f});
    Step(1, kEighth);
    EXPECT_FALSE(Ended(backend.frames.back().ended, nearId));
    EXPECT_EQ(VoiceOf(backend.frames.back().voices, midId), nullptr);
    // …but when one stops, the waiting one is heard at once.
    near->Stop();
    Step(1, kEighth);
    ASSERT_NE(VoiceOf(backend.frames.back().voices, midId), nullptr);
    EXPECT_TRUE(VoiceOf(backend.frames.back().voices, midId)->started);
    // The fourth frame: mid has three frames behind it, including the two in which it was not
    // heard.
    EXPECT_FLOAT_EQ(VoiceOf(backend.frames.back().voices, midId)->time, 3 * kEighth);
}

TEST_F(Sound, MisuseIsLogged) {
    engine::LogCapture log;
    // No clip has been set, so this must log a message and leave the source stopped.
    source->Play();
    EXPECT_FALSE(source->SetClip("NoSuchSound"));
    EXPECT_TRUE(log.Contains("no clip to play"));
    EXPECT_TRUE(log.Contains("'NoSuchSound'"));
    EXPECT_FALSE(source->IsPlaying());
    engine::SoundLibrary::Add(synth::ToClip("Test/Click", synth::Tone(1000.f, 0.05f)));
    EXPECT_TRUE(source->SetClip("Test/Click"));
    EXPECT_NEAR(source->Clip()->Length(), 0.05f, 1e-4f);
}

// ---------------------------------------------------------------- synthesis

int ZeroCrossings(const synth::Samples& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        n += (s[i - 1] < 0.f) != (s[i] < 0.f);
    }
    return n;
}

// The largest absolute sample, or 0 for an empty buffer.
float Peak(const synth::Samples& s) {
    float p = 0.f;
    for (float v : s) {
        p = std::max(p, std::abs(v));
    }
    return p;
}

// Without a device, looping sources wait aside from the frame walk. The same script of commands
// and frame times, played on a world with a device (where nothing waits aside) and on one without,
// must leave every source with the same time to the bit, the same playing state and the same count
// of playing sources, frame after frame: through pitch and loop changes, one-shots, seeks, stops,
// disabling, clip swaps, destroys, frames of no time, clips shorter than a frame, and enough
// frames and sources for the kept frame steps to be dropped many times over.
TEST(SoundAside, WaitingSourcesAnswerAsIfMovedOnEveryFrame) {
    struct Case {
        int sources;
        int frames;
    };
    for (const Case& c : {Case{40, 3000}, Case{1300, 700}}) {
        SCOPED_TRACE(c.sources);
        testsupport::WorldHarness heard;
        struct : engine::AudioBackend {
            void Update(const engine::AudioFrame&) override {}
        } device;
        // The device ignores what it is given; being attached is enough to keep this world's
        // sources in the frame walk, which makes it the reference.
        heard.world.GetSystem<engine::SoundSystem>().SetBackend(&device);
        testsupport::WorldHarness headless;
        testsupport::WorldHarness* worlds[] = {&heard, &headless};
        const std::shared_ptr<const SoundClip> clips[] = {ClipOf(1.f), ClipOf(0.3f), ClipOf(0.01f),
                                                          ClipOf(0.37f)};
        std::vector<SoundSource*> sources[2];
        // The settings depend on the index alone, so both worlds get equal sources. The divisors
        // 4, 7 and 5 share no factor, so clips, loop flags and pitches meet in many combinations.
        auto make = [&](int w, size_t at) {
            SoundSource& s = worlds[w]->world.CreateObject("speaker").AddComponent<SoundSource>();
            s.SetClip(clips[at % 4]);
            s.SetLoop(at % 7 != 0);
            s.SetPitch(at % 5 == 0 ? 1.5f : 1.f);
            s.Play();
            return &s;
        };
        for (int w = 0; w < 2; ++w) {
            for (int i = 0; i < c.sources; ++i) {
                sources[w].push_back(make(w, static_cast<size_t>(i)));
            }
        }
        // A fixed seed, created anew for each case, so a failure comes back at the same frame.
        std::mt19937 rng(11);
        auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        size_t mostWaiting = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            // A few commands a frame, the same on both sides.
            for (int k = 0; k < 3; ++k) {
                // All numbers are drawn before the loop over the worlds. Drawing inside it would
                // give the two sides different commands.
                const size_t i = static_cast<size_t>(roll(c.sources));
                const int what = roll(10);
                // From 0 to 1.9, so pitches include a standstill and seeks go past the end of even
                // the longest clip.
                const float value = 0.1f * static_cast<float>(roll(20));
                const size_t clip = static_cast<size_t>(roll(4));
                for (int w = 0; w < 2; ++w) {
                    // A reference to the slot, so that the destroy case can put its replacement
                    // there and no later command reaches the old source.
                    SoundSource*& s = sources[w][i];
                    switch (what) {
                        case 0:
                            s->Play();
                            break;
                        case 1:
                            s->Stop();
                            break;
                        case 2:
                            s->SetPitch(value);
                            break;
                        case 3:
                            s->SetLoop(!s->Loop());
                            break;
                        case 4:
                            s->PlayOneShot(clips[2]);
                            break;
                        case 5:
                            s->SetTime(value);
                            break;
                        case 6:
                            s->SetEnabled(!s->Enabled());
                            break;
                        case 7:
                            s->SetClip(clips[clip]);
                            break;
                        case 8:
                            worlds[w]->world.Destroy(s->GetObject());
                            // The frame number shifts the index, so the new source usually differs
                            // in clip, loop or pitch from the one it replaces.
                            s = make(w, i + static_cast<size_t>(frame));
                            break;
                        default:
                            s->GetObject().SetActive(!s->GetObject().ActiveSelf());
                            break;
                    }
                }
            }
            const int r = roll(10);
            // One frame in ten takes no time and one in ten is twice as long as the rest, so the
            // kept steps are not all equal.
            const float dt = r == 0 ? 0.f : r == 1 ? 1.f / 30.f : 1.f / 60.f;
            heard.Step(1, dt);
            headless.Step(1, dt);
            mostWaiting = std::max(
                mostWaiting, headless.world.GetSystem<engine::SoundSystem>().WaitingAsideCount());
            ASSERT_EQ(heard.world.GetSystem<engine::SoundSystem>().WaitingAsideCount(), 0u);
            ASSERT_EQ(headless.world.GetSystem<engine::SoundSystem>().PlayingSourceCount(),
                      heard.world.GetSystem<engine::SoundSystem>().PlayingSourceCount());
            for (size_t i = 0; i < sources[0].size(); ++i) {
                ASSERT_EQ(sources[1][i]->IsPlaying(), sources[0][i]->IsPlaying()) << i;
                // Compared exactly and not within a tolerance: a source that catches up must add
                // the same steps as one moved on every frame.
                ASSERT_EQ(sources[1][i]->Time(), sources[0][i]->Time()) << i << " at " << frame;
            }
        }
        // Guards against an empty success: had few sources ever waited, the comparison above would
        // have tested little. With 40 sources more than 20 must wait at some point.
        EXPECT_GT(mostWaiting, static_cast<size_t>(c.sources) / 2);
    }
}

// A device attached later hears every waiting loop at once, from where it has got to.
TEST(SoundAside, ADeviceAttachedLaterHearsTheWaitingLoops) {
    testsupport::WorldHarness h;
    auto& sound = h.world.GetSystem<engine::SoundSystem>();
    std::vector<SoundSource*> loops;
    for (int i = 0; i < 5; ++i) {
        auto& s = h.world.CreateObject("speaker").AddComponent<SoundSource>();
        // Lengths run from 0.3 to 0.7 s, so after 100 frames, about 1.67 s, the loops have wrapped
        // between five and two times and stand at different places.
        s.SetClip(ClipOf(0.3f + 0.1f * static_cast<float>(i)));
        s.SetLoop(true);
        s.Play();
        loops.push_back(&s);
    }
    h.Step(100);
    ASSERT_EQ(sound.WaitingAsideCount(), 5u);
    std::vector<float> times;
    for (auto* s : loops) {
        times.push_back(s->Time());
    }
    RecordingBackend device;
    sound.SetBackend(&device);
    // Attaching the device brings the loops back at the call, before any Step.
    EXPECT_EQ(sound.WaitingAsideCount(), 0u);
    h.Step(1);
    ASSERT_EQ(device.frames.size(), 1u);
    ASSERT_EQ(device.frames[0].voices.size(), 5u);
    for (size_t i = 0; i < loops.size(); ++i) {
        // Voices arrive in the order the sources were created, each with its time before the new
        // frame is added, so it equals the time read earlier.
        EXPECT_EQ(device.frames[0].voices[i].time, times[i]);
        EXPECT_TRUE(device.frames[0].voices[i].loop);
    }
    // device is declared after h and so is destroyed first; detaching it keeps the sound system
    // from holding a pointer to it.
    sound.SetBackend(nullptr);
}

TEST(Synth, TonesHaveTheirPitchLengthAndEnvelope) {
    synth::Samples a = synth::Tone(440.f, 0.5f);
    EXPECT_EQ(a.size(), static_cast<size_t>(synth::kRate / 2));
    // 440 cycles a second for half a second, with two crossings per cycle.
    EXPECT_NEAR(ZeroCrossings(a), 440, 2);
    EXPECT_FLOAT_EQ(a.front(), 0.f);
    EXPECT_NEAR(a.back(), 0.f, 0.01f) << "the release ends in silence, no click";
    EXPECT_GT(Peak(a), 0.95f);

    synth::Samples square = synth::Tone(100.f, 0.2f, synth::Wave::Square, {.release = 0.f});
    // 100 Hz for 0.2 s is 20 cycles, hence 40 crossings.
    EXPECT_NEAR(ZeroCrossings(square), 40, 2);

    // An even glide from 200 to 800 Hz averages about 430 Hz.
    int sweep = ZeroCrossings(synth::Sweep(200.f, 800.f, 1.f));
    // The bounds are what steady tones of 200 and 800 Hz would give in one second; an average of
    // 430 Hz gives about 860.
    EXPECT_GT(sweep, 400);
    EXPECT_LT(sweep, 1600);

    synth::Envelope pluck{.attack = 0.01f, .decay = 0.1f, .sustain = 0.25f, .release = 0.1f};
    EXPECT_FLOAT_EQ(synth::EnvelopeAt(pluck, 0.f, 1.f), 0.f);
    EXPECT_FLOAT_EQ(synth::EnvelopeAt(pluck, 0.01f, 1.f), 1.f);
    // The decay is over at 0.11 s and the release takes up the last 0.1 s, so the middle of the
    // tone sits at the sustain level.
    EXPECT_FLOAT_EQ(synth::EnvelopeAt(pluck, 0.5f, 1.f), 0.25f);
    EXPECT_FLOAT_EQ(synth::EnvelopeAt(pluck, 1.f, 1.f), 0.f);
}

TEST(Synth, NoiseFiltersAndMixing) {
    synth::Samples n1 = synth::Noise(0.2f, {}, 5);
    synth::Samples n2 = synth::Noise(0.2f, {}, 5);
    synth::Samples n3 = synth::Noise(0.2f, {}, 6);
    EXPECT_EQ(n1, n2) << "the same seed, the same noise";
    EXPECT_NE(n1, n3);
    EXPECT_LE(Peak(n1), 1.f);
    // The filters work in place, so each gets its own copy and n1 stays unfiltered for the
    // comparison.
    synth::Samples low = n1;
    synth::LowPass(low, 200.f);
    EXPECT_LT(ZeroCrossings(low), ZeroCrossings(n1) / 4) << "a low-pass smooths it";
    synth::Samples high = n1;
    synth::HighPass(high, 5000.f);
    EXPECT_GT(ZeroCrossings(high), ZeroCrossings(low));

    synth::Normalize(low, 0.5f);
    EXPECT_FLOAT_EQ(Peak(low), 0.5f);
    synth::Samples silent = synth::Silence(0.1f);
    // Silence has a peak of zero, so no factor could bring it up to the target; it has to stay
    // silent.
    synth::Normalize(silent);
    EXPECT_FLOAT_EQ(Peak(silent), 0.f);

    synth::Samples mix = synth::Silence(0.1f);
    // The buffer is 0.1 s long and the addition starts at 0.2 s, so it must grow to 0.2 s plus 100
    // samples. The gain of 2 turns 0.25 into 0.5.
    synth::MixInto(mix, synth::Samples(100, 0.25f), 0.2f, 2.f);
    ASSERT_EQ(mix.size(), static_cast<size_t>(synth::kRate * 0.2f) + 100);
    // This index is about where the old buffer ended, so it lies in the part that growing had to
    // fill.
    EXPECT_FLOAT_EQ(mix[synth::kRate / 10], 0.f) << "a gap of silence before it";
    EXPECT_FLOAT_EQ(mix.back(), 0.5f);
    EXPECT_EQ(synth::Concat(synth::Samples(3, 0.1f), synth::Samples(2, 0.2f)).size(), 5u);
}

TEST(Synth, ClipsClampAndConvert) {
    SoundClip clip("loud", 8000, {2.f, -3.f, 0.5f, NAN});
    // Samples outside -1 to 1 are clamped and a NaN becomes 0, so it cannot spread into a mix.
    EXPECT_EQ(clip.Samples(), (std::vector<float>{1.f, -1.f, 0.5f, 0.f}));
    EXPECT_FLOAT_EQ(clip.Length(), 4.f / 8000.f);
    // The scale is 32767 on both sides, so -1 gives -32767 and -32768 is not reached. 0.5 gives
    // 16383.5, which rounds up to 16384.
    EXPECT_EQ(clip.ToInt16(), (std::vector<int16_t>{32767, -32767, 16384, 0}));
}

}  // namespace
