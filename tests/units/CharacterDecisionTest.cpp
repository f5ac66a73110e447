// Character: the decision tick, the choice of an opponent, running at it, the chase lane, the
// figure's height off the pavement and the idle command.

#include <gtest/gtest.h>

#include <vector>

#include "UnitTestWorld.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"
#include "units/CharacterFigure.h"

namespace {

using game::ArenaSide;
using game::Character;
using game::GameModel;

// Fixture with the arena in place and one frame already run. Tests here mostly give an attack
// order and let the unit's own tick decide, rather than starting an attack by hand.
class CharacterDecision : public unittest::UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        BuildArena();
        Step();
    }

    // An enemy unit, which makes it a candidate for the player units under test.
    Character& Target(const glm::vec3& pos) {
        return MakeUnit({.side = ArenaSide::Enemy, .pos = pos});
    }

    // Targets that stay put would be removed by their watchdog; call it off once they started.
    void CallOffWatchdogs() {
        for (auto* c : World().FindObjectsOfType<Character>()) {
            c->CancelInvoke("CheckStartPos");
        }
    }
};

// ---- opponent choice ----

struct ChoiceCase {
    const char* what;
    std::vector<float> candidates;  // x offsets from the unit, in list order (all at its z)
    int current;                    // index of the opponent it already has, -1 for none
    int expected;                   // index chosen, -1 for none
};

class OpponentChoice : public CharacterDecision,
                       public ::testing::WithParamInterface<ChoiceCase> {};

// Calls the choice directly, outside the tick. Targets are made in the order of the case, and that
// order matters: it settles ties and decides where the search stops.
TEST_P(OpponentChoice, PicksTheNearestButKeepsOneAlreadyWithinTwo) {
    const ChoiceCase& k = GetParam();
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    std::vector<Character*> targets;
    for (float dx : k.candidates) {
        targets.push_back(&Target({100 + dx, 0, 10}));
    }
    Step();
    unit.currentTarget = k.current >= 0 ? targets[static_cast<size_t>(k.current)] : nullptr;
    unit.findCurrentOpponent();
    Character* want = k.expected >= 0 ? targets[static_cast<size_t>(k.expected)] : nullptr;
    EXPECT_EQ(unit.currentTarget.Get(), want) << k.what;
}

// In the row {10, 1, 0.5}, 10 is taken first, then 1 as the nearer; that is within 2, so 0.5 no
// longer replaces it. In {3, 2.5} the current opponent at 3 is outside that distance and 2.5 wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpponentChoice,
    ::testing::Values(
        ChoiceCase{"nearest of several", {30, 12, 20}, -1, 1},
        ChoiceCase{"an opponent within 2 is kept however close another comes", {1.5f, 0.5f}, 0, 0},
        ChoiceCase{"one farther than 2 gives way to a nearer", {3, 2.5f}, 0, 1},
        ChoiceCase{"a tie keeps the earlier entry", {5, -5}, -1, 0},
        ChoiceCase{
            "each new nearest replaces the choice until it is within 2", {10, 1, 0.5f}, -1, 1},
        ChoiceCase{"an empty list leaves no opponent", {}, -1, -1}));

TEST_F(CharacterDecision, AnEmptyListKeepsALivingOpponentAndDeadEntriesAreSkipped) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    Character& far = Target({140, 0, 10});
    Character& near = Target({105, 0, 10});
    Step();
    // With the list emptied there is nothing to compare, and the opponent already held must
    // survive the search.
    unit.currentTarget = &far;
    GameModel::PlayerTargets.clear();
    unit.findCurrentOpponent();
    EXPECT_EQ(unit.currentTarget.Get(), &far);

    // The nearer unit is listed first and is 5 away against 40, so it would win if its entry still
    // counted after its destruction.
    GameModel::PlayerTargets = {engine::Ref<engine::Object>(near.GetObject()),
                                engine::Ref<engine::Object>(far.GetObject())};
    World().Destroy(near.GetObject());
    Step();
    // Cleared so that finding the far unit again is a fresh choice and not the old opponent being
    // kept.
    unit.currentTarget = nullptr;
    unit.findCurrentOpponent();
    EXPECT_EQ(unit.currentTarget.Get(), &far);
}

struct SideListCase {
    ArenaSide chooser;
    ArenaSide nearSide;  // a nearer unit of this side must be ignored …
    ArenaSide farSide;   // … and this one chosen
};

class SideLists : public CharacterDecision, public ::testing::WithParamInterface<SideListCase> {};

// The decoy is 3 away and the right answer 30 away, so a search through the wrong list shows up as
// a different opponent.
TEST_P(SideLists, EachSideChoosesFromItsOwnTargetList) {
    const SideListCase& k = GetParam();
    Character& unit = MakeUnit({.side = k.chooser, .pos = {100, 0, 10}});
    MakeUnit({.side = k.nearSide, .pos = {103, 0, 10}});
    Character& far = MakeUnit({.side = k.farSide, .pos = {130, 0, 10}});
    Step();
    unit.findCurrentOpponent();
    EXPECT_EQ(unit.currentTarget.Get(), &far);
}

// Three choosing sides, each paired with both of the others as the far unit; the near one is
// always of the chooser's own side.
INSTANTIATE_TEST_SUITE_P(
    Sides, SideLists,
    ::testing::Values(SideListCase{ArenaSide::Player, ArenaSide::Player, ArenaSide::Enemy},
                      SideListCase{ArenaSide::Player, ArenaSide::Player, ArenaSide::Army},
                      SideListCase{ArenaSide::Enemy, ArenaSide::Enemy, ArenaSide::Player},
                      SideListCase{ArenaSide::Enemy, ArenaSide::Enemy, ArenaSide::Army},
                      SideListCase{ArenaSide::Army, ArenaSide::Army, ArenaSide::Enemy},
                      SideListCase{ArenaSide::Army, ArenaSide::Army, ArenaSide::Player}));

// ---- the decision tick ----

TEST_F(CharacterDecision, AMeleeUnitDecidesOnlyOnTheTick) {
    // The opponent is 1.5 away, in reach from the beginning, so the time measured is the wait for
    // the tick and no running is mixed in.
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    Target({101.5f, 0, 10});
    Step();
    CallOffWatchdogs();
    unit.RecieveCommandAttack();
    ASSERT_EQ(unit._action, &Character::ActionRunningToOpponent);
    double t = StepUntil([&] { return unit._action == &Character::ActionAttacking; }, 2.0);
    // The tick comes once more than 0.444 s of frame time has gathered: the 27th frame at 60 Hz.
    EXPECT_NEAR(t, 27.0 / 60.0, 1e-9);
    EXPECT_TRUE(unit.agent->IsStopped());
}

TEST_F(CharacterDecision, ARangedUnitWaitsForItsCooldownBeforeAttacking) {
    // At 20 the opponent is inside the attack distance of 30, and there are five rounds, so the
    // cooldown of 2 s is the one thing holding the attack back.
    Character& unit = MakeUnit({.pos = {100, 0, 10}, .ranged = true, .setup = [](Character& u) {
                                    u.minAttackDistance = 30.f;
                                    u._attackCooldownMax = 2.f;
                                    u.AmmoCurrent = 5;
                                }});
    Target({120, 0, 10});
    Step();
    CallOffWatchdogs();
    unit.RecieveCommandAttack();
    StepSeconds(1.9);
    EXPECT_EQ(unit._action, &Character::ActionRunningToOpponent);
    // An opponent has been chosen by now, so the unit is waiting for its cooldown and not for
    // somebody to fight.
    EXPECT_TRUE(unit.currentTarget);
    double t = StepUntil([&] { return unit._action != &Character::ActionRunningToOpponent; }, 1.0);
    EXPECT_GT(t, 0.0);
    EXPECT_EQ(unit._attackCooldownTimer, 0.f);
}

struct ReloadCase {
    // Counts the unit under test as well.
    size_t playerTroops;
    bool reloads;
};

class EmptyMagazine : public CharacterDecision, public ::testing::WithParamInterface<ReloadCase> {};

// The same empty magazine leads to a reload or to an attack, depending on the size of the player's
// army: with two units left the unit attacks, from three on it reloads.
TEST_P(EmptyMagazine, ReloadsOnlyWhileThePlayerHasThreeUnits) {
    const ReloadCase& k = GetParam();
    Character& unit = MakeUnit({.pos = {100, 0, 10}, .ranged = true, .setup = [](Character& u) {
                                    u.minAttackDistance = 30.f;
                                    u._attackCooldownMax = 0.f;
                                    u.AmmoCurrent = 0;
                                    u.AmmoMaxCount = 4;
                                }});
    // Starts at 1 because the unit itself is the first of the count. The others stand from x = 42
    // on, far from the opponent at 120.
    for (size_t i = 1; i < k.playerTroops; ++i) {
        MakeUnit({.pos = {40.f + 2.f * static_cast<float>(i), 0, 5}});
    }
    Target({120, 0, 10});
    Step();
    CallOffWatchdogs();
    ASSERT_EQ(GameModel::PlayerTroops.size(), k.playerTroops);
    unit.RecieveCommandAttack();
    StepUntil([&] { return unit._action != &Character::ActionRunningToOpponent; }, 1.0);
    if (k.reloads) {
        EXPECT_EQ(unit._action, &Character::ActionReloading);
        // The magazine is already full while the state is still ActionReloading, so the refill
        // comes at the start of the reload and not at its end.
        EXPECT_EQ(unit.AmmoCurrent, 4);
    } else {
        EXPECT_EQ(unit._action, &Character::ActionAttacking);
        EXPECT_EQ(unit.AmmoCurrent, -1);  // attacked with an empty magazine
    }
}

INSTANTIATE_TEST_SUITE_P(Troops, EmptyMagazine,
                         ::testing::Values(ReloadCase{2, false}, ReloadCase{3, true},
                                           ReloadCase{5, true}));

// The state alone does not tell whether a unit moves: without an opponent it stays in the running
// state, and the stopped agent and the Idle clip show that it stands. Half a second covers the
// first tick at 0.45 s.
TEST_F(CharacterDecision, WithNobodyToFightAUnitStopsAndIdlesInTheRunningState) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    Step();
    unit.RecieveCommandAttack();
    StepSeconds(0.5);
    EXPECT_EQ(unit._action, &Character::ActionRunningToOpponent);
    EXPECT_TRUE(unit.agent->IsStopped());
    EXPECT_TRUE(unit._animation->IsPlaying("Idle"));
}

// ---- running ----

struct LaneCase {
    float unitZ;
    float targetDx;
    float targetZ;
    float expectedZ;
};

class ChaseLane : public CharacterDecision, public ::testing::WithParamInterface<LaneCase> {};

// Reads the destination set by the first tick. The x stays the target's; a shifted chase differs
// in z, which becomes 20 instead of the target's own.
TEST_P(ChaseLane, LongChasesFromTheLowEdgeHeadUpTheField) {
    const LaneCase& k = GetParam();
    Character& unit = MakeUnit({.pos = {100, 0, k.unitZ}});
    Target({100 + k.targetDx, 0, k.targetZ});
    Step();
    CallOffWatchdogs();
    unit.RecieveCommandAttack();
    // Past the first tick at 0.45 s and well before the second at 0.9 s.
    StepSeconds(0.47);  // one tick
    ASSERT_TRUE(unit.agent->HasDestination());
    glm::vec3 d = unit.agent->Destination();
    EXPECT_NEAR(d.x, 100 + k.targetDx, 0.6f);
    EXPECT_NEAR(d.z, k.expectedZ, 0.6f);
}

// Both a low start and a long way are needed. With the target 80 off, a start at z 5 is shifted
// and one at 9 is not; from z 5, a target 60 off is approached directly. The last row shows that
// the target's own z may be higher.
INSTANTIATE_TEST_SUITE_P(Cases, ChaseLane,
                         ::testing::Values(LaneCase{5, 80, 5, 20}, LaneCase{9, 80, 5, 5},
                                           LaneCase{5, 60, 5, 5}, LaneCase{7, 90, 14, 20}));

struct HeightCase {
    float z;
    float raised;
};

class FigureHeight : public CharacterDecision, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(FigureHeight, OffThePavementTheFigureStandsHigher) {
    const HeightCase& k = GetParam();
    Character& unit = MakeUnit({.pos = {100, 0, k.z}});
    // Set before the first step, because the unit records this height when it starts and adds the
    // raise to it. The x and z offsets are there to show that they are left alone.
    unit._animation->GetTransform().SetLocalPosition({0.1f, 0.3f, 0.2f});
    Step();
    EXPECT_FLOAT_EQ(unit._animatorStartY, 0.3f);
    glm::vec3 local = unit._animation->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(local.y, 0.3f + k.raised);
    EXPECT_FLOAT_EQ(local.x, 0.1f);
    EXPECT_FLOAT_EQ(local.z, 0.2f);
}

// The lower edge lies between 1.8, which is raised, and 1.9, which is not; 23.3 is raised at the
// upper side. Positions well outside the field, at -4 and 30, get the same raise.
INSTANTIATE_TEST_SUITE_P(Cases, FigureHeight,
                         ::testing::Values(HeightCase{1.8f, 0.25f}, HeightCase{23.3f, 0.25f},
                                           HeightCase{10.f, 0.f}, HeightCase{1.9f, 0.f},
                                           HeightCase{-4.f, 0.25f}, HeightCase{30.f, 0.25f}));

// The height is written when the unit crosses the band's edge: back and forth, and twice the same
// way (the second crossing finds it already right).
TEST_F(CharacterDecision, TheFigureHeightFollowsTheUnitAcrossTheBandEdge) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    unit._animation->GetTransform().SetLocalPosition({0.f, 0.3f, 0.f});
    Step();
    // Heights are the starting 0.3 or that plus 0.25. Going from 0.5 to -3 stays at 0.55: the
    // raise is not added a second time.
    const struct {
        float z;
        float y;
    } moves[] = {{10.f, 0.3f},   {0.5f, 0.55f}, {-3.f, 0.55f}, {12.f, 0.3f},
                 {23.3f, 0.55f}, {23.2f, 0.3f}, {1.8f, 0.55f}, {40.f, 0.55f}};
    for (const auto& m : moves) {
        // The unit is placed and the height applied without a frame in between, so the z in the
        // row is exactly the one judged.
        unit.GetTransform().SetPosition({100.f, 0.f, m.z});
        unit.ApplyPavementHeight();
        EXPECT_FLOAT_EQ(unit._animation->GetTransform().LocalPosition().y, m.y) << "z " << m.z;
    }
}

// A shown "Health" child turns away from the camera while the unit runs; where figure poses are
// taken on demand (nothing draws the world) it is left as it is.
class HealthTurn : public CharacterDecision, public ::testing::WithParamInterface<bool> {};

TEST_P(HealthTurn, AShownHealthChildTurnsOnlyWhereTheWorldIsDrawn) {
    const bool onDemand = GetParam();
    // Chosen before the unit is made, so that the unit starts under the setting being tested.
    game::CharacterFigure::PosesOnDemand = onDemand;
    engine::Object& cam = World().CreateObject("camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({100.f, 20.f, -30.f});
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    // 80 away, so the unit is still running when the ten frames are over.
    Target({180, 0, 10});
    Step();
    CallOffWatchdogs();
    ASSERT_TRUE(unit.health);
    unit.health->SetActive(true);
    unit.RecieveCommandAttack();
    Step(10);
    const glm::quat turned = unit.health->GetTransform().LocalRotation();
    EXPECT_EQ(unit._turnsHealth, !onDemand);
    // An exact comparison with the identity rotation (glm takes w first): it holds if nothing has
    // turned the child, and must fail where the world is drawn.
    EXPECT_EQ(glm::all(glm::equal(turned, glm::quat(1.f, 0.f, 0.f, 0.f))), onDemand);
}

INSTANTIATE_TEST_SUITE_P(Worlds, HealthTurn, ::testing::Bool());

TEST_F(CharacterDecision, AnIdleOrderStopsAChaseUntilTheNextAttackOrder) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    Target({180, 0, 10});
    Step();
    CallOffWatchdogs();
    GameModel::OnPlayerSelectAttackInvoke();
    StepSeconds(1.5);
    glm::vec3 before = unit.GetTransform().Position();
    // Confirms that a chase was under way, without which stopping it would prove nothing.
    EXPECT_GT(before.x, 102.f);

    GameModel::OnPlayerSelectIdleInvoke();
    // The idle order leaves the state as it was and halts the movement, so the position is what
    // shows its effect.
    EXPECT_EQ(unit._action, &Character::ActionRunningToOpponent);
    StepSeconds(0.5);  // it brakes
    glm::vec3 stopped = unit.GetTransform().Position();
    // Several decision ticks fall into these two seconds; a unit that forgot the order would set
    // off again at one of them.
    StepSeconds(2.0);  // ticks come and go; it stays
    EXPECT_LT(Distance(unit.GetObject(), stopped), 0.05f);
    EXPECT_EQ(unit._action, &Character::ActionRunningToOpponent);

    GameModel::OnPlayerSelectAttackInvoke();
    StepSeconds(1.0);
    EXPECT_GT(unit.GetTransform().Position().x, stopped.x + 1.f);
}

TEST_F(CharacterDecision, AUnitOffTheNavMeshDiesWhenToldToRun) {
    // At x = -60 the unit stands outside the arena's ground. The target gives it somewhere to run,
    // so the missing mesh is what kills it and not the lack of an opponent.
    Character& unit = MakeUnit({.pos = {-60, 0, 10}});
    engine::Ref<engine::Object> obj(unit.GetObject());
    Target({100, 0, 10});
    Step();
    unit.RecieveCommandAttack();
    Step();
    // One frame after the order the object is gone, so the unit reference is no longer usable; the
    // Ref taken earlier shows it by being empty.
    EXPECT_FALSE(obj);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
}

}  // namespace
