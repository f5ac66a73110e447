// The headless castle battle behind `battlestrip sim --location`: the automatic player builds
// miners first and fights to an outcome, a seed replays the same battle, and the report line.

#include <string>

#include <gtest/gtest.h>

#include "FreshPreferences.h"
#include "app/CastleSim.h"
#include "app/Commands.h"
#include "content/Content.h"
#include "model/GameModel.h"

namespace {

class CastleSim : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            content::RegisterAllContent();
            return true;
        }();
        (void)registered;
    }
    static app::CastleSimResult Run(const std::string& stem, uint64_t seed = 1) {
        app::CastleSimSettings s;
        s.location = stem;
        s.seed = seed;
        return app::SimulateCastleBattle(s);
    }
    testsupport::FreshPreferences _store;
};

TEST_F(CastleSim, TheAutomaticPlayerFightsToAnOutcomeAndASeedReplaysIt) {
    const app::CastleSimResult first = Run("0_1", 4);
    ASSERT_TRUE(first.known);
    EXPECT_NE(first.outcome, app::CastleOutcome::TimeLimit);
    EXPECT_GT(first.built, 4);
    // The losing side's base is down (or its keep fell and won at once).
    if (first.outcome == app::CastleOutcome::Defeat) {
        EXPECT_EQ(first.playerCastle, 0);
    }
    const app::CastleSimResult again = Run("0_1", 4);
    EXPECT_EQ(again.outcome, first.outcome);
    EXPECT_DOUBLE_EQ(again.seconds, first.seconds);
    EXPECT_EQ(again.playerUnits, first.playerUnits);
    EXPECT_EQ(again.enemyCastle, first.enemyCastle);
    // The location does not outlive the battle.
    EXPECT_FALSE(game::GameModel::LocationInfo);
}

TEST_F(CastleSim, AnUnknownLocationIsNoBattle) {
    EXPECT_FALSE(Run("5_0").known);
}

TEST_F(CastleSim, TheCommandPrintsAResultLine) {
    app::CommandLine line;
    line.command = "sim";
    line.sim.location = "1_3";
    line.sim.seed = 2;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunSim(line), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.starts_with("result: victory\n") || out.starts_with("result: defeat\n")) << out;
    EXPECT_NE(out.find("location=1_3 seconds="), std::string::npos) << out;
    for (const char* field :
         {" player_units=", " enemy_units=", " player_castle=", " enemy_castle=", " seed=2\n"}) {
        EXPECT_NE(out.find(field), std::string::npos) << field << " in " << out;
    }
}

}  // namespace
