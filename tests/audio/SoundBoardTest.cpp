// The built sound board: every group filled, sounds really play in a stepped world with the
// board's rate limits, the music object is made once and outlives scene loads, and the Game scene
// carries a filled board.

#include <gtest/gtest.h>

#include <vector>

#include "GameSceneFixture.h"
#include "audio/GameMusic.h"
#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "content/SoundBoard.h"
#include "content/SoundClips.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundSource.h"
#include "fx/KeepOnSceneLoad.h"
#include "model/GameModel.h"

namespace {

using game::GameSounds;
using game::SoundsGroup;

// Counts the group's sources that are sounding at this moment. A source whose clip has ended no
// longer counts, so callers have to ask soon after the sound was started.
int Playing(const engine::Ref<SoundsGroup>& g) {
    int n = 0;
    for (const auto& s : g->_audioSource) {
        n += s->IsPlaying();
    }
    return n;
}

// Hands out the addresses of the board's own members, not copies, so a caller can recognise a
// group by comparing pointers. The list is valid only while the board lives and its attack and
// weapon containers are not resized. A group newly added to the board has to be listed here by
// hand, unless it sits in one of those two containers, or the tests below pass it by.
std::vector<const engine::Ref<SoundsGroup>*> Groups(const GameSounds& b) {
    std::vector<const engine::Ref<SoundsGroup>*> out = {&b._soldierReadySound,
                                                        &b._cyberReadySound,
                                                        &b._winSounds,
                                                        &b._swordSounds,
                                                        &b._splatSounds,
                                                        &b._battleStartSound,
                                                        &b._rifleSounds,
                                                        &b._lazerRifleounds,
                                                        &b._grenadeSounds,
                                                        &b._explosionSounds,
                                                        &b._rocketLaunch,
                                                        &b._dryFire,
                                                        &b._reload,
                                                        &b._sniperRifle,
                                                        &b._explosion};
    for (const auto& g : b._attackSounds) {
        out.push_back(&g);
    }
    for (const auto& g : b._weaponSounds) {
        out.push_back(&g);
    }
    return out;
}

class Board : public testsupport::WorldTest {
protected:
    // The camera is created and tagged before the board, so it can be found by its tag when the
    // board is built and stepped. Nothing here adds a SoundListener to it, yet the first test
    // expects one there. The step comes before the return, so tests see the board after its first
    // update.
    GameSounds& Build() {
        engine::Object& camera = World().CreateObject("Main Camera");
        camera.SetTag(engine::Camera::kMainCameraTag);
        GameSounds& b = game::BuildBattleSoundBoard(World().CreateObject("GameSounds"));
        Step();
        return b;
    }
};

TEST_F(Board, EveryGroupAndSourceIsFilled) {
    GameSounds& b = Build();
    EXPECT_EQ(GameSounds::Instance.Get(), &b);
    ASSERT_EQ(b._attackSounds.size(), GameSounds::kAttackGroupNames.size());
    for (const auto* g : Groups(b)) {
        // Stops the test on an unset group, since the lines after it dereference the reference.
        ASSERT_TRUE(*g);
        SCOPED_TRACE((*g)->GetObject().Name());
        EXPECT_FALSE((*g)->_soundClips.empty());
        EXPECT_FALSE((*g)->_audioSource.empty());
        for (const auto& s : (*g)->_audioSource) {
            EXPECT_TRUE(s);
        }
    }
    for (const auto* s :
         {&b._buttonSound, &b._robotReadySound, &b._goblinReadySound, &b._wizardReadySound}) {
        ASSERT_TRUE(*s);
        EXPECT_NE((*s)->Clip(), nullptr);
    }
    EXPECT_NE(
        World().FindWithTag(engine::Camera::kMainCameraTag)->GetComponent<engine::SoundListener>(),
        nullptr);
    // The wind under the battle: a looping variant, playing from somewhere inside it.
    engine::Object* wind = World().Find("Sounds/Ambience");
    ASSERT_NE(wind, nullptr);
    auto* source = wind->GetComponent<engine::SoundSource>();
    ASSERT_NE(source->Clip(), nullptr);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // clip's name begins with the wind family's name, whichever variant was picked.
    EXPECT_EQ(source->Clip()->Name().rfind(game::clips::kWind, 0), 0u);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_GT(source->Time(), 0.02f);
}

TEST_F(Board, EveryOperationMakesASourcePlay) {
    GameSounds& b = Build();
    StepSeconds(0.25);  // past both intervals from the scene's start
    b.PlaySwordSounds({40.f, 0.f, 10.f});
    b.PlaySplatSounds({41.f, 0.f, 10.f});
    b.PlayAttackSound(0, 1.1f);
    b.PlayGrenadeBounce();
    b.PlayExplosion();
    b.PlayRocketLaunch();
    b.PlayDryFireSound();
    b.PlayReload();
    b.PlaySniperRifleSound();
    b.PlayVictorySound();
    b.BattleStartSound(1.f);
    b.PlayLazerRifleSound();
    // Eleven weapon types, 0 to 10. The loop below wants a playing source in every weapon group,
    // so a group added to the board needs this range widened too.
    for (int w = 0; w <= 10; ++w) {
        b.PlayRifleSound(static_cast<game::WeaponTypes>(w));
    }
    b.PlayButtonSound();
    Step();
    for (const auto* g : Groups(b)) {
        // Leaves out the groups that no call above is expected to reach. An attack group is
        // recognised by its address lying between the first and last elements of _attackSounds;
        // element 0 stays in the check because PlayAttackSound(0, ...) played it.
        const bool unused = g == &b._rifleSounds || g == &b._explosionSounds ||
                            g == &b._soldierReadySound || g == &b._cyberReadySound ||
                            (g != &b._attackSounds[0] && g >= &b._attackSounds.front() &&
                             g <= &b._attackSounds.back());
        if (!unused) {
            // Exactly one: a call that started two sources, or one that spilled into another
            // group, fails as surely as a silent one.
            EXPECT_EQ(Playing(*g), 1) << (*g)->GetObject().Name();
        }
    }
    EXPECT_TRUE(b._buttonSound->IsPlaying());
    // Placed sounds are heard where they happen, through their own source only.
    const auto& sword = b._swordSounds->_audioSource;
    // The first sound of a group goes to its first source, which is moved to the requested
    // position; the second source must not have moved with it.
    EXPECT_EQ(sword[0]->GetTransform().Position(), glm::vec3(40.f, 0.f, 10.f));
    EXPECT_TRUE(sword[0]->Spatial());
    EXPECT_NE(sword[1]->GetTransform().Position(), glm::vec3(40.f, 0.f, 10.f));
}

TEST_F(Board, MeleeAndBounceSoundsKeepTheirIntervals) {
    GameSounds& b = Build();
    StepSeconds(0.1);
    // Ten units striking in the same instant make one sound, not ten.
    for (int unit = 0; unit < 10; ++unit) {
        b.PlayAttackSound(0, 1.f);
    }
    EXPECT_EQ(Playing(b._attackSounds[0]), 1);
    b.PlayAttackSound(0, 1.f);  // same instant: dropped
    StepSeconds(0.04);
    b.PlayAttackSound(0, 1.f);
    // After 0.04 s the interval has passed while the first clip is still sounding, so the new
    // sound needs a second source and the count rises from 1 to 2.
    EXPECT_EQ(Playing(b._attackSounds[0]), 2);

    // Bounces 0.1 s apart: one sounds, the next two are dropped, and the one 0.23 s after the
    // sounding one plays again. Each is judged the moment it is asked for, as clips end.
    StepSeconds(0.2);
    // Each wait counts from the entry before, so the bounces fall at about 0, 0.1, 0.2 and 0.25 s.
    // The last one sounds only 0.05 s after a dropped one, which shows that a dropped bounce does
    // not restart the interval.
    const std::vector<std::pair<double, bool>> bounces = {
        {0.0, true}, {0.1, false}, {0.1, false}, {0.05, true}};
    for (const auto& [wait, sounds] : bounces) {
        StepSeconds(wait);
        // Counted after the wait and just before the call, so that a clip ending during the wait
        // does not hide a new sound.
        const int before = Playing(b._grenadeSounds);
        b.PlayGrenadeBounce();
        EXPECT_EQ(Playing(b._grenadeSounds), before + (sounds ? 1 : 0)) << "after " << wait;
    }
}

TEST_F(Board, OneLoopingMusicOutlivesSceneLoads) {
    Build();
    // A second board in the same world stands in for another scene's board: it must find the music
    // already there and make none of its own.
    game::BuildBattleSoundBoard(World().CreateObject("SecondBoard"));
    Step();
    std::vector<engine::Object*> music;
    // Goes through all objects because a lookup by name gives back a single object and would not
    // reveal a duplicate.
    for (const auto& o : World().Objects()) {
        if (o->Name() == game::kMusicObjectName) {
            music.push_back(o.get());
        }
    }
    ASSERT_EQ(music.size(), 1u);
    auto* source = music[0]->GetComponent<engine::SoundSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->Spatial());
    EXPECT_TRUE(source->IsPlaying());
    // Checks only the mark on the object; the GameSceneSounds tests below carry the music through
    // real scene loads.
    EXPECT_TRUE(music[0]->SurvivesSceneLoad());
}

class GameSceneSounds : public testsupport::GameSceneTest {};

TEST_F(GameSceneSounds, TheBattleSceneHasAFilledBoardAndKeepsOneMusic) {
    Load(1);
    GameSounds* b = GameSounds::Instance.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->_swordSounds->_soundClips.empty());
    engine::Object* music = World().Find(game::kMusicObjectName);
    ASSERT_NE(music, nullptr);
    StepSeconds(1.0);
    ASSERT_TRUE(World().LoadSceneNow(content::kGameScene));
    Step();
    // Compares pointers: the music has to be the very object from before the load, not a new one
    // of the same name.
    EXPECT_EQ(World().Find(game::kMusicObjectName), music);
    EXPECT_TRUE(music->GetComponent<engine::SoundSource>()->IsPlaying());
    int count = 0;
    for (const auto& o : World().Objects()) {
        count += o->Name() == game::kMusicObjectName;
    }
    EXPECT_EQ(count, 1);
}

TEST_F(GameSceneSounds, TheBattleButtonSoundsTheHorn) {
    Load(1);
    GameSounds* b = GameSounds::Instance.Get();
    ASSERT_NE(b, nullptr);
    PlaceUnits("MeleeA", 2);
    // Half a second with units placed but no battle begun, so the horn heard afterwards can come
    // only from the button.
    StepSeconds(0.5);
    EXPECT_EQ(Playing(b->_battleStartSound), 0);
    PressBattle();
    EXPECT_EQ(Playing(b->_battleStartSound), 1);
}

TEST_F(GameSceneSounds, TheMusicSinksAfterAVictoryAndRisesAgainAtTheNextStart) {
    Load(1);
    engine::Object* music = World().Find(game::kMusicObjectName);
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<engine::SoundSource>();
    EXPECT_FLOAT_EQ(source->Volume(), game::GameMusic::kBattleVolume);
    PlaceUnits("MeleeA", 3);
    PressBattle();
    StepSeconds(0.3);
    KillAll(game::GameModel::PlayerTargets);
    // Waits at most 120 steps, so a victory that never comes fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 120 && !InState(&game::GameController::ActionGameWin); ++i) {
        Step();
    }
    ASSERT_TRUE(InState(&game::GameController::ActionGameWin));
    // Half a volume unit per second: about 1.8 s from 0.99 down to 0.1, then it stays there.
    StepSeconds(1.0);
    EXPECT_NEAR(source->Volume(), 0.49f, 0.01f);
    StepSeconds(1.0);
    // Another second at the same rate would take 0.49 to about -0.01, so an exact match here shows
    // that the fall stops at the victory volume.
    EXPECT_FLOAT_EQ(source->Volume(), game::GameMusic::kVictoryVolume);

    // The victory reloads the battle; the same music is there and the new battle raises it.
    const uint64_t loads = World().SceneLoadCount();
    engine::LogCapture log;
    for (int i = 0; i < 6 * 60 && World().SceneLoadCount() == loads; ++i) {
        Step();
    }
    ASSERT_EQ(World().SceneLoadCount(), loads + 1);
    Step();
    EXPECT_TRUE(log.Contains("music == null = False"));
    EXPECT_EQ(World().Find(game::kMusicObjectName), music);
    // Still near the victory volume just after the load: the new battle raises the music gradually
    // instead of jumping to full volume.
    EXPECT_LT(source->Volume(), 0.2f);
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(source->Volume(), game::GameMusic::kBattleVolume);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(GameSceneSounds, ReloadingTheBattleKeepsOneMusicWithOneMarker) {
    // Capturing starts before the first load, the only one that finds no music and logs True. Each
    // of the three reloads finds the kept object and logs False.
    engine::LogCapture log;
    Load(1);
    EXPECT_EQ(log.Count("music == null = True"), 1u);
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(World().LoadSceneNow(content::kGameScene));
        Step();
    }
    EXPECT_EQ(log.Count("music == null = False"), 3u);
    engine::Object* music = World().Find(game::kMusicObjectName);
    ASSERT_NE(music, nullptr);
    // The kept object passes through the music setup again on every reload, and must not collect
    // another marker each time.
    EXPECT_EQ(music->GetComponents<game::KeepOnSceneLoad>().size(), 1u);
    EXPECT_EQ(music->GetTransform().Position(), glm::vec3(0.f));
}

}  // namespace
