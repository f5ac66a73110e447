// A gold miner's work on the unit arena: it registers as its side's collector, walks to the
// nearest deposit, mines it into its bucket, carries the bucket home and pays its side, ignores
// the side's orders while it works, and leaves the collector list when it dies.

#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "content/GoldTemplates.h"
#include "content/UnitArena.h"
#include "engine/core/Object.h"
#include "model/GameModel.h"
#include "production/EnemyCastleVisuals.h"
#include "production/EnemySpawner.h"
#include "production/GoldField.h"
#include "production/GoldMinerWork.h"
#include "production/GoldResource.h"
#include "production/PlayerCastleVisuals.h"
#include "production/ResourceBucketVisuals.h"
#include "units/Character.h"

namespace {

using game::ArenaSide;
using game::GameModel;
using game::GoldMinerWork;

// Both sides get a castle with a gate, since a miner's home is its own side's gate. No spawner is
// created here, so the opponent's gold changes through the miner alone.
class Miner : public testsupport::WorldTest {
protected:
    static constexpr glm::vec3 kPlayerGate{30.f, 0.f, 12.f};
    static constexpr glm::vec3 kEnemyGate{290.f, 0.f, 12.f};

    void SetUp() override {
        WorldTest::SetUp();
        game::BuildUnitArena(World());
        game::RegisterGoldTemplates();
        engine::World& w = World();
        playerGate = &w.CreateObject("Player gate");
        playerGate->GetTransform().SetPosition(kPlayerGate);
        w.CreateObject("PlayerCastle").AddComponent<game::PlayerCastleVisuals>().GatePosPlayer =
            playerGate;
        enemyGate = &w.CreateObject("Enemy gate");
        enemyGate->GetTransform().SetPosition(kEnemyGate);
        w.CreateObject("EnemyCastle").AddComponent<game::EnemyCastleVisuals>().GatePosEnemy =
            enemyGate;
        // Both sides' gold is static and would carry over from an earlier test.
        GameModel::Gold = 0;
        game::EnemySpawner::Gold = 0.f;
    }
    game::GoldResource& Deposit(const glm::vec3& at, float gold) {
        engine::Object* o = World().Instantiate(std::string(game::GoldField::kGoldTemplate), at);
        // The step lets the new deposit start first, so its start cannot overwrite the amount the
        // caller asked for.
        Step();
        auto* g = o->GetComponent<game::GoldResource>();
        g->_resourceRemaining = gold;
        return *g;
    }
    // Distance over the ground: height is dropped, so a difference between the nav mesh and the
    // given point does not count.
    static float Flat(const engine::Object& o, const glm::vec3& p) {
        const glm::vec3 a = o.GetTransform().Position();
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(p.x, p.z));
    }

    engine::Object* playerGate = nullptr;
    engine::Object* enemyGate = nullptr;
};

TEST_F(Miner, MakesTheFullRoundTripAndPaysItsSide) {
    struct Case {
        ArenaSide side;
        glm::vec3 gate;
        glm::vec3 nearGold, farGold;
    };
    for (const Case& c :
         {Case{ArenaSide::Player, kPlayerGate, {50.f, 0.f, 14.f}, {70.f, 0.f, 14.f}},
          Case{ArenaSide::Enemy, kEnemyGate, {270.f, 0.f, 14.f}, {250.f, 0.f, 14.f}}}) {
        const bool enemy = c.side == ArenaSide::Enemy;
        // The deposits of the player's case would otherwise still be candidates in the opponent's.
        GameModel::GoldResources.clear();
        game::GoldResource& nearGold = Deposit(c.nearGold, 1.f);
        game::GoldResource& farGold = Deposit(c.farGold, 1.f);
        engine::Object* unit =
            game::SpawnArenaUnit(game::UnitTypes::GoldMiner, c.side, c.gate + glm::vec3(0, 0, 2));
        ASSERT_NE(unit, nullptr);
        auto* work = unit->GetComponent<GoldMinerWork>();
        ASSERT_NE(work, nullptr);
        auto* bucket = unit->GetComponentInChildren<game::ResourceBucketVisuals>();
        ASSERT_NE(bucket, nullptr);
        Step(2);
        const auto& collectors =
            enemy ? GameModel::EnemyGoldCollectors : GameModel::PlayerGoldCollectors;
        ASSERT_EQ(collectors.size(), 1u);
        EXPECT_EQ(collectors.front().Get(), unit);

        // Orders to the side do not take a working miner off its trip.
        if (enemy) {
            GameModel::OnOpponentSelectAttackInvoke();
        } else {
            GameModel::OnPlayerSelectAttackInvoke();
        }

        // To the nearer deposit, then digging while the bucket fills.
        double t = 0.0;
        // The state is polled every 0.1 s. The limit of 30 s ends the loop for a miner that does
        // not arrive, and the assertion after it reports that.
        while (work->_state != &GoldMinerWork::ActionMining && t < 30.0) {
            StepSeconds(0.1);
            t += 0.1;
        }
        ASSERT_EQ(work->_state, &GoldMinerWork::ActionMining) << "reached no deposit";
        EXPECT_LT(Flat(*unit, c.nearGold), GoldMinerWork::kMiningReach + 0.1f);
        // Half full after 2.5 s means a full bucket after 5 s. Digging takes 0.01 of the deposit
        // per second, so 1 falls to 0.975 meanwhile.
        StepSeconds(2.5);
        EXPECT_NEAR(bucket->FillPercent(), 0.5f, 0.05f);
        EXPECT_NEAR(nearGold.ResourceRemaining(), 1.f - 0.01f * 2.5f, 0.002f);
        EXPECT_FLOAT_EQ(farGold.ResourceRemaining(), 1.f);

        // Full, it carries the gold home and pays once it is there.
        t = 0.0;
        const int goldBefore = GameModel::Gold;
        const float enemyGoldBefore = game::EnemySpawner::Gold;
        while (work->_tripsPaid == 0 && t < 40.0) {
            StepSeconds(0.1);
            t += 0.1;
            // Whenever the poll finds the miner on its way home, the bucket is full and the
            // player's gold untouched; payment comes at the gate.
            if (work->_state == &GoldMinerWork::ActionToHome) {
                EXPECT_FLOAT_EQ(bucket->FillPercent(), 1.f);
                EXPECT_EQ(GameModel::Gold, goldBefore) << "paid before it was home";
            }
        }
        ASSERT_EQ(work->_tripsPaid, 1);
        // The payment can be up to one poll old, and by then the miner has already turned to the
        // next deposit, hence the 0.6 on top of the reach.
        EXPECT_LT(Flat(*unit, c.gate), GoldMinerWork::kHomeReach + 0.6f);
        EXPECT_FLOAT_EQ(bucket->FillPercent(), 0.f);
        if (enemy) {
            EXPECT_FLOAT_EQ(game::EnemySpawner::Gold - enemyGoldBefore,
                            static_cast<float>(GoldMinerWork::kGoldPerTrip));
            EXPECT_EQ(GameModel::Gold, goldBefore);
        } else {
            EXPECT_EQ(GameModel::Gold - goldBefore, GoldMinerWork::kGoldPerTrip);
            EXPECT_FLOAT_EQ(game::EnemySpawner::Gold, enemyGoldBefore);
        }
        EXPECT_EQ(work->_state, &GoldMinerWork::ActionToGold) << "off for the next bucket";
        auto* character = unit->GetComponent<game::Character>();
        // The miner moves by its work's own state while the character's action stays empty. That
        // also shows that the attack order given earlier has not taken hold.
        EXPECT_EQ(character->_action, &game::Character::ActionNoAction);

        // A dead miner is no collector.
        character->lives = 0.f;
        Step(2);
        EXPECT_TRUE(collectors.empty());
    }
}

TEST_F(Miner, ADepositRunningDryMidFillSendsTheMinerToTheNextOne) {
    // At 0.01 per second this deposit lasts 1 s, enough for a fifth of a bucket, so the miner has
    // to go on to the second one to fill up.
    game::GoldResource& small = Deposit({50.f, 0.f, 14.f}, 0.01f);
    // The plain reference is left dangling once the deposit is destroyed; the Ref can still be
    // asked whether it lives.
    engine::Ref<game::GoldResource> smallRef(&small);
    game::GoldResource& next = Deposit({64.f, 0.f, 14.f}, 1.f);
    engine::Object* unit =
        game::SpawnArenaUnit(game::UnitTypes::GoldMiner, ArenaSide::Player, kPlayerGate);
    auto* work = unit->GetComponent<GoldMinerWork>();
    StepSeconds(30.0);
    EXPECT_FALSE(smallRef.IsAlive()) << "1 s of digging empties 0.01";
    EXPECT_EQ(work->_deposit.Get(), &next);
    EXPECT_LT(next.ResourceRemaining(), 1.f);
}

TEST_F(Miner, WithoutAHomeAMinerIsAnOrdinaryUnit) {
    // This step starts the castle, so that Instance is set before the next line reads it; the step
    // after that completes the destruction before the miner appears.
    Step();
    World().Destroy(game::PlayerCastleVisuals::Instance->GetObject());
    Step();
    Deposit({50.f, 0.f, 14.f}, 1.f);
    engine::Object* unit =
        game::SpawnArenaUnit(game::UnitTypes::GoldMiner, ArenaSide::Player, kPlayerGate);
    StepSeconds(3.0);
    EXPECT_TRUE(GameModel::PlayerGoldCollectors.empty());
    // Without a home the miner stays in the waiting state, so it neither registers nor digs,
    // though a deposit lies about 20 units away.
    EXPECT_EQ(unit->GetComponent<GoldMinerWork>()->_state, &GoldMinerWork::ActionWaitForHome);
    EXPECT_FLOAT_EQ(GameModel::GoldResources.front()->ResourceRemaining(), 1.f);
}

}  // namespace
