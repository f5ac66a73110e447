// Character: the damage drain and its balance multiplier, attack starts, grenade throws, ammunition
// and reloading.

#include <gtest/gtest.h>

#include "UnitTestWorld.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSynth.h"
#include "model/GameModel.h"
#include "units/BloodyMesh.h"

namespace {

using game::ArenaSide;
using game::Character;
using game::GameModel;
using game::UnitTypes;

// Fixture for tests that drive attacks by hand. The arena is built and stepped once in SetUp, so
// units made by a test join a world that has already run a frame.
class CharacterAttack : public unittest::UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        BuildArena();
        Step();
    }
    // The entries are empty references, good for their number alone. They stand for troops where a
    // list's size is read; a unit looking for an opponent would find nobody behind them.
    static void FillList(GameModel::ObjectList& list, size_t n) {
        list.assign(n, engine::Ref<engine::Object>());
    }
    // Reaches the characters that exist at the moment of the call, so a test makes its units
    // first, steps once to let them start, and then calls this. A unit made later keeps its
    // watchdog.
    void CallOffWatchdogs() {
        for (auto* c : World().FindObjectsOfType<Character>()) {
            c->CancelInvoke("CheckStartPos");
        }
    }
};

// ---- the balance multiplier ----

struct DrainCase {
    const char* what;
    bool enemyAttacker;
    size_t P, T;  // entries of PlayerTroops and PlayerTargets
    // Copied into MinTroopsCountA and MinTroopsCountB before the multiplier is read.
    int A, B;
    float factor;  // for the victim's kind; < 0 means no entry
    // The expected multiplier times 10, that is, the lives lost per second to an attacker whose
    // damage is 10.
    float perSecondAtDamage10;
};

class Drain : public CharacterAttack, public ::testing::WithParamInterface<DrainCase> {};

// Calls DamageMultiplier directly, with no attack and no frame in between, so the outcome rests on
// the attacker's side, the factor entry, the two list sizes and the two minimums.
TEST_P(Drain, MultiplierFollowsTheArmySizes) {
    const DrainCase& k = GetParam();
    Character& attacker = MakeUnit(
        {.side = k.enemyAttacker ? ArenaSide::Enemy : ArenaSide::Player, .registerUnit = false});
    Character& victim = MakeUnit({.registerUnit = false});
    victim.UnitType = UnitTypes::Goblin;
    // A negative factor leaves the victim's kind out of the map altogether, which is a different
    // case from an entry of 0: the row with factor 0 expects no damage, while rows without an
    // entry still expect some.
    if (k.factor >= 0.f) {
        attacker._unitDamageFactors[UnitTypes::Goblin] = k.factor;
    }
    attacker._unitDamageFactors[UnitTypes::Archer] = 9.f;  // another kind's entry changes nothing
    // The lists are filled after both units are made, and assign replaces whatever they held, so
    // the sizes are exactly P and T.
    FillList(GameModel::PlayerTroops, k.P);
    FillList(GameModel::PlayerTargets, k.T);
    GameModel::MinTroopsCountA = k.A;
    GameModel::MinTroopsCountB = k.B;
    // The tolerance applies to the scaled figure. For the first row, 50.625 asks for a multiplier
    // of 5.0625.
    EXPECT_NEAR(attacker.DamageMultiplier(victim) * 10.f, k.perSecondAtDamage10, 1e-3f) << k.what;
}

// Some rows are best read together. At 5 against 5 a factor of 0.5 brings an enemy to 5, while a
// factor of 0 leaves a player attacker at 20. With five player units, going from 41 to 61 targets
// doubles the drain from 40 to 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drain,
    ::testing::Values(
        DrainCase{"enemy vs a big player army", true, 20, 5, 3, 2, -1, 50.625f},
        DrainCase{"player nearly wiped out vs a horde", false, 1, 70, 3, 2, -1, 1540.f},
        DrainCase{"enemy factor 0 spares the kind", true, 20, 5, 3, 2, 0.f, 0.f},
        DrainCase{"the factor means nothing to a player attacker", false, 5, 5, 3, 2, 0.f, 20.f},
        DrainCase{"enemy factor scales", true, 5, 5, 3, 2, 0.5f, 5.f},
        DrainCase{"enemy vs a lone player unit", true, 1, 5, 3, 2, -1, 1.25f},
        DrainCase{"enemy, ten players against two", true, 10, 2, 3, 2, -1, 73.125f},
        DrainCase{"player at 41 targets", false, 5, 41, 3, 2, -1, 40.f},
        DrainCase{"player at 61 targets", false, 5, 61, 3, 2, -1, 80.f},
        DrainCase{"player below A only", false, 2, 10, 3, 1, -1, 70.f}));

// Measures the loss over ten frames against the attacker's own multiplier. Damage is a rate per
// second, so one frame at 60 Hz takes multiplier * damage / 60, and ten frames take a sixth of a
// second's worth.
TEST_F(CharacterAttack, AnAttackerDrainsItsOpponentEveryFrame) {
    Character& attacker = MakeUnit({.side = ArenaSide::Enemy, .pos = {100, 0, 10}});
    // Plenty of lives, so the victim outlasts the measurement and the army sizes behind the
    // multiplier do not change under it.
    Character& victim =
        MakeUnit({.pos = {101.5f, 0, 10}, .setup = [](Character& u) { u.lives = 10000.f; }});
    Step();
    CallOffWatchdogs();
    attacker.RecieveCommandAttack();
    StepUntil([&] { return attacker._action == &Character::ActionAttacking; }, 1.0);
    // One more frame lets the attacking state get going before the starting value is read, so the
    // ten frames that follow are all full ones.
    Step();
    const float before = victim.lives;
    Step(10);
    const float perFrame = attacker.DamageMultiplier(victim) * attacker.damage / 60.f;
    EXPECT_NEAR(before - victim.lives, 10.f * perFrame, 1e-2f);
    EXPECT_GT(perFrame, 0.f);
    // It faces its victim while it drains it.
    glm::vec3 f = attacker.GetTransform().Forward();
    // The victim stands straight along +x, so a forward x above 0.99 means facing it to within
    // about 8 degrees.
    EXPECT_GT(f.x, 0.99f);
}

TEST_F(CharacterAttack, AVictimBelowOneLifeDiesInItsOwnUpdate) {
    Character& attacker = MakeUnit({.side = ArenaSide::Enemy, .pos = {100, 0, 10}});
    Character& victim =
        MakeUnit({.pos = {101.5f, 0, 10}, .setup = [](Character& u) { u.lives = 5.f; }});
    // Becomes empty when the victim's object is destroyed. The plain reference to the victim must
    // not be used after that, so the wait below looks at this one.
    engine::Ref<engine::Object> victimObj(victim.GetObject());
    Step();
    CallOffWatchdogs();
    attacker.RecieveCommandAttack();
    double t = StepUntil([&] { return !victimObj; }, 5.0);
    EXPECT_GT(t, 0.0);
    // Dying also takes the unit out of its registry; a stale entry would still count towards the
    // army sizes.
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    // With no opponent left it runs again, then idles at its next tick.
    StepSeconds(1.0);
    // The running state doubles as the idle one: a second covers two decision ticks, and with
    // nobody to fight the state is still ActionRunningToOpponent.
    EXPECT_EQ(attacker._action, &Character::ActionRunningToOpponent);
}

// ---- attack starts ----

TEST_F(CharacterAttack, ARangedUnitTooCloseRetreatsWhileAMeleeUnitKeepsHitting) {
    // The opponent is 10 away, well inside this unit's attack distance of 30, so the retreat comes
    // from being too close and not from being out of range.
    Character& ranged = MakeUnit({.pos = {100, 0, 5}, .ranged = true, .setup = [](Character& u) {
                                      u.minAttackDistance = 30.f;
                                      u.AmmoCurrent = 10;
                                  }});
    Character& melee =
        MakeUnit({.pos = {100, 0, 15}, .setup = [](Character& u) { u.minAttackDistance = 12.f; }});
    // One opponent goes straight ahead of each unit, 10 away. The other unit's opponent is about
    // 14 away, so the nearest-first choice pairs them row by row.
    for (float z : {5.f, 15.f}) {
        MakeUnit({.side = ArenaSide::Enemy, .pos = {110, 0, z}, .setup = [](Character& u) {
                      u.lives = 1e6f;
                  }});
    }
    Step();
    CallOffWatchdogs();
    // Starting the attack by hand skips the run, the decision tick and the cooldown, so the times
    // below count from the attack itself.
    for (Character* c : {&ranged, &melee}) {
        c->findCurrentOpponent();
        c->StartAttacking();
    }
    EXPECT_EQ(ranged._action, &Character::ActionAttacking);
    double t = StepUntil([&] { return ranged._action == &Character::ActionRunningToCover; }, 2.0);
    // Its first tick in the attacking state: past 0.444 s and its first attack clip (0.5 s).
    EXPECT_GT(t, 0.5);
    EXPECT_LT(t, 0.55);
    EXPECT_EQ(melee._action, &Character::ActionAttacking);
    // Two more seconds hold several decision ticks, so the melee unit has had repeated chances to
    // retreat and has not taken them.
    StepSeconds(2.0);
    EXPECT_EQ(melee._action, &Character::ActionAttacking);
}

TEST_F(CharacterAttack, MeleeAmmunitionRunsDownAndNeverReloads) {
    Character& melee = MakeUnit({.pos = {100, 0, 10}});
    MakeUnit({.side = ArenaSide::Enemy, .pos = {101.5f, 0, 10}, .setup = [](Character& u) {
                  u.lives = 1e6f;
              }});
    // Two bystanders bring the player's army to three, the size at which a ranged unit with an
    // empty magazine does reload. What is left to prevent it here is that the unit is melee.
    MakeUnit({.pos = {50, 0, 4}});
    MakeUnit({.pos = {50, 0, 6}});
    Step();
    CallOffWatchdogs();
    for (int i = 0; i < 4; ++i) {
        melee.findCurrentOpponent();
        melee.StartAttacking();
        Step();
    }
    // An attack start takes one round whether or not one is left: four starts bring the count from
    // 1 to -3.
    EXPECT_EQ(melee.AmmoCurrent, -3);
    melee.RecieveCommandAttack();
    StepSeconds(2.0);
    EXPECT_NE(melee._action, &Character::ActionReloading);
}

// A ranged unit with its opponent within 15 throws a grenade when its draw is not above 0.5.
TEST_F(CharacterAttack, CloseOpponentsGetAGrenadeOnALowDraw) {
    // Grenades are allowed and the opponent is 10 away, inside the 15 limit, which leaves the draw
    // to decide between throwing and shooting.
    Character& unit = MakeUnit({.pos = {100, 0, 10}, .ranged = true, .setup = [](Character& u) {
                                    u.minAttackDistance = 30.f;
                                    u._canThrowGrenade = true;
                                    u.AmmoCurrent = 10;
                                }});
    MakeUnit({.side = ArenaSide::Enemy, .pos = {110, 0, 10}});
    Step();
    CallOffWatchdogs();
    unit.findCurrentOpponent();
    int throws = 0;
    // Reads the seed's first value, then seeds again so that StartAttacking draws the same one.
    // This holds as long as the throw decision is the first draw StartAttacking makes; another
    // draw ahead of it would shift the values.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::Seed(seed);
        const bool expectThrow = engine::Random::Value() <= 0.5f;
        engine::Random::Seed(seed);
        // A throw leaves this flag set, and no frames run here to clear it, so it is reset before
        // the next seed.
        unit._throwingGrenade = false;
        unit.StartAttacking();
        EXPECT_EQ(unit._throwingGrenade, expectThrow) << seed;
        const Character::StateAction expected =
            expectThrow ? Character::StateAction(&Character::ActionThrowGrenade)
                        : Character::StateAction(&Character::ActionAttacking);
        EXPECT_EQ(unit._action, expected);
        if (expectThrow) {
            ++throws;
            EXPECT_TRUE(unit.agent->IsStopped());
            EXPECT_TRUE(unit._animation->IsPlaying("ThrowGrenade"));
            EXPECT_EQ(unit._animationAction, &Character::ThrowGrenadeAnimationAction);
        }
    }
    // Guards against a run in which all twelve seeds came out as shots and the throw checks were
    // skipped.
    EXPECT_GT(throws, 0);
    // The throw ends with the clip, and the unit runs on.
    engine::Random::Seed(3);
    // Flag, state and clip are set by hand, because the last seed above may have ended in a shot.
    unit._throwingGrenade = true;
    unit._action = &Character::ActionThrowGrenade;
    unit._animation->Play("ThrowGrenade");
    StepSeconds(1.1);
    EXPECT_EQ(unit._action, &Character::ActionRunningToOpponent);
    EXPECT_FALSE(unit._throwingGrenade);
}

TEST_F(CharacterAttack, AFarOpponentIsAlwaysShotNotGrenaded) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}, .ranged = true, .setup = [](Character& u) {
                                    u.minAttackDistance = 40.f;
                                    u._canThrowGrenade = true;
                                    u.AmmoCurrent = 10;
                                }});
    // At 25 the opponent is within the attack distance of 40 but beyond the 15 for grenades. Were
    // the distance ignored, ten draws in a row would all come out above 0.5 only about once in
    // 1024.
    MakeUnit({.side = ArenaSide::Enemy, .pos = {125, 0, 10}});
    Step();
    unit.findCurrentOpponent();
    for (int i = 0; i < 10; ++i) {
        unit.StartAttacking();
        EXPECT_FALSE(unit._throwingGrenade);
        EXPECT_TRUE(unit._archer->ArcherCanShoot);
    }
    // Ten starts use up the ten rounds, one for each.
    EXPECT_EQ(unit.AmmoCurrent, 0);
}

TEST_F(CharacterAttack, TheWeaponTurnsBloodyFromTheSecondAttackClip) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    engine::Object& blade = World().CreateObject("Blade", &unit.GetTransform());
    auto& renderer = blade.AddComponent<engine::MeshRenderer>();
    auto& bloody = blade.AddComponent<game::BloodyMesh>();
    bloody._meshFilter = &renderer;
    // Both looks share the box shape, so the material's colour is what tells the clean blade from
    // the bloody one.
    bloody._mesh = {engine::MeshKind::Box, engine::MakeMaterial(engine::colors::kGrey)};
    bloody._meshBloody = {engine::MeshKind::Box, engine::MakeMaterial(engine::colors::kRed)};
    unit._bloodyMeleeMeshes = {engine::Ref<game::BloodyMesh>(&bloody)};
    MakeUnit({.side = ArenaSide::Enemy, .pos = {101.5f, 0, 10}, .setup = [](Character& u) {
                  u.lives = 1e6f;
              }});
    Step();
    CallOffWatchdogs();
    unit.findCurrentOpponent();
    unit.StartAttacking();
    Step(2);  // the first attack clip starts
    EXPECT_EQ(unit._attackCount, 1);
    EXPECT_EQ(renderer.SharedMaterial()->color, engine::colors::kGrey);
    // About 0.58 s after the start the second clip is running and a third is not yet due, so the
    // count is exactly 2.
    StepSeconds(0.55);  // the 0.5 s clip ends and the next begins
    EXPECT_EQ(unit._attackCount, 2);
    EXPECT_EQ(renderer.SharedMaterial()->color, engine::colors::kRed);
}

TEST_F(CharacterAttack, FootstepsSoundWhileRunningAndStopForTheAttack) {
    Character& unit = MakeUnit({.pos = {100, 0, 10}});
    auto& steps = unit.GetObject().AddComponent<engine::SoundSource>();
    steps.SetClip(std::make_shared<const engine::SoundClip>(
        engine::synth::ToClip("Steps", engine::synth::Noise(0.5f))));
    // Looping keeps the clip from running out by itself, so the silence checked at the end comes
    // from the attack stopping it.
    steps.SetLoop(true);
    unit._walkAudioSource = &steps;
    MakeUnit({.side = ArenaSide::Enemy, .pos = {103, 0, 10}, .setup = [](Character& u) {
                  u.lives = 1e6f;
              }});
    Step();
    CallOffWatchdogs();
    unit.RecieveCommandAttack();
    EXPECT_TRUE(steps.IsPlaying());
    // The starting position is bounded rather than compared with zero, so the sound may begin part
    // way into its clip.
    EXPECT_LE(steps.Time(), 0.49f);
    StepUntil([&] { return unit._action == &Character::ActionAttacking; }, 3.0);
    EXPECT_FALSE(steps.IsPlaying());
}

TEST_F(CharacterAttack, AttackEffectsComeOnAfterTheirDelayAndDustOnlyWhileRunning) {
    engine::ParticleEffect* flash = nullptr;
    engine::ParticleEffect* dust = nullptr;
    // Both effects are made in the setup step so that they are in place when the unit starts. The
    // test never assigns dustEffect; the unit finds that child itself.
    Character& unit = MakeUnit({.pos = {100, 0, 10}, .setup = [&](Character& u) {
                                    engine::World& w = u.GetWorld();
                                    engine::Object& f = w.CreateObject("Sparks", &u.GetTransform());
                                    flash = &f.AddComponent<engine::ParticleEffect>();
                                    u._particles = {engine::Ref<engine::ParticleEffect>(flash)};
                                    u._particlesDelay = 0.2f;
                                    engine::Object& d = w.CreateObject("dust", &u.GetTransform());
                                    // It plays when the unit shows it, as dust does.
                                    dust = &d.AddComponent<engine::ParticleEffect>();
                                }});
    MakeUnit({.side = ArenaSide::Enemy, .pos = {103, 0, 10}, .setup = [](Character& u) {
                  u.lives = 1e6f;
              }});
    Step();
    CallOffWatchdogs();
    EXPECT_EQ(unit.dustEffect.Get(), dust);
    EXPECT_FALSE(flash->EmissionEnabled());  // switched off at start
    unit.RecieveCommandAttack();
    EXPECT_TRUE(dust->GetObject().ActiveSelf());
    EXPECT_TRUE(dust->IsPlaying());
    StepUntil([&] { return unit._animationAction == &Character::AttackAnimationAction; }, 3.0);
    EXPECT_FALSE(dust->IsPlaying());
    EXPECT_FALSE(flash->EmissionEnabled());
    // Slightly longer than the 0.2 s delay. The check before it shows that emission is still off
    // when the attack animation begins.
    StepSeconds(0.25);
    EXPECT_TRUE(flash->EmissionEnabled());
}

// ---- reloading ----

TEST_F(CharacterAttack, WithoutReloadingTheMagazineRefillsAtOnce) {
    Character& unit = MakeUnit({.ranged = true, .setup = [](Character& u) {
                                    u._needsReload = false;
                                    u.AmmoMaxCount = 6;
                                    u.AmmoCurrent = 0;
                                }});
    Step();
    // The state is remembered because refilling without a reload must leave the unit doing what it
    // did before.
    auto state = unit._action;
    unit.StartReloading();
    EXPECT_EQ(unit.AmmoCurrent, 6);
    EXPECT_EQ(unit._action, state);
}

struct ReloadClipCase {
    bool crouching;
    const char* clip;
};

class Reloading : public CharacterAttack, public ::testing::WithParamInterface<ReloadClipCase> {};

// Checks the state on both sides of the end: still reloading at 0.9 s, running again by 1.1 s. The
// agent is stopped meanwhile, so the unit reloads standing.
TEST_P(Reloading, PlaysItsClipThenRunsOnWithAFullMagazine) {
    const ReloadClipCase& k = GetParam();
    Character& unit = MakeUnit({.ranged = true, .setup = [&](Character& u) {
                                    u.AmmoMaxCount = 6;
                                    u.AmmoCurrent = 0;
                                    u._isCrouching = k.crouching;
                                }});
    Step();
    unit.StartReloading();
    EXPECT_EQ(unit._action, &Character::ActionReloading);
    EXPECT_EQ(unit._animationAction, &Character::ActionAnimationReloading);
    EXPECT_TRUE(unit._animation->IsPlaying(k.clip));
    EXPECT_TRUE(unit.agent->IsStopped());
    StepSeconds(0.9);
    EXPECT_EQ(unit._action, &Character::ActionReloading);
    StepSeconds(0.2);
    EXPECT_EQ(unit._action, &Character::ActionRunningToOpponent);
    EXPECT_EQ(unit.AmmoCurrent, 6);
}

// The stance changes which clip plays; the timing and the refill are expected to be the same for
// both.
INSTANTIATE_TEST_SUITE_P(Stances, Reloading,
                         ::testing::Values(ReloadClipCase{false, "Reload"},
                                           ReloadClipCase{true, "CrouchReload"}));

}  // namespace
