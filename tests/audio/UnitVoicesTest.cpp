// Sounds units make besides their weapons' shots: ten swordsmen striking in one frame are heard
// once, the winners' steps stop with them, creatures that growl or buzz call out now and then, a
// flamer's jet roars while it burns and falls quiet when it stops, and an energy ball whooshes off.

#include <gtest/gtest.h>

#include <vector>

#include "WorldFixture.h"
#include "audio/AmbientSounds.h"
#include "audio/GameSounds.h"
#include "audio/PlaySoundsAtInterval.h"
#include "audio/SoundsGroup.h"
#include "content/EffectTemplates.h"
#include "content/SoundBoard.h"
#include "content/UnitArena.h"
#include "content/UnitData.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/Character.h"

namespace {

using game::GameSounds;

class UnitVoices : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The arena comes first because it holds the GameSounds object the board is built onto;
        // without it, Find would give null to dereference.
        game::BuildUnitArena(World());
        game::BuildBattleSoundBoard(*World().Find("GameSounds"));
        Step();
    }
};

TEST_F(UnitVoices, TenSwordsmenStrikingInOneFrameAreHeardOnce) {
    GameSounds* board = GameSounds::Instance.Get();
    ASSERT_NE(board, nullptr);
    const game::SoundsGroup& swords =
        *board->_attackSounds[static_cast<size_t>(GameSounds::AttackGroupIndex("Sword"))];
    auto playing = [&swords] {
        int n = 0;
        for (const auto& s : swords._audioSource) {
            n += s->IsPlaying();
        }
        return n;
    };
    StepSeconds(0.5);
    std::vector<game::Character*> knights;
    for (int i = 0; i < 10; ++i) {
        // Pairs stand 2 units apart in z, from 2 to 20, with each foe 1.5 units from its knight in
        // x.
        const float z = 2.f + 2.f * static_cast<float>(i);
        engine::Object* k =
            game::SpawnArenaUnit(game::UnitTypes::Knight, game::ArenaSide::Player, {60.f, 0.f, z});
        engine::Object* foe =
            game::SpawnArenaUnit(game::UnitTypes::Knight, game::ArenaSide::Enemy, {61.5f, 0.f, z});
        ASSERT_TRUE(k && foe);
        // Foes with their Character off strike no blows, so every sword sound comes from the ten
        // knights.
        foe->GetComponent<game::Character>()->SetEnabled(false);
        knights.push_back(k->GetComponent<game::Character>());
    }
    Step();
    ASSERT_EQ(playing(), 0);
    for (size_t i = 0; i < knights.size(); ++i) {
        // Relies on PlayerTargets keeping the order of spawning, so that knight i gets the foe
        // beside it and not one several rows away.
        knights[i]->currentTarget =
            game::GameModel::PlayerTargets[i]->GetComponent<game::Character>();
        knights[i]->StartAttacking();
    }
    Step();  // each one's first swing asks for its sound in this frame
    for (game::Character* k : knights) {
        EXPECT_TRUE(k->IsAttacking);
    }
    // All ten are attacking, as the check above shows, but the board leaves a pause between attack
    // sounds, so requests at the same moment yield one.
    EXPECT_EQ(playing(), 1);
    EXPECT_NEAR(board->_lastAttackSoundTime, board->Now(), 1e-3f);  // heard this very frame
}

TEST_F(UnitVoices, TheWinnersStepsFallSilentWhenTheyStopToCelebrate) {
    engine::Object* k =
        game::SpawnArenaUnit(game::UnitTypes::Knight, game::ArenaSide::Player, {60.f, 0.f, 10.f});
    // The opponent is 100 units away, so the knight is still running when its steps are checked
    // half a second later.
    game::SpawnArenaUnit(game::UnitTypes::Knight, game::ArenaSide::Enemy, {160.f, 0.f, 10.f});
    ASSERT_NE(k, nullptr);
    auto* steps = k->GetComponent<game::Character>()->_walkAudioSource.Get();
    ASSERT_NE(steps, nullptr);
    Step();
    game::OrderArenaAttack();
    StepSeconds(0.5);
    ASSERT_TRUE(steps->IsPlaying());  // running at the opponent
    // The win is announced directly with the opponent still alive, so the steps must stop because
    // of the event alone.
    game::GameModel::OnPlayerWinInvoke();
    Step();
    EXPECT_FALSE(steps->IsPlaying());
    StepSeconds(2.0);
    EXPECT_FALSE(steps->IsPlaying());
}

TEST_F(UnitVoices, KindsThatGrowlOrBuzzWhenTheyAttackAlsoCallOnTheirOwn) {
    const int growl = GameSounds::AttackGroupIndex("Growl");
    const int buzz = GameSounds::AttackGroupIndex("Buzz");
    int callers = 0;
    for (const game::UnitData& u : game::GetUnitData().units) {
        SCOPED_TRACE(game::UnitTypeName(u.type));
        engine::Object* unit =
            game::SpawnArenaUnit(u.type, game::ArenaSide::Enemy, {60.f, 0.f, 10.f});
        ASSERT_NE(unit, nullptr);
        auto* calls = unit->GetComponent<game::PlaySoundsAtInterval>();
        const bool calling = u.attackSound == growl || u.attackSound == buzz;
        // Checked both ways: a kind with either sound must have the component, and every other
        // kind must lack it.
        ASSERT_EQ(calls != nullptr, calling);
        if (calls) {
            EXPECT_EQ(calls->_soundsGroup, u.attackSound);
            ++callers;
        }
        World().Destroy(*unit);
        Step();
    }
    // Keeps the loop from passing on empty data, when no kind calls at all.
    EXPECT_GT(callers, 5);
}

TEST_F(UnitVoices, AFlamersJetRoarsWhileItBurns) {
    engine::Object* unit =
        game::SpawnArenaUnit(game::UnitTypes::Pyro, game::ArenaSide::Player, {60.f, 0.f, 10.f});
    ASSERT_NE(unit, nullptr);
    auto* c = unit->GetComponent<game::Character>();
    // The character's own updates are off, so only the SetShootParticles calls below switch the
    // jet.
    c->SetEnabled(false);
    ASSERT_EQ(c->_particles.size(), 1u);
    engine::ParticleEffect* jet = c->_particles[0].Get();
    auto* roar = jet->GetObject().GetComponent<engine::SoundSource>();
    ASSERT_NE(roar, nullptr);
    Step();
    // The loop plays from the start at volume 0; burning only raises the volume, so nothing has to
    // be started later.
    EXPECT_TRUE(roar->IsPlaying());
    EXPECT_EQ(roar->Volume(), 0.f);

    c->SetShootParticles(true);  // the attack effect on
    StepSeconds(0.3);
    EXPECT_TRUE(jet->IsEmitting());
    // One volume unit per second gives 0.3 after 0.3 s. After 1.3 s it is held at the ceiling of
    // 0.6, and the last second is more than the 0.6 s needed to fall back.
    EXPECT_NEAR(roar->Volume(), 0.3f, 0.03f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(roar->Volume(), 0.6f);

    c->SetShootParticles(false);
    StepSeconds(1.0);
    EXPECT_EQ(roar->Volume(), 0.f);
}

TEST_F(UnitVoices, AnEnergyBallWhooshesOffWithTheMagicSound) {
    game::RegisterEffectTemplates();
    GameSounds* board = GameSounds::Instance.Get();
    const game::SoundsGroup& magic =
        *board->_attackSounds[static_cast<size_t>(GameSounds::AttackGroupIndex("Magic"))];
    auto playing = [&magic] {
        int n = 0;
        for (const auto& s : magic._audioSource) {
            n += s->IsPlaying();
        }
        return n;
    };
    StepSeconds(0.5);
    ASSERT_EQ(playing(), 0);
    ASSERT_NE(World().Instantiate(game::kEnergyBallTemplate, {60.f, 2.f, 10.f}), nullptr);
    // Read without a step in between: the sound has to start inside Instantiate, not on a later
    // frame.
    EXPECT_EQ(playing(), 1);
}

}  // namespace
