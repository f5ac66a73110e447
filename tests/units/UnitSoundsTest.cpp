// The sound board units call into: pooled groups and the board's least times between sounds, and
// the frame-rate meter that gates wizards.

#include <gtest/gtest.h>

#include <memory>

#include "WorldFixture.h"
#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"
#include "units/HUDFPS.h"

namespace {

using game::GameSounds;
using game::SoundsGroup;

// Fixture for the sound tests. They judge by how many of a group's sources are playing, so each
// test gives its group enough free sources that only the rule under test can silence a call.
class Sounds : public testsupport::WorldTest {
protected:
    // A group of `sources` sources with one 0.5 s clip.
    SoundsGroup& Group(int sources) {
        engine::Object& o = World().CreateObject("Group");
        auto& g = o.AddComponent<SoundsGroup>();
        g._soundClips.push_back(std::make_shared<const engine::SoundClip>(
            engine::synth::ToClip("Beep", engine::synth::Tone(440.f, 0.5f))));
        // The sources all sit on the group's one object and so share its transform: placing a
        // sound for one of them moves the others too.
        for (int i = 0; i < sources; ++i) {
            g._audioSource.emplace_back(&o.AddComponent<engine::SoundSource>());
        }
        return g;
    }
    // Adds up the sources playing right now. A call that was held back or dropped leaves this
    // count as it was.
    static int Playing(const SoundsGroup& g) {
        int n = 0;
        for (const auto& s : g._audioSource) {
            n += s->IsPlaying();
        }
        return n;
    }
    // Steps one frame before handing the board out, so tests put in their own groups afterwards
    // and the clock is already at 1/60 s.
    GameSounds& Board() {
        auto& b = World().CreateObject("GameSounds").AddComponent<GameSounds>();
        Step();
        return b;
    }
};

TEST_F(Sounds, AGroupPlaysOnFreeSourcesAndDropsWhatItCannot) {
    SoundsGroup& g = Group(2);
    EXPECT_NE(g.PlayRandomSound(), nullptr);
    EXPECT_NE(g.PlayRandomSound(1.3f), nullptr);
    EXPECT_EQ(g.PlayRandomSound(glm::vec3(1, 2, 3)), nullptr);  // both busy: dropped, not queued
    EXPECT_EQ(Playing(g), 2);
    // The first call took source 0, so the second one, with pitch 1.3, had to land on source 1.
    EXPECT_FLOAT_EQ(g._audioSource[1]->Pitch(), 1.3f);
    // 0.6 s outlasts the 0.5 s clip, so the next call finds a free source again.
    StepSeconds(0.6);
    EXPECT_EQ(Playing(g), 0);
    engine::SoundSource* s = g.PlayRandomSound(glm::vec3(1, 2, 3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(Sounds, AGroupWithoutClipsPlaysNothing) {
    SoundsGroup& g = Group(2);
    // Both sources stay free, so the null result can only come from the missing clips.
    g._soundClips.clear();
    EXPECT_EQ(g.PlayRandomSound(), nullptr);
}

TEST_F(Sounds, AttacksInOneFrameSoundOnceAndAgainAfterTheInterval) {
    GameSounds& board = Board();
    ASSERT_EQ(GameSounds::Instance.Get(), &board);
    // Eight sources for ten calls: a full group would show eight playing, so a count of one proves
    // the interval did the limiting.
    board._attackSounds = {engine::Ref<SoundsGroup>(&Group(8))};
    // The last-sound time starts at 0 and the clock stands at only 1/60 s, so without this wait
    // the first swing would itself fall within 0.03 s.
    StepSeconds(0.1);
    for (int unit = 0; unit < 10; ++unit) {
        board.PlayAttackSound(0, 1.f);
    }
    EXPECT_EQ(Playing(*board._attackSounds[0]), 1);
    Step();  // 1/60 s later: still within 0.03 s
    board.PlayAttackSound(0, 1.f);
    EXPECT_EQ(Playing(*board._attackSounds[0]), 1);
    // Two frames make about 0.033 s, just past the interval. The first clip still has most of its
    // 0.5 s to run, so the count rises to two.
    Step();
    board.PlayAttackSound(0, 1.f);
    EXPECT_EQ(Playing(*board._attackSounds[0]), 2);
}

TEST_F(Sounds, NoGroupLeavesTheTimeStampAlone) {
    GameSounds& board = Board();
    board._attackSounds = {engine::Ref<SoundsGroup>(&Group(2))};
    // Moves the clock well away from 0, so a time stamp written by mistake would show.
    StepSeconds(0.5);
    // Index -1 names no group. The call must leave the stamp at 0, or a silent call would hold off
    // the next real one.
    board.PlayAttackSound(-1, 1.f);
    EXPECT_EQ(board._lastAttackSoundTime, 0.f);
    board.PlayAttackSound(0, 1.f);
    EXPECT_GT(board._lastAttackSoundTime, 0.4f);
}

TEST_F(Sounds, GrenadeBouncesWithinAFifthOfASecondSoundOnce) {
    GameSounds& board = Board();
    board._grenadeSounds = &Group(4);
    StepSeconds(0.3);
    board.PlayGrenadeBounce();
    // Six frames are 0.1 s, so the bounces come at 0, 0.1 and 0.2 s. The first clip is still
    // playing at the end and three sources are free, so a count of one means both later bounces
    // were held back.
    Step(6);
    board.PlayGrenadeBounce();
    Step(6);
    board.PlayGrenadeBounce();
    EXPECT_EQ(Playing(*board._grenadeSounds), 1);
}

TEST_F(Sounds, ARifleShotAlwaysSoundsButHoldsOffTheNextMeleeSwing) {
    GameSounds& board = Board();
    board._attackSounds = {engine::Ref<SoundsGroup>(&Group(4))};
    board._weaponSounds[static_cast<int>(game::WeaponTypes::AK47)] = &Group(4);
    StepSeconds(0.2);
    board.PlayRifleSound(game::WeaponTypes::AK47);
    // Same frame as the shot before, yet both must sound: rifles have no least time between shots.
    board.PlayRifleSound(game::WeaponTypes::AK47);
    EXPECT_EQ(Playing(*board._weaponSounds[2]), 2);
    float pitch = board._weaponSounds[2]->_audioSource[0]->Pitch();
    EXPECT_GE(pitch, 0.7f);
    EXPECT_LE(pitch, 1.2f);
    // Melee has been silent for 0.2 s, so this swing would sound if the rifle shots had not just
    // renewed the time that swings are measured from.
    board.PlayAttackSound(0, 1.f);
    EXPECT_EQ(Playing(*board._attackSounds[0]), 0);
    board.PlayRifleSound(static_cast<game::WeaponTypes>(11));  // no such weapon: nothing
}

// ---- the frame-rate meter ----

struct MeterCase {
    float frameTime;
    float timeScale;
    float expectedFps;
};

class FrameRateMeter : public testsupport::WorldTest,
                       public ::testing::WithParamInterface<MeterCase> {};

TEST_P(FrameRateMeter, ReadsFramesPerRealSecondEachInterval) {
    const MeterCase& k = GetParam();
    // The reading is static and outlives a world, so a value from an earlier test has to be
    // cleared.
    game::HUDFPS::fps = 0.f;
    World().CreateObject("HUDFPS").AddComponent<game::HUDFPS>();
    World().SetTimeScale(k.timeScale);
    Step(1, k.frameTime);
    EXPECT_EQ(game::HUDFPS::fps, 0.f);  // nothing measured yet
    // Runs about 2 s of scaled time. At 1/30 s and scale 0.5 that is some 120 frames, or 4 real
    // seconds, and the meter must still say 30 rather than 60.
    Step(static_cast<int>(2.f / (k.frameTime * k.timeScale)), k.frameTime);
    EXPECT_NEAR(game::HUDFPS::fps, k.expectedFps, 0.01f);
    World().Destroy(*World().Find("HUDFPS"));
    Step(1, k.frameTime);
    EXPECT_EQ(game::HUDFPS::fps, 0.f);  // no meter, no reading
}

// The last case tells real time from scaled time: its scaled frame lasts 1/60 s, but 30 frames
// pass in each real second.
INSTANTIATE_TEST_SUITE_P(Cases, FrameRateMeter,
                         ::testing::Values(MeterCase{1.f / 60.f, 1.f, 60.f},
                                           MeterCase{1.f / 10.f, 1.f, 10.f},
                                           MeterCase{1.f / 30.f, 0.5f, 30.f}));

}  // namespace
