// Two formation battles in one process, each in its own world: stepped in turn on one thread, or
// run at once on two threads, each ends exactly as it does alone; and a battle fought after a
// castle battle has come and gone on the same thread ends as it does on a thread of its own.

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "FreshPreferences.h"
#include "app/CastleSim.h"
#include "app/FormationSim.h"
#include "content/Content.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "units/Character.h"

namespace {

struct Fingerprint {
    app::SimOutcome outcome;
    double seconds;
    int placed, playerLeft, enemyLeft;
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint Of(const app::SimResult& r) {
    return {r.outcome, r.seconds, r.playerPlaced, r.playerLeft, r.enemyLeft};
}

std::ostream& operator<<(std::ostream& os, const Fingerprint& f) {
    return os << app::SimOutcomeName(f.outcome) << " after " << f.seconds << " s, placed "
              << f.placed << ", left " << f.playerLeft << " vs " << f.enemyLeft;
}

app::SimSettings Battle(int level, uint64_t seed) {
    app::SimSettings s;
    s.level = level;
    s.seed = seed;
    return s;
}

class SideBySide : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            content::RegisterAllContent();
            return true;
        }();
        (void)registered;
    }

    // Level 4 has two armies; level 9 a third that fights both and draws at set-up.
    const app::SimSettings first = Battle(4, 3);
    const app::SimSettings second = Battle(9, 5);

    testsupport::FreshPreferences prefs;
};

TEST_F(SideBySide, BattlesSteppedInTurnEndAsTheyDoAlone) {
    const Fingerprint aloneFirst = Of(app::SimulateFormationBattle(first));
    const Fingerprint aloneSecond = Of(app::SimulateFormationBattle(second));
    ASSERT_NE(aloneFirst, aloneSecond) << "the two battles must differ to show anything";

    app::FormationBattle a(first);
    app::FormationBattle b(second);
    int frames = 0;
    while (!a.Over() || !b.Over()) {
        a.Step();
        b.Step();
        ASSERT_LT(++frames, 100000);
    }
    EXPECT_EQ(Of(a.Result()), aloneFirst);
    EXPECT_EQ(Of(b.Result()), aloneSecond);

    // Each world wrote its level to its own store: the first took the test's, the second got one
    // of its own.
    a.World().MakeCurrent();
    const int won = a.Result().outcome == app::SimOutcome::Victory ? 1 : 0;
    EXPECT_EQ(prefs.Store().GetInt("LEVEL"), first.level + won);
}

TEST_F(SideBySide, BattlesOnTwoThreadsEndAsTheyDoAlone) {
    const Fingerprint aloneFirst = Of(app::SimulateFormationBattle(first));
    const Fingerprint aloneSecond = Of(app::SimulateFormationBattle(second));

    Fingerprint onThreadA{}, onThreadB{};
    std::thread ta([&] { onThreadA = Of(app::SimulateFormationBattle(first)); });
    std::thread tb([&] { onThreadB = Of(app::SimulateFormationBattle(second)); });
    ta.join();
    tb.join();
    EXPECT_EQ(onThreadA, aloneFirst);
    EXPECT_EQ(onThreadB, aloneSecond);
}

// What is left on the field: each live unit's name, position and lives.
std::vector<std::tuple<std::string, glm::vec3, float>> Field(app::FormationBattle& battle) {
    battle.World().MakeCurrent();
    std::vector<std::tuple<std::string, glm::vec3, float>> out;
    for (const auto* list : {&game::GameModel::PlayerTroops, &game::GameModel::PlayerTargets}) {
        for (const auto& ref : *list) {
            if (engine::Object* o = ref.Get()) {
                const auto* c = o->GetComponent<game::Character>();
                out.emplace_back(o->Name(), o->GetTransform().Position(), c ? c->lives : 0.f);
            }
        }
    }
    return out;
}

// A simulated battle keeps only its particles' lifetimes; the window draws them in full. Nothing
// the battle reads may depend on the rest.
TEST_F(SideBySide, ABattleWithItsParticlesDrawnEndsAsOneWithout) {
    for (const app::SimSettings& settings : {first, second}) {
        app::SimSettings drawn = settings;
        drawn.drawParticles = true;
        app::FormationBattle a(settings);
        app::FormationBattle b(drawn);
        int frames = 0;
        while (!a.Over() || !b.Over()) {
            a.Step();
            b.Step();
            ASSERT_LT(++frames, 100000);
        }
        EXPECT_EQ(Of(a.Result()), Of(b.Result())) << "level " << settings.level;
        EXPECT_EQ(Field(a), Field(b)) << "level " << settings.level;
        EXPECT_FALSE(Field(a).empty());
    }
}

// The castle battle leaves its location's field kind (grass, where the formation battle's own is
// the forest), its tactics and its colours in its world; none of it may reach the next world.
TEST_F(SideBySide, ABattleAfterACastleBattleEndsAsOnAThreadOfItsOwn) {
    Fingerprint fresh{};
    std::thread t([&] { fresh = Of(app::SimulateFormationBattle(first)); });
    t.join();

    app::CastleSimSettings castle;
    castle.location = "1_3";
    castle.seed = 2;
    ASSERT_TRUE(app::SimulateCastleBattle(castle).known);
    EXPECT_EQ(Of(app::SimulateFormationBattle(first)), fresh);
}

}  // namespace
