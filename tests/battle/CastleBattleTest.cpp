// The castle battle through the real Game scene: set-up from the chosen location, the mission
// line, each way to win and to lose, surrender, the gold trickle, the kill counter, the panels and
// the minimap, the star a victory stores, and the way back to the formation battle.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Castle.h"
#include "battle/GameController.h"
#include "battle/Manager.h"
#include "campaign/LocationMissionRegistry.h"
#include "campaign/MapScreenController.h"
#include "content/Bases.h"
#include "content/CastleField.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "services/AnalyticsIntegration.h"
#include "units/Character.h"

namespace {

using game::Castle;
using game::GameModel;
using game::Manager;

// Runs the castle battle in the real scene and checks the manager, panels, gold, navigation and
// stored progress from outside. A test loads a location, changes plain fields such as a piece's
// lives or the mission targets, then steps the world so that the game code reacts; nothing takes
// effect before a step. Outcomes are read from the manager's static flags and from scene objects
// found by name or tag. Passing false as the second load argument leaves the battle at its very
// start, with the start panel still up, which the timing tests need. Loading again within one test
// starts a fresh battle.
class CastleBattleTest : public testsupport::GameSceneTest {
protected:
    std::vector<Castle*> Pieces(const char* tag) {
        std::vector<Castle*> out;
        for (engine::Object* o : World().FindAllWithTag(tag)) {
            // Tagged objects without a Castle component are skipped, so sums and breaks touch only
            // real pieces.
            if (Castle* c = o->GetComponent<Castle>()) {
                out.push_back(c);
            }
        }
        return out;
    }
    float Lives(const char* tag) {
        float sum = 0.f;
        for (Castle* c : Pieces(tag)) {
            // The same sum the manager is expected to take for its strength values, so tests can
            // compare the two directly.
            sum += c->lives;
        }
        return sum;
    }
    void Break(const char* tag) {
        for (Castle* c : Pieces(tag)) {
            // Only the lives change here. The pieces fall, and the manager notices, in the steps
            // the caller runs afterwards.
            c->lives = 0.f;
        }
    }
    std::string TextOf(const std::string& name) {
        engine::Object* o = Named(name);
        if (!o) {
            // A placeholder instead of a test abort: the failed comparison then prints which name
            // was missing.
            return "<no " + name + ">";
        }
        auto* t = o->GetComponent<engine::UiText>();
        // The object's own text comes first, then one from its children, so a button can be asked
        // for its label by the button's name.
        t = t ? t : o->GetComponentInChildren<engine::UiText>(true);
        return t ? t->Text() : "<no text>";
    }
    bool Active(const std::string& name) {
        engine::Object* o = Named(name);
        // A missing object reads as inactive too, so a false result alone does not show that the
        // object exists.
        return o && o->ActiveInHierarchy();
    }
    // An opponent unit on the field, registered as the producer registers one.
    engine::Object* Opponent(const glm::vec3& at) {
        engine::Object* u = game::GameFactory::CreateSceneObject("Units/MeleeA", at);
        // A gtest ASSERT cannot be used in a function that returns a value, so a missing template
        // is recorded here and null goes back to the caller.
        EXPECT_NE(u, nullptr);
        if (u) {
            u->GetComponent<game::Character>()->SetIsEnemy();
            u->SetTag(Manager::kEnemyUnitTag);
            GameModel::AddZombieTroop(u);
        }
        return u;
    }
    // Mission fields as a scene would set them, with the line rewritten as at the start.
    void Mission(bool destroy, int kills, int seconds) {
        // These are writes to the running manager, so call this after the load and before the
        // steps that are to judge the new mission. Zero kills or zero seconds means that part is
        // not asked for.
        TheManager().destroyCastle = destroy;
        TheManager().killEnemies = kills;
        TheManager().timeSeconds = seconds;
    }
};

TEST_F(CastleBattleTest, SetsTheBattleUpFromTheChosenLocation) {
    // The capture has to exist before the load, because the expected line is logged during set-up.
    engine::LogCapture log;
    LoadCastle("0_3", false);
    // Scenery 3, player base 1, opponent base 3, and the location's start gold.
    EXPECT_NE(Named("Background3"), nullptr);
    EXPECT_NE(Named("PlayerCastle1"), nullptr);
    EXPECT_NE(Named("EnemyCastle3"), nullptr);
    EXPECT_TRUE(log.Contains("GameModel.LocationInfo.BackgroundIndex = 3"));
    EXPECT_EQ(GameModel::Gold, 200);
    EXPECT_EQ(World().TimeScale(), 1.f);
    // Both bases measured at the start, the mission line written and its panel hidden.
    EXPECT_GT(TheManager().playerCastleStrengthStart, 0.f);
    EXPECT_FLOAT_EQ(TheManager().playerCastleStrengthStart, Lives(Castle::kPlayerCastleTag));
    EXPECT_FLOAT_EQ(TheManager().enemyCastleStrengthStart, Lives(Castle::kEnemyCastleTag));
    EXPECT_EQ(TextOf("Mission text"), "Destroy castle of the opponent");
    EXPECT_FALSE(Active("Mission"));
    // The start panel fades (its contents hidden at once), then the game panel shows.
    EXPECT_TRUE(Active("Start panel"));
    EXPECT_FALSE(Active("Game panel"));
    // The panel's own image must stay for the fade while the children are already switched off,
    // hence the ActiveSelf check on each child below.
    EXPECT_FALSE(Named("Start panel")->GetComponent<engine::UiImage>() == nullptr);
    for (engine::Transform* child : Named("Start panel")->GetTransform().Children()) {
        EXPECT_FALSE(child->GetObject().ActiveSelf()) << child->GetObject().Name();
    }
    StepSeconds(1.0);
    EXPECT_FALSE(Active("Start panel"));
    EXPECT_TRUE(Active("Game panel"));
    EXPECT_FALSE(Active("Victory panel"));
    EXPECT_FALSE(Active("Game over panel"));
}

TEST_F(CastleBattleTest, TheFirstLocationKeepsTheGamePanelForItsGuide) {
    // The scene's guide keeps the panel hidden after the fade; a scene without it shows it.
    LoadCastle("0_0");
    EXPECT_FALSE(Active("Start panel"));
    EXPECT_FALSE(Active("Game panel"));
    LoadCastle("0_0", false);
    ASSERT_NE(Named(Manager::kTutorialName), nullptr);
    // Removed while the start panel is still up, so the guide is already gone when the fade ends
    // and the game panel's turn comes.
    World().Destroy(*Named(Manager::kTutorialName));
    StepSeconds(1.0);
    EXPECT_FALSE(Active("Start panel"));
    EXPECT_TRUE(Active("Game panel"));
    // Any other location shows it, guide or not.
    LoadCastle("1_0");
    EXPECT_TRUE(Active("Game panel"));
}

TEST_F(CastleBattleTest, StrengthTextsAndBarsFollowTheBases) {
    LoadCastle("0_1");
    std::vector<Castle*> enemy = Pieces(Castle::kEnemyCastleTag);
    // Two pieces are damaged below, so a third must exist to keep part of the base standing.
    ASSERT_GT(enemy.size(), 2u);
    const float start = TheManager().enemyCastleStrengthStart;
    // Taken before the lives are overwritten: the first piece loses all it has, the second exactly
    // 10.5.
    const float lost = enemy[0]->lives + 10.5f;
    enemy[0]->lives = 0.f;
    enemy[1]->lives -= 10.5f;
    Step(2);
    EXPECT_FLOAT_EQ(TheManager().enemyCastleStrength, start - lost);
    // The label shows whole lives with the fraction cut off, not rounded: a remaining 89.5 reads
    // 89.
    EXPECT_EQ(TextOf("Enemy castle strength text"), std::to_string(static_cast<int>(start - lost)));
    // The bar is a share of the strength at the start, so a base that has lost a quarter of it
    // fills 0.75.
    EXPECT_NEAR(Named("Enemy castle strength bar")->GetComponent<engine::UiImage>()->FillAmount(),
                (start - lost) / start, 1e-5f);
    // The damage to the opponent's base must leave the player's own number at its starting value.
    EXPECT_EQ(TextOf("Player castle strength text"),
              std::to_string(static_cast<int>(TheManager().playerCastleStrengthStart)));
}

TEST_F(CastleBattleTest, MissionLines) {
    LoadCastle("0_1");
    struct Case {
        bool destroy;
        int kills, seconds;
        const char* line;
    };
    // Destroying the base takes precedence: the first row also sets 10 kills and 60 seconds, and
    // neither shows up in its line. With both of the others set, the two sentences become a list
    // with the kills first.
    const Case cases[] = {
        {true, 10, 60, "Destroy castle of the opponent"},
        {false, 0, 0, "No mission"},
        {false, 0, 60, "Battle at least 60 seconds."},
        {false, 10, 0, "Kill 10 enemies."},
        {false, 10, 60, "- Kill 10 enemies. \n- Battle at least 60 seconds."},
    };
    for (const Case& c : cases) {
        Mission(c.destroy, c.kills, c.seconds);
        EXPECT_EQ(TheManager().MissionLine(), c.line);
    }
}

TEST_F(CastleBattleTest, DestroyingTheOpponentsBaseWinsAndStoresTheStar) {
    LoadCastle("0_2");
    // Kept for the whole test, so the same entry is asked before and after the panel appears and
    // must change from open to completed.
    const game::LocationInfo& location = game::LocationMissionRegistry::GetLocationInfo(0, 2);
    EXPECT_EQ(game::LocationMissionRegistry::GetStarsCount(0), 0);
    Break(Castle::kEnemyCastleTag);
    Step(2);
    EXPECT_TRUE(Manager::victory);
    EXPECT_FALSE(Manager::gameOver);
    // The victory panel after 1.4 s: the location completed, one star, the event sent once.
    StepSeconds(1.3);
    EXPECT_FALSE(Active("Victory panel"));
    EXPECT_FALSE(location.IsCompleted());
    // 1.3 s was still short of the 1.4 s delay; 0.2 s more makes 1.5 s and passes it. Completion
    // is stored together with the panel, not at the moment the base falls.
    StepSeconds(0.2);
    EXPECT_TRUE(Active("Victory panel"));
    EXPECT_FALSE(Active("Game panel"));
    EXPECT_TRUE(location.IsCompleted());
    EXPECT_EQ(Prefs().GetInt("0_2COMPLETE", 0), 1);
    EXPECT_EQ(game::LocationMissionRegistry::GetStarsCount(0), 1);
    EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents(),
              std::vector<std::string>{"Completed 0_2"});
    // Only a win at the first location ends the guide; this one is 0_2.
    EXPECT_FALSE(GameModel::TutorialFinished());
    // Four seconds later, back on the campaign map.
    StepSeconds(4.1);
    EXPECT_FALSE(Manager::Instance);
    EXPECT_EQ(World().SceneName(), "Map");
    EXPECT_TRUE(game::MapScreenController::Instance);
}

TEST_F(CastleBattleTest, WinningTheFirstLocationFinishesTheGuide) {
    LoadCastle("0_0");
    Break(Castle::kEnemyCastleTag);
    // Far less than the 1.4 s the victory panel takes, so the guide is marked finished on the win
    // itself and does not wait for the panel.
    StepSeconds(0.1);
    EXPECT_TRUE(GameModel::TutorialFinished());
}

TEST_F(CastleBattleTest, TheLastLocationsOfHellLeadToTheOutro) {
    struct Case {
        const char* stem;
        bool outro;
    };
    // 3_5 and 3_6 are expected to reach the outro. 3_4 has the right zone with too low an index,
    // and 2_5 has a fitting index in the wrong zone, so each half of the condition is tested
    // alone.
    for (const Case& c :
         {Case{"3_5", true}, Case{"3_6", true}, Case{"3_4", false}, Case{"2_5", false}}) {
        SCOPED_TRACE(c.stem);
        LoadCastle(c.stem);
        Break(Castle::kEnemyCastleTag);
        // Past the 1.4 s at which the panel appears and well before the scene change four seconds
        // later, so the chosen call is still pending and can be queried.
        StepSeconds(1.6);
        EXPECT_EQ(TheManager().IsInvoking("LoadOutro"), c.outro);
        EXPECT_EQ(TheManager().IsInvoking("LoadMap"), !c.outro);
    }
}

TEST_F(CastleBattleTest, AKeepThatWinsOnDestroyWinsAtOnce) {
    // The opponent's base 6 (location 0_6) falls with its keep.
    ASSERT_TRUE(content::EnemyKeepWinsAtOnce(6));
    LoadCastle("0_6");
    // With no mission at all, neither kills, time nor the base's total strength can bring the
    // victory, which leaves the keep as its only source.
    Mission(false, 0, 0);
    Castle* keep = nullptr;
    for (Castle* c : Pieces(Castle::kEnemyCastleTag)) {
        keep = c->_victoryOnDestroy ? c : keep;
    }
    ASSERT_NE(keep, nullptr);
    keep->lives = 0.f;
    Step(2);
    EXPECT_TRUE(Manager::victory);
    // The rest of the base still stands, which shows that the win did not come from the strength
    // reaching zero.
    EXPECT_GT(TheManager().enemyCastleStrength, 0.f);
}

TEST_F(CastleBattleTest, KillMissionWinsAtTheTargetAndWhenTwoDieInOneFrame) {
    struct Case {
        int target, killed;
        bool wins;
    };
    // The third case jumps from 0 to 2 kills in one frame with a target of 1, so the count never
    // equals the target. The win therefore has to be tested as reached or passed, not as equal.
    for (const Case& c : {Case{2, 1, false}, Case{2, 2, true}, Case{1, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.target) + " of " + std::to_string(c.killed));
        // The counter is static and must start from zero with each load: without that, the second
        // case would count 3 kills instead of 2.
        LoadCastle("0_1");
        Mission(false, c.target, 0);
        std::vector<engine::Object*> opponents;
        for (int i = 0; i < c.killed; ++i) {
            opponents.push_back(
                Opponent({content::castlefield::kMiddleX, 0.f, 5.f + 3.f * static_cast<float>(i)}));
        }
        // The units live through one frame before they are killed, so their deaths happen to units
        // already running in the battle.
        Step();
        // All of them in the same frame.
        for (engine::Object* o : opponents) {
            o->GetComponent<game::Character>()->lives = 0.f;
        }
        Step(2);
        EXPECT_EQ(Manager::enemiesKilled, c.killed);
        EXPECT_EQ(Manager::victory, c.wins);
    }
}

TEST_F(CastleBattleTest, OnlyOpponentDeathsCount) {
    LoadCastle("0_1");
    engine::Object* own = game::GameFactory::CreateSceneObject(
        "Units/MeleeA", {content::castlefield::kMiddleX, 0.f, 10.f});
    ASSERT_NE(own, nullptr);
    GameModel::AddPlayerTroop(own, false, true);
    Step();
    // The same kind of unit and the same way of dying as in the kill mission; only the side
    // differs, and the counter must stay at 0.
    own->GetComponent<game::Character>()->lives = 0.f;
    Step(2);
    EXPECT_EQ(Manager::enemiesKilled, 0);
}

TEST_F(CastleBattleTest, TimeMissionWinsAfterItsSeconds) {
    // Loaded without waiting for the fade, because the mission's seconds already run while the
    // start panel is up.
    LoadCastle("0_1", false);
    Mission(false, 0, 3);
    StepSeconds(2.9);
    EXPECT_FALSE(Manager::victory);
    // 2.9 s was short of the target of 3; this brings the total to 3.1 s.
    StepSeconds(0.2);
    EXPECT_TRUE(Manager::victory);
}

TEST_F(CastleBattleTest, KillsAndTimeTogetherNeedBoth) {
    LoadCastle("0_1", false);
    Mission(false, 1, 2);
    engine::Object* o = Opponent({content::castlefield::kMiddleX, 0.f, 10.f});
    Step();
    o->GetComponent<game::Character>()->lives = 0.f;
    Step(2);
    // The kill target is met but the 2 seconds have hardly begun, so one fulfilled half must not
    // win.
    EXPECT_FALSE(Manager::victory);
    StepSeconds(2.0);
    EXPECT_TRUE(Manager::victory);
}

TEST_F(CastleBattleTest, LosingTheOwnBaseIsADefeatBackAfterThreeSeconds) {
    // The formation battle had reached level 12 before the campaign.
    GameModel::SetLevel(12);
    LoadCastle("1_0");
    Break(Castle::kPlayerCastleTag);
    Step(2);
    EXPECT_TRUE(Manager::gameOver);
    EXPECT_TRUE(Active("Game over panel"));
    EXPECT_FALSE(Active("Game panel"));
    StepSeconds(2.8);
    EXPECT_TRUE(Manager::Instance);
    // 2.8 s plus 0.3 s passes the three-second delay, while the check before it shows that the
    // battle is still there just short of it.
    StepSeconds(0.3);
    EXPECT_FALSE(Manager::Instance);
    EXPECT_TRUE(game::MapScreenController::Instance);
    EXPECT_FALSE(game::LocationMissionRegistry::GetLocationInfo(1, 0).IsCompleted());
    // The map shows the zone fought in; the formation level waits aside.
    EXPECT_EQ(GameModel::Level(), 1);
    EXPECT_EQ(GameModel::FormationLevel(), 12);
}

TEST_F(CastleBattleTest, SurrenderFreezesTheBattleOnTheGameOverPanel) {
    LoadCastle("0_1");
    TapOn(CastleScene().surrenderButton);
    Step();
    EXPECT_TRUE(Manager::gameOver);
    EXPECT_EQ(World().TimeScale(), 0.f);
    EXPECT_TRUE(Active("Game over panel"));
    // The way back counts game time, which stands still.
    StepSeconds(10.0);
    EXPECT_TRUE(Manager::Instance);
    // Its button leads back.
    TapOn(CastleScene().gameOverButton);
    Step(2);
    EXPECT_FALSE(Manager::Instance);
    EXPECT_TRUE(game::MapScreenController::Instance);
}

TEST_F(CastleBattleTest, GoldTricklesOnlyWhileThePlayerHasNoMiners) {
    LoadCastle("0_1", false);
    const int start = GameModel::Gold;
    // The first payment falls due at 30 s: 29.8 s gives nothing, and the next 0.3 s reaches 30.1
    // s.
    StepSeconds(29.8);
    EXPECT_EQ(GameModel::Gold, start);
    StepSeconds(0.3);
    const int paid = GameModel::Gold - start;
    // The amount varies, so a range is accepted: whole numbers from 5 to 9.
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 9);
    // The next one comes 5 to 10 s later; none while a miner is registered.
    GameModel::PlayerGoldCollectors.emplace_back(&World().CreateObject("Miner"));
    const int withMiner = GameModel::Gold;
    // Longer than the longest gap of 10 s, so the timer has certainly run out while the miner was
    // holding the payment back.
    StepSeconds(12.0);
    EXPECT_EQ(GameModel::Gold, withMiner);
    // The timer ran out meanwhile: the trickle resumes as soon as the last miner is gone.
    GameModel::PlayerGoldCollectors.clear();
    Step(2);
    EXPECT_GT(GameModel::Gold, withMiner);
}

TEST_F(CastleBattleTest, UnitCountsAndTheToggles) {
    LoadCastle("0_1");
    Opponent({content::castlefield::kMiddleX, 0.f, 10.f});
    engine::Object* own = game::GameFactory::CreateSceneObject(
        "Units/MeleeA", {content::castlefield::kMiddleX - 20.f, 0.f, 10.f});
    // Tagged by hand because the unit comes straight from the factory here and is not added
    // through AddPlayerTroop.
    own->SetTag(Manager::kPlayerUnitTag);
    Step();
    // Selected by the player once it stands on the field.
    own->GetComponent<game::Character>()->selected = true;
    Step();
    EXPECT_EQ(TextOf("Amount of units label"),
              "Player Units: 1  |  Enemy Units: 1  |  Selected Units: 1");

    // The minimap shows once the start panel is gone, and toggles with its button.
    EXPECT_TRUE(Shows(CastleScene().minimap));
    TapOn(CastleScene().showHideMinimapButton);
    Step();
    EXPECT_FALSE(Shows(CastleScene().minimap));
    // The button's label shows what a tap would do next: plus while the part is hidden, minus
    // while it is shown.
    EXPECT_EQ(TextOf("Show/hide minimap"), "+");
    TapOn(CastleScene().showHideMinimapButton);
    Step();
    EXPECT_TRUE(Shows(CastleScene().minimap));

    TapOn(CastleScene().showHideUnitsButton);
    Step();
    EXPECT_FALSE(Active("Character panel"));
    EXPECT_EQ(TextOf("Show/hide units"), "+");
    TapOn(CastleScene().showHideUnitsButton);
    Step();
    EXPECT_TRUE(Active("Character panel"));
    EXPECT_EQ(TextOf("Show/hide units"), "-");

    // The mission panel opens from its button and closes from its own.
    TapOn(CastleScene().missionButton);
    Step();
    EXPECT_TRUE(Active("Mission"));
    TapOn(CastleScene().missionCloseButton);
    Step();
    EXPECT_FALSE(Active("Mission"));
}

TEST_F(CastleBattleTest, MinimapHidesBehindTheResultPanels) {
    LoadCastle("0_1");
    // Makes sure the minimap was visible first; otherwise the final check would also pass if it
    // had never appeared.
    ASSERT_TRUE(Shows(CastleScene().minimap));
    Break(Castle::kPlayerCastleTag);
    Step(2);
    EXPECT_FALSE(Shows(CastleScene().minimap));
}

TEST_F(CastleBattleTest, StandingPiecesBlockTheWayAndFallenOnesFreeIt) {
    LoadCastle("0_1");
    Castle* gate = nullptr;
    for (Castle* c : Pieces(Castle::kEnemyCastleTag)) {
        gate = c->GetObject().Name() == Castle::kGateName ? c : gate;
    }
    ASSERT_NE(gate, nullptr);
    // Copied by value, because the gate's object is destroyed once it falls and its transform
    // cannot be read after that.
    const glm::vec3 at = gate->GetTransform().Position();
    auto& nav = World().GetSystem<engine::Navigation>();
    // The mesh reflects the pieces standing when it is built, so it is built once before and once
    // again after the gate falls.
    EXPECT_TRUE(nav.Build());
    EXPECT_FALSE(nav.IsOnNavMesh(at, 0.1f));
    gate->lives = 0.f;
    Step(2);
    EXPECT_TRUE(nav.Build());
    EXPECT_TRUE(nav.IsOnNavMesh(at, 0.1f));
}

TEST_F(CastleBattleTest, AFallingPieceLeavesRubbleThatPhysicsThrows) {
    LoadCastle("0_1");
    std::vector<Castle*> towers;
    for (Castle* c : Pieces(Castle::kPlayerCastleTag)) {
        if (c->GetObject().Name() == "Tower") {
            towers.push_back(c);
        }
    }
    ASSERT_FALSE(towers.empty());
    // Keeps the tower's place as the point to measure from, since the tower itself is gone after
    // the next steps.
    const glm::vec3 at = towers[0]->GetTransform().Position();
    towers[0]->lives = 0.f;
    Step(2);
    EXPECT_GT(CountNamed("Rubble"), 4);
    EXPECT_GE(CountNamed("Explosion"), 1);
    // The chunks fly up and out, and are gone after a while.
    StepSeconds(0.5);
    float farthest = 0.f;
    for (const auto& o : World().Objects()) {
        // Objects already marked for destruction can still be in the world's list, so they are
        // left out of the measurement.
        if (o->Name() == "Rubble" && !o->IsDestroying()) {
            farthest = std::max(farthest, glm::distance(o->GetTransform().Position(), at));
        }
    }
    // Only the farthest chunk matters: one lying more than 4 units from the tower shows that the
    // rubble was thrown and did not just drop.
    EXPECT_GT(farthest, 4.f);
    StepSeconds(8.0);
    EXPECT_EQ(CountNamed("Rubble"), 0);
}

// A battle controller that starts with no location (a scene of its own) fights for "0_1" on
// scenery 0 between bases 0.
TEST_F(CastleBattleTest, WithoutALocationTheDefaultOneIsUsed) {
    // The scene loader is bypassed on purpose: a manager alone in the world has to supply its own
    // location in its first step.
    World().CreateObject("Manager").AddComponent<game::Manager>();
    Step();
    ASSERT_TRUE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationInfo->UniquePrefsName(), "0_1");
    EXPECT_EQ(GameModel::LocationInfo->PlayerStartGold(), 600);
    EXPECT_EQ(GameModel::LocationInfo->PlayerAvailableUnitTypes(), 6);
    EXPECT_NE(Named("Background0"), nullptr);
    EXPECT_NE(Named("PlayerCastle0"), nullptr);
    EXPECT_NE(Named("EnemyCastle0"), nullptr);
}

TEST_F(CastleBattleTest, EveryLocationsTemplatesExist) {
    // The zones are read from the registry's list directly, so it is initialised first.
    game::LocationMissionRegistry::Init();
    for (const auto& zone : game::LocationMissionRegistry::LocationInfoList) {
        for (const game::LocationInfo& l : zone) {
            // Puts the location's name into a failure message, since the path alone would not tell
            // which location asked for it.
            SCOPED_TRACE(l.UniquePrefsName());
            for (const std::string& path :
                 {Manager::kBackgroundPrefix + std::to_string(l.BackgroundIndex()),
                  Manager::kPlayerCastlePrefix + std::to_string(l.PlayerCastleIndex()),
                  Manager::kEnemyCastlePrefix + std::to_string(l.OpponentCastleIndex())}) {
                engine::Object* o = World().Instantiate(path, glm::vec3(0.f));
                ASSERT_NE(o, nullptr) << path;
                // Removed straight away so that the backgrounds and bases of all locations do not
                // pile up in one world.
                World().Destroy(*o);
            }
        }
    }
}

}  // namespace
