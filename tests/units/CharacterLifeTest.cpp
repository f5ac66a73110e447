// Character: start and side marking, commands, health, death, the start-position watchdog, the
// player's victory and the wizard's skeletons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitTestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "units/DestroyAfterTime.h"
#include "units/HealthBarsVisuals.h"

namespace {

using game::ArenaSide;
using game::Character;
using game::GameModel;
using Event = game::GameModel::Event;

// SetUp runs in a fixed order: the base world first, then the arena, then one frame, so a unit
// made by a test starts in a world that is already running rather than in the same frame as the
// arena.
class CharacterLife : public unittest::UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        BuildArena();
        Step();
    }
};

// One row per side. The five numbers are the subscribers expected on each event with a single unit
// in the world, so they are 0 or 1; watchdog says whether a CheckStartPos call is pending after
// the start, and healthBar whether the unit gets the segmented bar.
struct SideCase {
    ArenaSide side;
    size_t playerAttack, playerIdle, playerWin, opponentAttack, opponentIdle;
    bool watchdog, healthBar;
};

class CharacterStartBySide : public CharacterLife,
                             public ::testing::WithParamInterface<SideCase> {};

TEST_P(CharacterStartBySide, StartsIdleSubscribedToItsSideAndMarked) {
    const SideCase& s = GetParam();
    // Lives are set in setup, ahead of the first frame, so startLives reading 25 below shows that
    // the start copies whatever the unit holds at that moment instead of a fixed full value.
    Character& c = MakeUnit({.side = s.side, .setup = [](Character& u) { u.lives = 25.f; }});
    // The reference goes empty when the unit is destroyed, which lets the end of the test ask
    // about it without touching the dangling c.
    engine::Ref<Character> ref(c);
    // Must be read before the Step: the start may repaint the figure, and the player's row expects
    // exactly this colour to survive it.
    const engine::Color ownColour = c._renderers.front()->BodyColor();
    Step();

    EXPECT_FALSE(c.selected);
    EXPECT_FLOAT_EQ(c.startLives, 25.f);
    EXPECT_EQ(c._livesRunAway, 7);
    EXPECT_EQ(c._action, &Character::ActionNoAction);
    ASSERT_TRUE(c.health && c.healthbar && c.selectedObject);
    EXPECT_FALSE(c.health->ActiveSelf());
    EXPECT_FALSE(c.selectedObject->ActiveSelf());
    EXPECT_TRUE(c.agent);

    // Subscribers are counted for the whole game, not per unit, so these exact figures hold only
    // while this is the sole unit in the world.
    EXPECT_EQ(GameModel::SubscriberCount(Event::OnPlayerAttackStart), s.playerAttack);
    EXPECT_EQ(GameModel::SubscriberCount(Event::OnPlayerIdleStart), s.playerIdle);
    EXPECT_EQ(GameModel::SubscriberCount(Event::OnPlayerWin), s.playerWin);
    EXPECT_EQ(GameModel::SubscriberCount(Event::OnOpponentAttackStart), s.opponentAttack);
    EXPECT_EQ(GameModel::SubscriberCount(Event::OnOpponentIdleStart), s.opponentIdle);
    EXPECT_EQ(GameModel::SubscriberCount(Event::OnPlayerDefenseStart), 0u);
    EXPECT_EQ(GameModel::SubscriberCount(Event::OnOpponentDefenseStart), 0u);

    EXPECT_EQ(c.IsInvoking("CheckStartPos"), s.watchdog);
    // Each side wears its own colour: the enemy its material, the third army its own, the
    // player's units the colour they were built in; only the enemy goes without a segmented bar.
    const bool enemy = s.side == ArenaSide::Enemy;
    const engine::Color expected = enemy                       ? c._enemyMaterial
                                   : s.side == ArenaSide::Army ? c._armyMaterial
                                                               : ownColour;
    EXPECT_EQ(c._renderers.front()->BodyColor(), expected);
    // If both materials were the same colour, the check above could not tell an army unit from an
    // enemy.
    EXPECT_NE(c._armyMaterial, c._enemyMaterial);
    ASSERT_EQ(static_cast<bool>(c._healthBarsVisuals), s.healthBar);
    if (s.healthBar) {
        EXPECT_FALSE(c._healthBarsVisuals->GetObject().ActiveSelf());  // until it first runs
        EXPECT_TRUE(c._healthBarsVisuals->GetTransform().IsChildOf(c.GetTransform()));
    }

    // Disabling takes back exactly those subscriptions.
    World().Destroy(c.GetObject());
    Step();
    EXPECT_FALSE(ref);
    // Walking the whole range of events also catches a subscription that the named counts above do
    // not cover.
    for (int e = 0; e < GameModel::kEventCount; ++e) {
        EXPECT_EQ(GameModel::SubscriberCount(static_cast<Event>(e)), 0u) << e;
    }
}

// The army row is a mix: it hears the same three events as the player's units, yet is watched like
// the enemy.
INSTANTIATE_TEST_SUITE_P(Sides, CharacterStartBySide,
                         ::testing::Values(SideCase{ArenaSide::Player, 1, 1, 1, 0, 0, false, true},
                                           SideCase{ArenaSide::Enemy, 0, 0, 0, 1, 1, true, false},
                                           SideCase{ArenaSide::Army, 1, 1, 1, 0, 0, true, true}));

TEST_F(CharacterLife, EachSideAnswersOnlyItsOwnAttackOrder) {
    Character& player = MakeUnit({.side = ArenaSide::Player, .pos = {100, 0, 10}});
    Character& army = MakeUnit({.side = ArenaSide::Army, .pos = {130, 0, 10}});
    Character& enemy = MakeUnit({.side = ArenaSide::Enemy, .pos = {160, 0, 10}});
    Step();

    // The handlers run inside the call, so the new actions can be checked without a Step. One
    // player order moves both player and army, while the enemy stays idle until its own order
    // below.
    GameModel::OnPlayerSelectAttackInvoke();
    EXPECT_EQ(player._action, &Character::ActionRunningToOpponent);
    EXPECT_EQ(army._action, &Character::ActionRunningToOpponent);
    EXPECT_EQ(enemy._action, &Character::ActionNoAction);
    // This bar is inactive after the start and comes on with the run.
    EXPECT_TRUE(player._healthBarsVisuals->GetObject().ActiveSelf());
    EXPECT_FALSE(player.agent->IsStopped());

    GameModel::OnOpponentSelectAttackInvoke();
    EXPECT_EQ(enemy._action, &Character::ActionRunningToOpponent);
}

TEST_F(CharacterLife, UnitsStartingAfterReinforcementsRunAtOnce) {
    // Set before the units have their first frame, and no attack order is ever sent here, so the
    // enemy can only have begun its run because of this flag.
    GameModel::AdditionalEnemyUnits = true;
    MakeUnit({.side = ArenaSide::Player, .pos = {100, 0, 10}});
    Character& enemy = MakeUnit({.side = ArenaSide::Enemy, .pos = {140, 0, 10}});
    Step();
    EXPECT_EQ(enemy._action, &Character::ActionRunningToOpponent);
    ASSERT_TRUE(enemy.currentTarget);
    EXPECT_EQ(enemy.currentTarget->GetObject().Name(), "TestUnit");
}

TEST_F(CharacterLife, AUnitBelowOneLifeDiesInItsFirstUpdate) {
    // 0.9 is above zero on purpose: the limit for dying is one life, not none.
    Character& c = MakeUnit({.setup = [](Character& u) { u.lives = 0.9f; }});
    engine::Ref<engine::Object> obj(c.GetObject());
    // The unit is listed before any Step, so registration does not wait for its first update; the
    // empty lists below therefore show a removal, not a unit that was never added.
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    Step();
    EXPECT_FALSE(obj);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_TRUE(GameModel::ZombieTargets.empty());
}

TEST_F(CharacterLife, RestoreHealthAddsAtLeastTheMissingHalfAndCapsAtStart) {
    Character& c = MakeUnit();
    Step();
    // The result is a range, not one number, so it is sampled twenty times. Each round goes back
    // to 30 lives, and the gain must then lie between 40 and 70.
    for (int i = 0; i < 20; ++i) {
        c.lives = 30.f;
        c.RestoreHealth();
        EXPECT_GE(c.lives, 70.f);
        EXPECT_LE(c.lives, 100.f);
    }
    c.lives = 100.f;
    c.RestoreHealth();
    EXPECT_FLOAT_EQ(c.lives, 100.f);
}

TEST_F(CharacterLife, GrenadeDamageShowsOnTheBarAndMarksAnExplosiveDeath) {
    Character& c = MakeUnit();
    Step();
    ASSERT_TRUE(c._healthBarsVisuals);
    // 100 - 75 leaves 25 lives, well above the limit of one, so the hit must not be marked as a
    // death.
    c.GrenadeDamage(75.f);
    EXPECT_FLOAT_EQ(c.lives, 25.f);
    EXPECT_FALSE(c._grenadeDeath);
    int shown = 0;
    for (const auto& seg : c._healthBarsVisuals->_healthBars) {
        // ActiveSelf adds 0 or 1, which makes shown the number of lit segments: two at 25 lives.
        shown += seg->ActiveSelf();
    }
    EXPECT_EQ(shown, 2);
    // 25 - 24.5 leaves 0.5, which is below one life though above zero. The mark is checked with no
    // Step between, so GrenadeDamage sets it itself.
    c.GrenadeDamage(24.5f);
    EXPECT_TRUE(c._grenadeDeath);
}

// ---- death ----

struct DeathCase {
    ArenaSide side;
    // Whether the death is reported through EnemyKilled.
    bool counted;
};

class CharacterDeathBySide : public CharacterLife,
                             public ::testing::WithParamInterface<DeathCase> {};

// Both templates and the kill callback append to one list, adding "+reg" while the unit is still
// in any of the four target lists. That single list therefore shows the order of the effects and
// the moment the unit leaves the registries.
TEST_P(CharacterDeathBySide, BloodThenRegistriesAndKillThenRagdollThenVanish) {
    const DeathCase& s = GetParam();
    std::vector<std::string> order;
    engine::Ref<engine::Object> unitRef;
    // Captures by reference, because unitRef is only filled in once the unit exists, after the
    // callbacks have been set up.
    auto registered = [&] {
        for (const auto* list : {&GameModel::PlayerTroops, &GameModel::PlayerTargets,
                                 &GameModel::ZombieTargets, &GameModel::ArmyTargets}) {
            for (const auto& e : *list) {
                if (e == unitRef) {
                    return true;
                }
            }
        }
        return false;
    };
    glm::vec3 bloodAt{0.f}, ragdollAt{0.f};
    // The builder runs each time the template is instantiated, so the position read here is the
    // one the effect was placed at. Both templates have to be registered before the unit dies.
    engine::RegisterTemplate("Game/BloodRedDarker", [&](engine::Object& root) {
        order.push_back(std::string("blood") + (registered() ? "+reg" : ""));
        bloodAt = root.GetTransform().Position();
    });
    engine::RegisterTemplate("Test/Ragdoll", [&](engine::Object& root) {
        order.push_back(std::string("ragdoll") + (registered() ? "+reg" : ""));
        ragdollAt = root.GetTransform().Position();
    });
    Character::EnemyKilled = [&] {
        order.push_back(std::string("kill") + (registered() ? "+reg" : ""));
    };

    Character& c = MakeUnit({.side = s.side, .pos = {100, 0, 10}, .setup = [](Character& u) {
                                 u._ragdollTemplate = "Test/Ragdoll";
                             }});
    // Lifts the figure half a unit above its root, so that a ragdoll placed at the root's height
    // would miss the expected point by 0.5.
    c._animation->GetTransform().SetLocalPosition({0.f, 0.5f, 0.f});
    unitRef = &c.GetObject();
    Step();
    // Without this, finding the unit unregistered at the end would prove nothing.
    ASSERT_TRUE(registered());
    c.lives = 0.f;
    // Copied now, since c is gone after the next Step.
    const glm::vec3 at = c.GetTransform().Position();  // the agent stands it on the mesh
    Step();

    // For an enemy the full list is blood+reg, kill+reg, ragdoll: the unit leaves the lists after
    // the kill is reported and before the ragdoll appears. The other sides skip the middle entry.
    std::vector<std::string> expected = {"blood+reg"};
    if (s.counted) {
        expected.push_back("kill+reg");
    }
    expected.push_back("ragdoll");
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(registered());
    EXPECT_FALSE(unitRef);  // no death clip: the unit vanished at the end of the frame
    EXPECT_LT(glm::distance(bloodAt, at + glm::vec3(0, 2, 0)), 1e-4f);
    // At the unit's x and z, and at the figure's height rather than the root's.
    EXPECT_LT(glm::distance(ragdollAt, at + glm::vec3(0, 0.5f, 0)), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sides, CharacterDeathBySide,
                         ::testing::Values(DeathCase{ArenaSide::Player, false},
                                           DeathCase{ArenaSide::Enemy, true},
                                           DeathCase{ArenaSide::Army, false}));

TEST_F(CharacterLife, WithADeathClipTheFigureStaysForASecondWithoutItsCharacter) {
    Character& c = MakeUnit({.setup = [](Character& u) { u.DEATH = "Death"; }});
    engine::Ref<engine::Object> obj(c.GetObject());
    // Taken while the Character still exists; the clip player stays valid after the death because
    // the object itself remains.
    engine::ClipPlayer* clips = c._animation.Get();
    Step();
    c.lives = 0.f;
    Step();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetComponent<Character>(), nullptr);
    EXPECT_EQ(obj->GetComponent<engine::NavMeshAgent>(), nullptr);
    ASSERT_NE(obj->GetComponent<game::DestroyAfterTime>(), nullptr);
    EXPECT_TRUE(clips->IsPlaying("Death"));
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    // 0.9 s and then 1.2 s after the death frame lie on either side of the one-second stay.
    StepSeconds(0.9);
    EXPECT_TRUE(obj);
    StepSeconds(0.3);
    EXPECT_FALSE(obj);
}

TEST_F(CharacterLife, DeathIsCarriedOutOnceWhateverCallsIt) {
    int kills = 0;
    Character::EnemyKilled = [&] { ++kills; };
    Character& c = MakeUnit({.side = ArenaSide::Enemy});
    Step();
    c.lives = 0.f;
    // Two direct calls, then an update that finds the lives at zero: three chances to die, one
    // kill. The second call is valid because the unit is not destroyed until the frame runs.
    c.Death();
    c.Death();
    Step();
    EXPECT_EQ(kills, 1);
}

// ---- the start-position watchdog ----

TEST_F(CharacterLife, AnEnemyThatNeverMovesIsRemovedAtTwoSeconds) {
    // Has to exist before time runs. The logged line ties the removal to the watchdog and not to
    // some other kind of death.
    engine::LogCapture log;
    Character& c = MakeUnit({.side = ArenaSide::Enemy});
    engine::Ref<engine::Object> obj(c.GetObject());
    // No attack order is given, so the enemy stands idle. 1.95 s and 2.05 s bracket the check at
    // two seconds.
    StepSeconds(1.95);
    EXPECT_TRUE(obj);
    StepSeconds(0.1);
    EXPECT_FALSE(obj);
    EXPECT_EQ(log.Count("CheckStartPos Death"), 1u);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
}

TEST_F(CharacterLife, APlayerUnitIsNeverWatched) {
    engine::LogCapture log;
    Character& c = MakeUnit();
    engine::Ref<engine::Object> obj(c.GetObject());
    // Long enough to pass both the two-second and the six-second check.
    StepSeconds(7);
    EXPECT_TRUE(obj);
    EXPECT_FALSE(log.Contains("CheckStartPos Death"));
}

TEST_F(CharacterLife, AnArmyUnitThatMovedEarlyButThenStoodStillGoesAtSixSeconds) {
    Character& c = MakeUnit({.side = ArenaSide::Army, .pos = {100, 0, 10}});
    engine::Ref<engine::Object> obj(c.GetObject());
    StepSeconds(1.0);
    // One unit of movement at 1 s is enough to pass the check at two seconds. The unit then stays
    // put, and is still there at 5.9 s but gone by 6.1 s.
    c.GetTransform().SetPosition({101, 0, 10});
    StepSeconds(4.9);
    EXPECT_TRUE(obj);
    StepSeconds(0.2);
    EXPECT_FALSE(obj);
}

// ---- the player's victory ----

TEST_F(CharacterLife, VictoryFreezesPlayerAndArmyUnitsButNotTheEnemy) {
    Character& player = MakeUnit({.side = ArenaSide::Player, .pos = {100, 0, 10}, .ranged = true});
    Character& army = MakeUnit({.side = ArenaSide::Army, .pos = {100, 0, 16}});
    Character& enemy = MakeUnit({.side = ArenaSide::Enemy, .pos = {160, 0, 10}});
    // The victory removes the Character components but leaves the objects, so everything needed
    // afterwards is fetched through the objects beforehand.
    engine::Object& playerObj = player.GetObject();
    engine::Object& armyObj = army.GetObject();
    engine::ClipPlayer* clips = player._animation.Get();
    auto* agent = playerObj.GetComponent<engine::NavMeshAgent>();
    Step();
    // Both sides are sent running first, so that the stopped agent and the Idle clip below are
    // changes made by the victory and not leftovers from the start.
    GameModel::OnPlayerSelectAttackInvoke();
    GameModel::OnOpponentSelectAttackInvoke();
    StepSeconds(0.5);

    GameModel::OnPlayerWinInvoke();
    Step();
    EXPECT_EQ(playerObj.GetComponent<Character>(), nullptr);
    EXPECT_EQ(playerObj.GetComponent<game::archer>(), nullptr);
    EXPECT_EQ(armyObj.GetComponent<Character>(), nullptr);
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_TRUE(clips->IsPlaying("Idle"));
    EXPECT_EQ(enemy._action, &Character::ActionRunningToOpponent);
    // Frozen figures stay where they are.
    glm::vec3 at = playerObj.GetTransform().Position();
    StepSeconds(1);
    EXPECT_LT(Distance(playerObj, at), 0.05f);
}

// ---- wizards ----

TEST_F(CharacterLife, AWizardRaisesItsWaveOfSkeletonsOnItsSide) {
    StepSeconds(1.0);  // the meter has read its first half second by the time the wizard starts
    EXPECT_GT(game::HUDFPS::fps, 50.f);
    auto* wizard = game::SpawnArenaUnit(game::UnitTypes::Wizard, ArenaSide::Player, {60, 0, 10});
    ASSERT_NE(wizard, nullptr);
    Character* w = wizard->GetComponent<Character>();
    ASSERT_TRUE(w->wizard);
    const int amount = w->skeletonAmount;
    ASSERT_GT(amount, 0);
    StepSeconds(1.0);
    ASSERT_FALSE(w->animators.empty());
    // The flag stays set and the agent stopped for as long as the wave lasts; the same flag is
    // read again below once it is over.
    EXPECT_TRUE(w->animators.front()->GetBool("Spawning"));  // mid-wave
    EXPECT_TRUE(w->agent->IsStopped());
    // With the second before it, 5.6 s have passed since the spawn, against 3 x 4/3 + 0.5 = 4.5 s
    // for the wave.
    StepSeconds(4.6);  // three skeletons 4/3 s apart, then half a second more
    EXPECT_FALSE(w->animators.front()->GetBool("Spawning"));

    int skeletons = 0;
    for (auto* c : World().FindObjectsOfType<Character>()) {
        if (c->UnitType == game::UnitTypes::Skeleton) {
            ++skeletons;
            EXPECT_NEAR(c->GetTransform().LocalScale().x, 1.7f, 1e-5f);
            EXPECT_FALSE(c->IsZombie());
            // The player has not attacked yet, so they wait for the order.
            EXPECT_EQ(c->_action, &Character::ActionNoAction);
        }
    }
    EXPECT_EQ(skeletons, amount);
    // The wizard itself plus its wave; nothing else on the player's side is in the world.
    EXPECT_EQ(GameModel::PlayerTroops.size(), static_cast<size_t>(1 + amount));
    EXPECT_EQ(GameModel::ZombieTargets.size(), static_cast<size_t>(1 + amount));
}

TEST_F(CharacterLife, AnAttackingEnemyWizardsSkeletonsAreEnemiesAndJoinIn) {
    StepSeconds(1.0);
    game::SpawnArenaUnit(game::UnitTypes::Knight, ArenaSide::Player, {40, 0, 10});
    auto* wizard = game::SpawnArenaUnit(game::UnitTypes::Wizard, ArenaSide::Enemy, {260, 0, 10});
    const int amount = wizard->GetComponent<Character>()->skeletonAmount;
    Step();
    // The orders go out one frame after the wizard appears and are not repeated, so skeletons
    // raised later must take up the attack without having heard them.
    GameModel::OnPlayerSelectAttackInvoke();
    GameModel::OnOpponentSelectAttackInvoke();
    StepSeconds(5.0);
    int skeletons = 0;
    for (auto* c : World().FindObjectsOfType<Character>()) {
        if (c->UnitType == game::UnitTypes::Skeleton) {
            ++skeletons;
            EXPECT_TRUE(c->IsZombie());
            EXPECT_TRUE(c->GetObject().CompareTag("Enemy"));
            EXPECT_EQ(c->_action, &Character::ActionRunningToOpponent);
        }
    }
    EXPECT_EQ(skeletons, amount);
    // Enemy units are kept in PlayerTargets, hence the wizard and its skeletons but not the
    // knight.
    EXPECT_EQ(GameModel::PlayerTargets.size(), static_cast<size_t>(1 + amount));
}

TEST_F(CharacterLife, WithoutAFrameRateMeterWizardsNeverSummon) {
    // Wizards depend on the measured frame rate. With no meter left it reads zero, and a wizard
    // then raises nothing.
    for (auto* meter : World().FindObjectsOfType<game::HUDFPS>()) {
        World().Destroy(meter->GetObject());
    }
    Step();
    EXPECT_EQ(game::HUDFPS::fps, 0.f);
    StepSeconds(1.0);
    game::SpawnArenaUnit(game::UnitTypes::Wizard, ArenaSide::Player, {60, 0, 10});
    // More than twice the time in which the wave above was complete, so a merely late wave would
    // show up.
    StepSeconds(12.0);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 1u);
}

}  // namespace
