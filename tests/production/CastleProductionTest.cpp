// The castle battle's economy through the real Game scene: the build buttons of a location, the
// queue [2, 2, 5] with its counters and greying, units coming out of the gate and gathering or
// joining an attack, a miner's round trip that pays the player and stops the trickle, and the
// opponent's producer choosing, timing, releasing and ordering attacks.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "GameSceneFixture.h"
#include "battle/Manager.h"
#include "content/CastleData.h"
#include "engine/core/Log.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "production/EnemySpawner.h"
#include "production/GoldMinerWork.h"
#include "production/LeaveGate.h"
#include "production/PlayerCastleVisuals.h"
#include "production/buttonStats.h"
#include "units/Character.h"

namespace {

using game::CharacterManager;
using game::EnemySpawner;
using game::GameModel;
using game::GoldMinerWork;

class CastleProduction : public testsupport::GameSceneTest {
protected:
    CharacterManager& Production() { return *CastleScene().characterManager; }
    EnemySpawner& Spawner() { return *CastleScene().spawner; }

    engine::Object& ButtonObject(int i) {
        engine::UiButton* b = Production().troops.at(static_cast<size_t>(i)).button.Get();
        EXPECT_NE(b, nullptr) << "no button " << i;
        return b->GetObject();
    }
    void TapBuild(int i) {
        engine::Object& o = ButtonObject(i);
        ASSERT_TRUE(o.ActiveInHierarchy()) << "button " << i << " is hidden";
        h.Tap(CenterOf(o));
    }
    int Price(int i) { return Production().GetUnitPrice(i); }
    float Grey(int i) { return ButtonObject(i).GetComponent<engine::UiImage>()->GetColor().r; }
    game::buttonStats& Stats(int i) {
        return *ButtonObject(i).GetComponentInChildren<game::buttonStats>(true);
    }
    bool CounterShown(int i) { return Stats(i).BuildQueueVisuals->ActiveSelf(); }
    std::string Counter(int i) { return Stats(i).BuildQueueText->Text(); }
    bool SliderShown(int i) {
        return Production()
            .characterBuildSliders.at(static_cast<size_t>(i))
            ->GetObject()
            .ActiveSelf();
    }

    // The player's units the build queue released (tagged "Knight"), in release order.
    std::vector<engine::Object*> Released() {
        std::vector<engine::Object*> out;
        for (const auto& r : GameModel::PlayerTroops) {
            if (engine::Object* o = r.Get(); o && o->CompareTag(game::Manager::kPlayerUnitTag)) {
                out.push_back(o);
            }
        }
        return out;
    }
    glm::vec3 Gate() {
        return game::PlayerCastleVisuals::Instance->GatePosPlayer->GetTransform().Position();
    }
    glm::vec3 DefencePoint() {
        return game::PlayerCastleVisuals::Instance->DefensePosPlayer->GetTransform().Position();
    }
    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

TEST_F(CastleProduction, ALocationOffersItsFirstUnitsAsBuildButtonsWithPricesShownTimesThree) {
    struct Case {
        const char* stem;
        size_t buttons;
    };
    for (const Case& c : {Case{"0_1", 3}, Case{"1_4", 7}, Case{"2_0", 10}}) {
        LoadCastle(c.stem);
        engine::Object* row = Named("Character buttons");
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->GetTransform().ChildCount(), c.buttons) << c.stem;
        for (size_t i = 0; i < c.buttons; ++i) {
            engine::Object& b = ButtonObject(static_cast<int>(i));
            EXPECT_EQ(b.Name(), std::to_string(i));
            EXPECT_EQ(b.GetComponentInChildren<engine::UiText>(true)->Text(),
                      std::to_string(3 * Price(static_cast<int>(i))));
            EXPECT_FALSE(CounterShown(static_cast<int>(i)));
            EXPECT_FALSE(SliderShown(static_cast<int>(i)));
        }
        // Button 0 is the gold miner and 1 the soldier, as the first battle's guide expects.
        EXPECT_EQ(Production().troops[0].UnitType, game::UnitTypes::GoldMiner);
        EXPECT_EQ(Production().troops[1].UnitType, game::UnitTypes::MeleeA);
    }
}

TEST_F(CastleProduction, TheQueueTwoTwoFiveShowsItsCountersAndKeepsItsButtonsUngreyed) {
    LoadCastle("1_0");  // six buttons
    const int cost = 2 * Price(2) + Price(5);
    GameModel::Gold = cost;
    Production().AddGold(0, false);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(Grey(i), Price(i) <= cost ? 1.f : 0.7f) << i;
    }
    TapBuild(2);
    TapBuild(2);
    TapBuild(5);
    EXPECT_EQ(Production().buildQueue, (std::vector<int>{2, 2, 5}));
    EXPECT_EQ(GameModel::Gold, 0) << "paid when queued";
    EXPECT_TRUE(CounterShown(2));
    EXPECT_EQ(Counter(2), "2");
    EXPECT_TRUE(CounterShown(5));
    EXPECT_EQ(Counter(5), "1");
    for (int i : {0, 1, 3, 4}) {
        EXPECT_FALSE(CounterShown(i)) << i;
        EXPECT_FLOAT_EQ(Grey(i), 0.7f) << "unaffordable: " << i;
    }
    EXPECT_FLOAT_EQ(Grey(2), 1.f) << "queued, though gold is short";
    EXPECT_FLOAT_EQ(Grey(5), 1.f);
    EXPECT_TRUE(SliderShown(2)) << "the head of the queue is being built";
    EXPECT_FALSE(SliderShown(5));

    // A tap without the gold queues nothing and warns.
    TapBuild(4);
    EXPECT_EQ(Production().buildQueue, (std::vector<int>{2, 2, 5}));
    EXPECT_TRUE(Named("gold warning")->ActiveInHierarchy());

    // The first 2 comes out: its counter drops to 1; after both, only 5's counter is left.
    const float build2 = Production().troops[2].buildTime;
    StepSeconds(build2 + 0.1);
    EXPECT_EQ(Production().buildQueue, (std::vector<int>{2, 5}));
    EXPECT_EQ(Counter(2), "1");
    StepSeconds(build2);
    EXPECT_EQ(Production().buildQueue, (std::vector<int>{5}));
    EXPECT_FALSE(CounterShown(2));
    EXPECT_FLOAT_EQ(Grey(2), 0.7f) << "no longer queued, still unaffordable";
    EXPECT_TRUE(SliderShown(5));
    EXPECT_EQ(Released().size(), 2u);

    // Gold coming in ungreys what it now pays for.
    Production().AddGold(Price(4), false);
    EXPECT_FLOAT_EQ(Grey(4), 1.f);
}

TEST_F(CastleProduction, UnitsComeOutOfTheGateAndGatherOrJoinTheAttack) {
    LoadCastle("2_0");  // all ten buttons
    GameModel::Gold = 10000;
    TapBuild(1);
    std::vector<engine::Object*> out;
    for (int frame = 0; frame < 60 * 20 && out.empty(); ++frame) {
        Step();
        out = Released();
    }
    ASSERT_EQ(out.size(), 1u);
    engine::Object& soldier = *out[0];
    // At the gate, with the template's own rotation, twice its size, under "Characters".
    EXPECT_LT(Flat(soldier.GetTransform().Position(), Gate()), 1.f);
    EXPECT_LT(glm::distance(soldier.GetTransform().EulerAngles(), glm::vec3(0.f)), 0.01f);
    EXPECT_FLOAT_EQ(soldier.GetTransform().LocalScale().x, 2.f);
    EXPECT_EQ(soldier.GetTransform().Parent(), &Production().CharactersRoot()->GetTransform());
    EXPECT_NE(soldier.GetComponent<game::LeaveGate>(), nullptr);

    // While the player defends it walks out to the defence point and waits there.
    StepSeconds(15.0);
    EXPECT_LT(Flat(soldier.GetTransform().Position(), DefencePoint()), 10.f);
    EXPECT_EQ(soldier.GetComponent<game::LeaveGate>(), nullptr);
    auto* c = soldier.GetComponent<game::Character>();
    EXPECT_EQ(c->_action, &game::Character::ActionNoAction);

    // Under an attack order a new unit joins at once; the giant (button 9) comes out smaller.
    TapOn(CastleScene().attackButton);
    TapBuild(9);
    StepSeconds(Production().troops[9].buildTime + 0.05);
    out = Released();
    ASSERT_EQ(out.size(), 2u);
    engine::Object& giant = *out[1];
    EXPECT_FLOAT_EQ(giant.GetTransform().LocalScale().x, 1.7f);
    EXPECT_EQ(giant.GetComponent<game::LeaveGate>(), nullptr);
    Step(2);
    EXPECT_NE(giant.GetComponent<game::Character>()->_action, &game::Character::ActionNoAction);
}

TEST_F(CastleProduction, AMinerPaysForEachTripAndStopsTheTrickleWhileItLives) {
    LoadCastle("0_1");
    GameModel::Gold = Price(0);
    TapBuild(0);
    EXPECT_EQ(GameModel::Gold, 0);
    StepSeconds(Production().troops[0].buildTime + 0.1);
    ASSERT_EQ(GameModel::PlayerGoldCollectors.size(), 1u);
    engine::Object* miner = GameModel::PlayerGoldCollectors.front().Get();
    auto* work = miner->GetComponent<GoldMinerWork>();
    ASSERT_NE(work, nullptr);

    // Past the trickle's first 30 s, only trips pay: each exactly one bucket's worth, paid at
    // the gate.
    std::vector<int> payments;
    int gold = GameModel::Gold;
    for (int frame = 0; frame < 60 * 70; ++frame) {
        Step();
        if (GameModel::Gold != gold) {
            payments.push_back(GameModel::Gold - gold);
            gold = GameModel::Gold;
            EXPECT_LT(Flat(miner->GetTransform().Position(), Gate()),
                      GoldMinerWork::kHomeReach + 0.5f);
        }
    }
    ASSERT_GE(payments.size(), 2u) << "at least two round trips in 70 s";
    for (int p : payments) {
        EXPECT_EQ(p, GoldMinerWork::kGoldPerTrip);
    }
    EXPECT_EQ(work->_tripsPaid, static_cast<int>(payments.size()));
    EXPECT_TRUE(Named("added gold text") != nullptr);

    // The miner dies: the trickle (whose timer ran out long ago) pays again at once.
    miner->GetComponent<game::Character>()->lives = 0.f;
    Step(3);
    EXPECT_TRUE(GameModel::PlayerGoldCollectors.empty());
    const int paid = GameModel::Gold - gold;
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 9);
}

TEST_F(CastleProduction, TheOpponentBuildsMinersFirstFromTheLocationsGoldAndThenAttacks) {
    struct Case {
        const char* stem;
        float startGold;
    };
    for (const Case& c : {Case{"3_4", 400.f}, Case{"0_2", 100.f}}) {
        engine::LogCapture log;
        LoadCastle(c.stem, false);
        EXPECT_FLOAT_EQ(EnemySpawner::Gold, c.startGold) << c.stem;
        const std::vector<game::UnitTypes> kinds =
            content::OpponentUnitTypes(content::GetCastleData(), c.stem);
        EXPECT_EQ(Spawner()._unitTypes, kinds);
        if (c.startGold < 400.f) {
            continue;
        }
        // Release times, kinds and gold, until the first attack order.
        struct Release {
            double at;
            game::UnitTypes kind;
        };
        std::vector<Release> releases;
        const engine::Transform& parent = Spawner().enemyParent->GetTransform();
        size_t seen = 0;
        double t = 0.0;
        // Player units to attack: the order needs more than three hostiles for the opponent.
        while (!log.Contains("A.I. Attack~!!") && t < 300.0) {
            StepSeconds(0.25);
            t += 0.25;
            while (parent.ChildCount() > seen) {
                engine::Object& u = parent.GetChild(seen)->GetObject();
                releases.push_back({t, u.GetComponent<game::Character>()->UnitType});
                EXPECT_EQ(u.Tag(), "Enemy");
                ++seen;
            }
        }
        ASSERT_TRUE(log.Contains("A.I. Attack~!!")) << "no attack order in 300 s";
        EXPECT_EQ(GameModel::OpponentTactic, game::TacticTypes::Attack);
        ASSERT_GE(releases.size(), 4u);
        // The first four are miners (hell's are the plain ones: zone 3), registered as they work.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(releases[i].kind, game::UnitTypes::GoldMiner) << i;
        }
        EXPECT_GE(GameModel::EnemyGoldCollectors.size(), 4u);
        // Each release waits its build time plus 7 to 14 s after the one before.
        const float minerBuild =
            static_cast<float>(game::UnitsRegistry::Find(game::UnitTypes::GoldMiner)->BuildTime);
        EXPECT_GE(releases[0].at, minerBuild + 7.f - 0.3);
        EXPECT_LE(releases[0].at, minerBuild + 14.f + 0.3);
        for (size_t i = 1; i < releases.size(); ++i) {
            const auto* info = game::UnitsRegistry::Find(releases[i].kind);
            ASSERT_NE(info, nullptr);
            const double gap = releases[i].at - releases[i - 1].at;
            EXPECT_GE(gap, info->BuildTime + 7.f - 0.3) << i;
            EXPECT_LE(gap, info->BuildTime + 14.f + 0.3) << i;
            const bool known =
                releases[i].kind == game::UnitTypes::GoldMiner ||
                std::find(kinds.begin(), kinds.end(), releases[i].kind) != kinds.end();
            EXPECT_TRUE(known) << i;
        }
        // The order came no earlier than 25 s into the battle, with more than three alive.
        EXPECT_GT(Spawner()._lastAttackTime, 25.f);
        EXPECT_GT(GameModel::PlayerTargets.size(), 3u);
    }
}

}  // namespace
