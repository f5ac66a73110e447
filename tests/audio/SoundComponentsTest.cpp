// The small sound components: shot and attack effects that sound when switched on (and not again
// inside their interval), creatures that call at random intervals, a loop that follows a particle
// effect, an ambience with a random start, the flash that goes out by itself, and the marker that
// keeps an object across scene loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "audio/AmbientSounds.h"
#include "audio/GameSounds.h"
#include "audio/PlaySoundsAtInterval.h"
#include "audio/ShotSounds.h"
#include "audio/SoundsGroup.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"
#include "fx/DeactivateAfterTime.h"
#include "fx/KeepOnSceneLoad.h"

namespace {

using game::GameSounds;
using game::SoundsGroup;

// Every clip is the same 440 Hz tone, so tests tell clips apart by pointer, and the length decides
// how long a source without a loop stays playing.
std::shared_ptr<const engine::SoundClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<const engine::SoundClip>(
        engine::synth::ToClip(name, engine::synth::Tone(440.f, seconds)));
}

class SoundComponents : public testsupport::WorldTest {
protected:
    // A group of many sources with one short clip, so that only the rules under test hold a
    // sound back, never a full pool.
    SoundsGroup& Group() {
        engine::Object& o = World().CreateObject("Group");
        auto& g = o.AddComponent<SoundsGroup>();
        g._soundClips.push_back(Clip("Beep", 0.05f));
        for (int i = 0; i < 16; ++i) {
            g._audioSource.emplace_back(&o.AddComponent<engine::SoundSource>());
        }
        return g;
    }
    // How many times a group has started a sound: each start sets a source playing.
    static int Playing(const SoundsGroup& g) {
        // Only sources playing at this moment count: a 0.05 s clip that has ended drops out again.
        // The number equals the starts only when it is read right after them, before the world
        // steps on.
        int n = 0;
        for (const auto& s : g._audioSource) {
            n += s->IsPlaying();
        }
        return n;
    }
    // Every slot gets a group of its own, so a sound sent to the wrong weapon leaves the expected
    // group at zero. The attack list has one entry, which makes 0 its only valid index. All slots
    // are filled before the board's first frame runs.
    GameSounds& Board() {
        auto& b = World().CreateObject("GameSounds").AddComponent<GameSounds>();
        b._attackSounds = {engine::Ref<SoundsGroup>(&Group())};
        b._lazerRifleounds = &Group();
        for (auto& w : b._weaponSounds) {
            w = &Group();
        }
        Step();
        return b;
    }
};

// A shot or attack effect switched on, off and on again after `again` seconds.
struct ReEnableCase {
    // Becomes part of the test's name, where googletest takes only letters, digits and
    // underscores; hence At0_25 for 0.25 s.
    const char* name;
    // Seconds from switching off to switching on again. No time passes between the first sound and
    // the switch-off, so this is also the time since that sound.
    double again;
    bool soundsAgain;
};

// Which component is on the effect and which of the board's groups it plays.
enum class EffectKind { Rifle, Laser, AttackGroup };

struct EffectCase {
    EffectKind kind;
    ReEnableCase timing;
};

class EffectReEnable : public SoundComponents, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectReEnable, SoundsOnceAndNotAgainInsideItsInterval) {
    const EffectCase c = GetParam();
    GameSounds& board = Board();
    engine::Object& effect = World().CreateObject("Effect");
    // Switched off before the component is added, so the first enable is the one made below, after
    // the wait, and not one at the scene's start.
    effect.SetActive(false);
    const SoundsGroup* group = nullptr;
    float* lastTime = nullptr;
    switch (c.kind) {
        case EffectKind::Rifle: {
            auto& p = effect.AddComponent<game::PlayRifleSound>();
            p._weaponType = game::WeaponTypes::SVD;
            lastTime = &p.lastTime;
            group = board._weaponSounds[static_cast<int>(game::WeaponTypes::SVD)].Get();
            break;
        }
        case EffectKind::Laser:
            lastTime = &effect.AddComponent<game::PlayLazerRifleSound>().lastTime;
            group = board._lazerRifleounds.Get();
            break;
        case EffectKind::AttackGroup: {
            auto& p = effect.AddComponent<game::PlayPlayAttackSoundGroup>();
            p._soundsGroup = 0;
            lastTime = &p.lastTime;
            group = board._attackSounds[0].Get();
            break;
        }
    }
    StepSeconds(0.5);  // past every interval since the scene began
    effect.SetActive(true);
    ASSERT_EQ(Playing(*group), 1);
    const float first = *lastTime;
    EXPECT_GT(first, 0.4f);
    effect.SetActive(false);

    // The shortest wait, 0.15 s, is three times the clip's length, so the first sound is over and
    // whatever plays after the second enable is new: 1 or 0, not 2.
    StepSeconds(c.timing.again);
    effect.SetActive(true);
    EXPECT_EQ(Playing(*group), c.timing.soundsAgain ? 1 : 0);
    if (!c.timing.soundsAgain) {
        EXPECT_EQ(*lastTime, first);  // a silent enable does not push the next sound back
    }
}

std::vector<EffectCase> EffectCases() {
    std::vector<EffectCase> out;
    // Shots wait 0.3 s, attack groups 0.2 s (clips of 0.05 s have ended by then).
    for (EffectKind k : {EffectKind::Rifle, EffectKind::Laser}) {
        // Each pair brackets the interval: 0.25 s falls short of 0.3 and must stay silent, 0.31 s
        // is past it and must sound.
        out.push_back({k, {"At0_25", 0.25, false}});
        out.push_back({k, {"At0_31", 0.31, true}});
    }
    out.push_back({EffectKind::AttackGroup, {"At0_15", 0.15, false}});
    out.push_back({EffectKind::AttackGroup, {"At0_21", 0.21, true}});
    return out;
}

std::string EffectCaseName(const ::testing::TestParamInfo<EffectCase>& c) {
    // Indexed by the enum's value, so the order must match EffectKind and a new kind needs an
    // entry here, or the read runs past the end. Laser is 1, which with At0_31 gives LaserAt0_31.
    const char* kinds[] = {"Rifle", "Laser", "AttackGroup"};
    return std::string(kinds[static_cast<int>(c.param.kind)]) + c.param.timing.name;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectReEnable, ::testing::ValuesIn(EffectCases()),
                         EffectCaseName);

TEST_F(SoundComponents, AnAttackEffectOfNoGroupAndAnEffectWithoutABoardStaySilent) {
    engine::Object& effect = World().CreateObject("Effect");
    effect.SetActive(false);
    auto& rifle = effect.AddComponent<game::PlayRifleSound>();
    StepSeconds(0.5);
    effect.SetActive(true);  // no board in this world yet
    EXPECT_EQ(rifle.lastTime, 0.f);
    effect.SetActive(false);

    GameSounds& board = Board();
    engine::Object& swing = World().CreateObject("Swing");
    swing.SetActive(false);
    // An index of -1 names no group. The wait that follows rules out the interval as the reason
    // for the silence.
    swing.AddComponent<game::PlayPlayAttackSoundGroup>()._soundsGroup = -1;
    StepSeconds(0.5);
    swing.SetActive(true);
    EXPECT_EQ(Playing(*board._attackSounds[0]), 0);
    EXPECT_EQ(board._lastAttackSoundTime, 0.f);
}

TEST_F(SoundComponents, AttackEffectsPlayAtAPitchBetweenTheirLimits) {
    GameSounds& board = Board();
    StepSeconds(0.3);
    std::vector<float> pitches;
    for (int i = 0; i < 40; ++i) {
        // A fresh effect each round: one effect switched on every 0.05 s would be held back by its
        // own 0.2 s interval.
        engine::Object& effect = World().CreateObject("Effect");
        effect.SetActive(false);
        effect.AddComponent<game::PlayPlayAttackSoundGroup>()._soundsGroup = 0;
        effect.SetActive(true);
        for (const auto& s : board._attackSounds[0]->_audioSource) {
            if (s->IsPlaying()) {
                pitches.push_back(s->Pitch());
                // Stopped by hand so that the clip, as long as the wait below, cannot be collected
                // a second time in the next round. That makes exactly one pitch per round, 40 in
                // all.
                s->Stop();
            }
        }
        StepSeconds(0.05);  // past the board's own 0.03 s between attack sounds
    }
    ASSERT_EQ(pitches.size(), 40u);
    const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
    EXPECT_GE(*low, 0.8f);
    EXPECT_LE(*high, 1.2f);
    EXPECT_GT(*high - *low, 0.2f);  // spread over the range, not one fixed pitch
}

TEST_F(SoundComponents, CreaturesCallFirstAfterAWholeOneToThreeSecondsThenEveryThreeToSeven) {
    GameSounds& board = Board();
    const SoundsGroup& group = *board._attackSounds[0];
    std::vector<double> firstCalls;
    std::vector<double> gaps;
    // One creature at a time, as they all share group 0: every sound heard then belongs to the one
    // alive. It is destroyed before the next is made.
    for (int creature = 0; creature < 12; ++creature) {
        engine::Object& o = World().CreateObject("Creature");
        auto& calls = o.AddComponent<game::PlaySoundsAtInterval>();
        calls._soundsGroup = 0;
        Step();
        const double started = World().Time();
        EXPECT_TRUE(calls._timerMaxCurrent == 1.f || calls._timerMaxCurrent == 2.f ||
                    calls._timerMaxCurrent == 3.f)
            << calls._timerMaxCurrent;
        // Negative until something has been heard: the first call is measured from the start, each
        // later one from the call before it.
        double last = -1.0;
        while (World().Time() < started + 30.0) {
            Step();
            bool called = false;
            for (const auto& s : group._audioSource) {
                // The clip plays on for about three frames, so IsPlaying alone would count one
                // call several times. A position below 0.02 s, just over one frame of 1/60 s,
                // picks out the frame of the start.
                called |= s->IsPlaying() && s->Time() < 0.02f;  // started this frame
            }
            if (called) {
                const double now = World().Time();
                (last < 0 ? firstCalls.push_back(now - started) : gaps.push_back(now - last));
                last = now;
            }
        }
        World().Destroy(o);
        Step();
    }
    ASSERT_EQ(firstCalls.size(), 12u);
    for (double t : firstCalls) {
        EXPECT_GT(t, 0.99);
        EXPECT_LT(t, 3.05);
    }
    // With the longest waits throughout, calls near 3, 10, 17 and 24 s would give 3 gaps per
    // creature, 36 for twelve. More than 40 therefore needs shorter waits among them.
    ASSERT_GT(gaps.size(), 40u);
    for (double g : gaps) {
        EXPECT_GT(g, 2.99);
        EXPECT_LT(g, 7.05);
    }
}

TEST_F(SoundComponents, ALoopFollowsItsParticleEffectAtOneVolumeUnitPerSecond) {
    engine::Object& o = World().CreateObject("FlameJet");
    auto& fx = o.AddComponent<engine::ParticleEffect>();
    fx.SetEmission(false);
    auto& source = o.AddComponent<engine::SoundSource>();
    source.SetClip(Clip("Roar", 1.f));
    source.SetLoop(true);
    // Set to full first, so the zero read after one frame must come from the component.
    source.SetVolume(1.f);
    auto& follow = o.AddComponent<game::SoundsWhenParticlesEmitting>();
    follow._particleSystem = &fx;
    follow._audioSource = &source;
    follow._maxVolume = 0.8f;
    Step();
    EXPECT_EQ(source.Volume(), 0.f);  // silent from the start

    fx.SetEmission(true);
    Step();  // the frame that sees the emission switches on
    StepSeconds(0.5);
    EXPECT_NEAR(source.Volume(), 0.5f, 0.02f);
    // By now 1.5 s have passed since the switch-on, which would give 1.5 without the ceiling.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(source.Volume(), 0.8f);  // held at its ceiling

    fx.SetEmission(false);
    Step();
    // The volume falls at the same rate: 0.8 less 0.3 leaves 0.5. A further second would reach
    // -0.5, so the last check also covers the stop at zero.
    StepSeconds(0.3);
    EXPECT_NEAR(source.Volume(), 0.5f, 0.02f);
    StepSeconds(1.0);
    EXPECT_EQ(source.Volume(), 0.f);
}

TEST_F(SoundComponents, AmbienceLoopsStartOnARandomClipAtARandomPlace) {
    const std::vector<std::shared_ptr<const engine::SoundClip>> clips = {Clip("WindA", 4.f),
                                                                         Clip("WindB", 6.f)};
    std::vector<engine::SoundSource*> sources;
    for (int i = 0; i < 20; ++i) {
        engine::Object& o = World().CreateObject("Ambience");
        auto& source = o.AddComponent<engine::SoundSource>();
        source.SetLoop(true);
        source.SetPlayOnAwake(true);
        auto& random = o.AddComponent<game::SetRandomAudioAndOffset>();
        random._audioClips = clips;
        random._audioSource = &source;
        sources.push_back(&source);
    }
    Step();
    int onB = 0;
    float earliest = 10.f;
    float latest = 0.f;
    for (engine::SoundSource* s : sources) {
        ASSERT_NE(s->Clip(), nullptr);
        EXPECT_TRUE(s->Clip() == clips[0].get() || s->Clip() == clips[1].get());
        onB += s->Clip() == clips[1].get();
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_LE(s->Time(), s->Clip()->Length());
        earliest = std::min(earliest, s->Time());
        latest = std::max(latest, s->Time());
    }
    // An even draw puts about ten of the twenty on WindB. Between 4 and 16 pass, which leaves room
    // for chance but fails a pick that heavily favours one clip.
    EXPECT_GT(onB, 3);
    EXPECT_LT(onB, 17);
    EXPECT_GT(latest - earliest, 2.f);  // not in step with each other
}

TEST_F(SoundComponents, AFlashGoesOutOnTheFirstFrameAfterATenthOfASecondEachTimeItLights) {
    engine::Object& flash = World().CreateObject("Flash");
    flash.AddComponent<game::DeactivateAfterTime>();
    for (int lit = 0; lit < 2; ++lit) {
        SCOPED_TRACE(lit);
        flash.SetActive(true);
        Step(6);  // 0.1 s: not more than it yet
        EXPECT_TRUE(flash.ActiveSelf());
        Step();
        EXPECT_FALSE(flash.ActiveSelf());
        // Ten dark frames are longer than the flash's own time. A timer carried over from the
        // first round would put the second flash out too early.
        Step(10);
    }
}

TEST_F(SoundComponents, AMarkedObjectOutlivesSceneLoadsWithItsChildren) {
    engine::RegisterScene("SoundComponentsEmpty", [](engine::World&) {});
    engine::Object& kept = World().CreateObject("Kept");
    kept.AddComponent<game::KeepOnSceneLoad>();
    engine::Object& child = World().CreateObject("Child", &kept.GetTransform());
    engine::Object& later = World().CreateObject("MarkedLater");
    later.AddComponent<game::KeepOnSceneLoad>();
    // Clears what the marker set on being added, so that only the explicit DontDestroy call can
    // save this object.
    later.SetSurvivesSceneLoad(false);
    later.GetComponent<game::KeepOnSceneLoad>()->DontDestroy();
    World().CreateObject("Left");
    ASSERT_TRUE(World().LoadSceneNow("SoundComponentsEmpty"));
    Step();
    EXPECT_EQ(World().Find("Kept"), &kept);
    EXPECT_EQ(World().Find("Child"), &child);
    EXPECT_EQ(World().Find("MarkedLater"), &later);
    EXPECT_EQ(World().Find("Left"), nullptr);
}

}  // namespace
