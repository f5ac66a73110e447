// Projectiles and explosives: arrow hits and splash, grenade damage and radius, homing energy
// balls and their emitter, and units that blow themselves up.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "WeaponTestSupport.h"
#include "audio/GameSounds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "units/Arrow.h"
#include "units/BasePiece.h"
#include "units/DestroyAfterTime.h"
#include "units/EnergyBall.h"
#include "units/ExplodeNearEnemy.h"
#include "units/Grenade.h"
#include "units/ShootEnergyBall.h"

namespace {

using engine::Object;
using game::Arrow;
using game::Character;
using game::GameModel;
using game::UnitTypes;
using weapontest::Side;

// Builds small worlds of units and base pieces, sends arrows, grenades, energy balls or a
// self-destructing unit into them, and steps the clock until the effect is due. Results are read
// from the victims' lives, from the transform tree and from counters that CountSpawns sets up
// before the spawns they are to see. The sides come from the GameModel registries, which units
// join when they are made, so the units a test places also decide targets and grenade multipliers.
// A projectile or its trail can be destroyed by the very step under test, so handles or lookups by
// name are used where the object may be gone.
class ProjectileTest : public weapontest::WeaponWorldTest {
protected:
    // A projectile at pos flying with velocity v (no gravity), with a hit effect and a trail.
    Arrow& Projectile(const glm::vec3& pos, const glm::vec3& v = glm::vec3(0.f)) {
        // The scope stays open until the return, so the body, the collider, the trail and the
        // arrow's own fields are all filled in before it ends.
        engine::World::BuildScope scope(World());
        Object& o = World().CreateObject("Projectile");
        o.GetTransform().SetPosition(pos);
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        // At 20 units a second and 60 steps a second an arrow moves a third of a unit per step,
        // more than its 0.2 diameter. Without continuous detection it could pass through something
        // thin between two steps.
        body.SetContinuous(true);
        body.SetVelocity(v);
        auto& sphere = o.AddComponent<engine::SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(0.1f);
        // The trail is a child of the projectile and would be destroyed along with it, so a hit
        // has to detach it before it can fade by itself.
        Object& trail = World().CreateObject("Trail", &o.GetTransform());
        trail.AddComponent<engine::ParticleEffect>();
        auto& a = o.AddComponent<Arrow>();
        a._hitFx = "Test/Hit";
        a._detachableParticles = trail;
        return a;
    }
};

// The times rest on a flight of at most 0.25 s (5 units at 20 a second). The arrow is looked for
// 1.6 s after launch: a 1.5 s life counted from launch is over by then, while one restarted at the
// hit would still be running. The trail is looked for at about 5.6 s, past the hit plus 5 s.
TEST_F(ProjectileTest, ArrowSticksInAnEnemyAndLeavesItsTrail) {
    auto hits = CountSpawns("Test/Hit");
    Character& enemy = Unit(Side::Enemy, {5.f, 0.f, 0.f}, false, true);
    Arrow& a = Projectile({0.f, 1.f, 0.f}, {20.f, 0.f, 0.f});
    // Taken before the hit because the arrow, and its field with it, is destroyed during the test
    // while the trail must still be checked.
    engine::Ref<Object> trail = a._detachableParticles;
    StepSeconds(0.5);

    ASSERT_EQ(hits->count, 1);
    EXPECT_TRUE(a.HasHit());
    EXPECT_TRUE(a._createdFX);
    EXPECT_EQ(a.GetTransform().Parent(), &enemy.GetTransform()) << "it sticks in the unit";
    auto* body = a.GetObject().GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), glm::vec3(0.f));

    // The trail stays where the hit was, no longer emitting, and goes 5 s later.
    ASSERT_TRUE(trail);
    // No parent means the trail no longer depends on the arrow, which is destroyed about 3.5 s
    // before it.
    EXPECT_EQ(trail->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(trail->GetComponent<engine::ParticleEffect>()->EmissionEnabled());
    ASSERT_NE(trail->GetComponent<game::DestroyAfterTime>(), nullptr);
    EXPECT_FLOAT_EQ(trail->GetComponent<game::DestroyAfterTime>()->TimerMax, 5.f);

    // The stuck arrow moves with its unit until its 1.5 s are over.
    enemy.GetTransform().SetPosition({5.f, 0.f, 3.f});
    Step();
    EXPECT_NEAR(a.GetTransform().Position().z, 3.f, 1e-4f);
    StepSeconds(1.1);
    EXPECT_FALSE(World().Find("Projectile"));
    StepSeconds(4.0);
    EXPECT_FALSE(trail) << "the trail is gone 5 s after the hit";
}

struct ContactCase {
    const char* name;
    const char* tag;
    bool isLauncher;
    bool destroyOnEnemy;
    bool hits;       // a hit effect appears
    bool destroyed;  // the projectile is gone right after
};

class ProjectileContactTest : public ProjectileTest,
                              public ::testing::WithParamInterface<ContactCase> {};

// What a projectile does on touching each kind of object.
TEST_P(ProjectileContactTest, ReactsByWhatItTouches) {
    const ContactCase p = GetParam();
    auto hits = CountSpawns("Test/Hit");
    // The box spans -1 to 1 on each axis and the projectile sits at height 0.5 with no velocity,
    // so contact comes from the overlap alone and the tag, launcher and flag decide the outcome.
    Object& other = World().CreateObject("Other");
    other.SetTag(p.tag);
    other.GetTransform().SetPosition({0.f, 0.f, 0.f});
    other.AddComponent<engine::BoxCollider>().SetSize({2.f, 2.f, 2.f});
    Arrow& a = Projectile({0.f, 0.5f, 0.f});  // overlapping it from the start
    a._destroyOnEnemyCollision = p.destroyOnEnemy;
    // Set before the first step, since contacts are only handled once the world steps.
    if (p.isLauncher) {
        a.arrowOwner = other;
    }
    // Held by handle: a projectile destroyed by the contact must not be read afterwards.
    const engine::Ref<Arrow> arrow(a);
    Step(3);
    EXPECT_EQ(hits->count, p.hits ? 1 : 0);
    EXPECT_EQ(World().Find("Projectile") == nullptr, p.destroyed);
    EXPECT_EQ(arrow.IsAlive(), !p.destroyed);
    if (const Arrow* live = arrow.Get()) {
        EXPECT_EQ(live->HasHit(), p.hits);
    }
}

// OwnLauncher has the same tag as Enemy, so its row shows that the launcher check wins over the
// tag. Ground destroys the projectile even with destroyOnEnemy false; that flag only matters for
// the Enemy rows. PlayerUnit is passed through because IsZombie is left unset here, which makes
// the shot the player's.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ProjectileContactTest,
    ::testing::Values(ContactCase{"Enemy", "Enemy", false, false, true, false},
                      ContactCase{"EnemyVanish", "Enemy", false, true, true, true},
                      ContactCase{"OwnLauncher", "Enemy", true, false, false, false},
                      ContactCase{"Ground", "Battle ground", false, false, true, true},
                      ContactCase{"Untagged", "Untagged", false, false, false, false},
                      ContactCase{"PlayerUnit", "Player", false, false, false, false}),
    [](const ::testing::TestParamInfo<ContactCase>& c) { return std::string(c.param.name); });

// A piece of the other side's base stops a shot (it sticks in it, or vanishes) and takes its
// splash; a piece of the launcher's own base lets it pass.
TEST_F(ProjectileTest, ShotsStopAtTheOtherSidesBasePiecesAndSplashThem) {
    struct Case {
        const char* tag;
        bool launchedByEnemy;
        bool hits;
    };
    // The four rows cross both piece tags with both launchers. The tag alone decides nothing:
    // "Player Castle" stops an enemy's shot and lets the player's own through.
    for (const Case& c : {Case{"Enemy Castle", false, true}, Case{"Player Castle", true, true},
                          Case{"Player Castle", false, false}, Case{"Enemy Castle", true, false}}) {
        // Made anew in each pass, so the count starts again from zero.
        auto hits = CountSpawns("Test/Hit");
        Object* pieceObject = nullptr;
        game::BasePiece* piece = nullptr;
        {
            // The inner block closes the scope before the step that follows, so the piece has its
            // tag, collider and lives by the time it is first stepped.
            engine::World::BuildScope scope(World());
            pieceObject = &World().CreateObject("Piece");
            pieceObject->SetTag(c.tag);
            pieceObject->AddComponent<engine::BoxCollider>().SetSize({2.f, 2.f, 2.f});
            piece = &pieceObject->AddComponent<game::BasePiece>();
            piece->lives = 100.f;
        }
        Step();
        Arrow& a = Projectile({0.f, 0.5f, 0.f});
        a.IsZombie = c.launchedByEnemy;
        a._splashDamage = true;
        a._splashDamageRadius = 5.f;
        a._splashDamageAmount = 30.f;
        Step(3);
        EXPECT_EQ(hits->count, c.hits ? 1 : 0) << c.tag << " " << c.launchedByEnemy;
        EXPECT_EQ(a.HasHit(), c.hits);
        // One splash of 30 takes 100 to 70. A second splash from the same contact would leave 40,
        // and a shot that passes must leave all 100.
        EXPECT_FLOAT_EQ(piece->lives, c.hits ? 70.f : 100.f);
        if (c.hits) {
            EXPECT_EQ(a.GetTransform().Parent(), &pieceObject->GetTransform());
        }
        // Both objects go before the next pass; a piece left at the origin would also touch the
        // next projectile and share its splash.
        World().Destroy(*pieceObject);
        World().Destroy(a.GetObject());
        Step();
    }
}

// The projectile overlaps the body of an enemy unit, which would normally be a hit. The owner is
// only the hand, a child of that unit, so the launcher check has to recognise the parent as well.
TEST_F(ProjectileTest, LauncherPartsAreTheLauncherToo) {
    auto hits = CountSpawns("Test/Hit");
    Character& shooter = Unit(Side::Enemy, {0.f, 0.f, 0.f}, false, true);
    Object& hand = World().CreateObject("Hand", &shooter.GetTransform());
    Arrow& a = Projectile({0.f, 1.f, 0.f});
    a.arrowOwner = hand;  // the weapon sits on a child of the unit
    Step(3);
    EXPECT_EQ(hits->count, 0);
}

// The splash radius of 1.5 keeps the second unit, 10 away, out of the first hit. Moving the first
// unit then carries the stuck arrow to x = 10, inside the second one. A contact that still counted
// would splash again and take both units down by another 10.
TEST_F(ProjectileTest, AfterTheFirstHitEveryContactIsIgnored) {
    auto hits = CountSpawns("Test/Hit");
    Character& first = Unit(Side::Enemy, {0.f, 0.f, 0.f}, false, true);
    Character& second = Unit(Side::Enemy, {10.f, 0.f, 0.f}, false, true);
    Arrow& a = Projectile({0.f, 1.f, 0.f});
    a._splashDamage = true;
    a._splashDamageRadius = 1.5f;
    a._splashDamageAmount = 10.f;
    Step(3);
    ASSERT_EQ(hits->count, 1);
    EXPECT_FLOAT_EQ(first.lives, 90.f);
    // The unit carries its arrow into another one: nothing more happens.
    first.GetTransform().SetPosition({10.f, 0.f, 0.3f});
    Step(3);
    EXPECT_EQ(hits->count, 1);
    EXPECT_FLOAT_EQ(second.lives, 100.f);
    EXPECT_FLOAT_EQ(first.lives, 90.f);
}

TEST_F(ProjectileTest, ArrowWithoutHitEffectStillHitsOnce) {
    Character& first = Unit(Side::Enemy, {0.f, 0.f, 0.f}, false, true);
    Unit(Side::Enemy, {0.f, 0.f, 0.5f}, false, true);  // two units touched in the same step
    Arrow& a = Projectile({0.f, 1.f, 0.2f});
    // With no effect name nothing is spawned and _createdFX stays false, so the guard against a
    // second hit must rest on HasHit and not on the effect. Both units are within the splash
    // radius, so two counted contacts would leave 80.
    a._hitFx.clear();
    a._splashDamage = true;
    a._splashDamageRadius = 5.f;
    a._splashDamageAmount = 10.f;
    Step(3);
    EXPECT_TRUE(a.HasHit());
    EXPECT_FALSE(a._createdFX);
    EXPECT_FLOAT_EQ(first.lives, 90.f) << "one splash, not one per contact";
}

// At height 50 there is nothing to touch, so only the timer can end the arrow. The two looks, at
// 1.45 s and 1.55 s, bracket the 1.5 s.
TEST_F(ProjectileTest, ArrowVanishesAfterItsLifetime) {
    Projectile({0.f, 50.f, 0.f}, {0.f, 0.f, 1.f});
    StepSeconds(1.45);
    EXPECT_TRUE(World().Find("Projectile"));
    StepSeconds(0.1);
    EXPECT_FALSE(World().Find("Projectile"));
}

// Splash of 20 at radius 20, from a projectile landing at the origin: strictly inside counts.
TEST_F(ProjectileTest, SplashHitsTheLaunchersTargetsStrictlyInsideTheRadius) {
    Ground();
    // Unit positions are given as offsets from this point, height included, so the distances are
    // exact: 19.9 is inside the radius of 20, and 20 itself is outside.
    const glm::vec3 hit{0.f, 0.05f, 0.f};
    Character& near = Unit(Side::Enemy, hit + glm::vec3(19.9f, 0.f, 0.f));
    Character& edge = Unit(Side::Enemy, hit + glm::vec3(0.f, 0.f, 20.f));
    Character& army = Unit(Side::Army, hit + glm::vec3(-3.f, 0.f, 0.f));
    Character& friendly = Unit(Side::Player, hit + glm::vec3(1.f, 0.f, 0.f));
    Character& gone = Unit(Side::Enemy, hit + glm::vec3(2.f, 0.f, 0.f));
    // The splash has to pass over this dead entry without reading a unit from it.
    World().Destroy(gone.GetObject());  // its registry entry stays behind
    Step();

    Arrow& a = Projectile(hit);
    a._splashDamage = true;
    Step(3);
    EXPECT_FALSE(World().Find("Projectile"));
    EXPECT_FLOAT_EQ(near.lives, 80.f);
    EXPECT_FLOAT_EQ(edge.lives, 100.f);
    EXPECT_FLOAT_EQ(army.lives, 80.f);
    EXPECT_FLOAT_EQ(friendly.lives, 100.f);

    // An enemy's projectile hurts the player's side (and the army) instead.
    Arrow& b = Projectile(hit);
    b._splashDamage = true;
    b.IsZombie = true;
    Step(3);
    EXPECT_FLOAT_EQ(friendly.lives, 80.f);
    EXPECT_FLOAT_EQ(army.lives, 60.f);
    EXPECT_FLOAT_EQ(near.lives, 80.f);
}

// ---- grenades ----

TEST_F(ProjectileTest, GrenadeMultiplierGrowsWhileThePlayersArmyIsSmall) {
    struct Case {
        size_t troops, targets;
        float multiplier;
    };
    // The rows fit three separate doublings: very few troops, up to 5 troops that are outnumbered,
    // and fewer than 10 troops facing more than twice their number. So 2 against 10 gets all
    // three, 8, and 5 against 11 gets two, 4. The limits are strict: 9 against 19 doubles but 9
    // against 18 does not, and 3 against 3 gets nothing.
    const Case cases[] = {{2, 10, 8.f}, {5, 6, 2.f},  {5, 11, 4.f}, {9, 19, 2.f}, {9, 18, 1.f},
                          {1, 1, 2.f},  {20, 5, 1.f}, {0, 0, 2.f},  {3, 3, 1.f},  {6, 13, 2.f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game::Grenade::DamageMultiplier(c.troops, c.targets), c.multiplier)
            << c.troops << " troops, " << c.targets << " targets";
    }
}

TEST_F(ProjectileTest, GrenadeBlastsAfterItsFuseWithinItsRadius) {
    auto blasts = CountSpawns("Game/Explosion3");
    // The player has 2 troops and 10 targets: damage up to 5 × 2 × 2 × 2 = 40 each.
    Unit(Side::Player, {100.f, 0.f, 0.f});
    Unit(Side::Player, {100.f, 0.f, 5.f});
    std::vector<Character*> inside;
    for (int i = 0; i < 8; ++i) {
        // The direction (0.6, 0.8) has length 1, so d is the true distance from the blast. The
        // last one, i = 7, stands at 2 + 16.8 = 18.8, still inside 20.
        const float d = 2.f + 2.4f * i;  // 2 … 18.8
        inside.push_back(&Unit(Side::Enemy, {d * 0.6f, 0.f, d * 0.8f}));
    }
    Character& atEdge = Unit(Side::Enemy, {0.f, 0.f, -20.f});
    Character& outside = Unit(Side::Enemy, {25.f, 0.f, 0.f});
    // Eight inside, one at the edge and one outside make the 10 targets that the multiplier of 8
    // depends on. The two player units stand 100 away, where they count as troops but are out of
    // the blast.
    ASSERT_EQ(GameModel::PlayerTargets.size(), 10u);

    Object& g = *World().Instantiate("Game/GrenadeExplosive", {0.f, 0.f, 0.f});
    g.GetComponent<engine::Rigidbody>()->SetKinematic(true);  // stays where it was thrown
    StepSeconds(1.25);
    EXPECT_EQ(blasts->count, 0);
    for (Character* c : inside) {
        EXPECT_FLOAT_EQ(c->lives, 100.f);
    }
    StepSeconds(0.1);
    ASSERT_EQ(blasts->count, 1);
    EXPECT_NEAR(glm::distance(blasts->at[0], glm::vec3(0.f)), 0.f, 1e-4f);
    EXPECT_FALSE(World().Find("GrenadeExplosive"));

    float most = 0.f;
    for (Character* c : inside) {
        const float taken = 100.f - c->lives;
        EXPECT_GE(taken, 0.f);
        EXPECT_LE(taken, 40.f);
        // Damage varies from unit to unit and may be small, so single units are only held to the
        // range 0 to 40. The largest must exceed 5, the most a grenade could do without a
        // multiplier.
        most = std::max(most, taken);
    }
    EXPECT_GT(most, 5.f) << "the small-army multipliers apply";
    EXPECT_FLOAT_EQ(atEdge.lives, 100.f);
    EXPECT_FLOAT_EQ(outside.lives, 100.f);
}

// The small-army boost is the losing player's: an opponent's grenade among the player's last
// units takes at most its plain 5 from each, while the player's own is boosted (the test above).
TEST_F(ProjectileTest, AnOpponentsGrenadeGetsNoSmallArmyBoost) {
    std::vector<Character*> mine = {&Unit(Side::Player, {2.f, 0.f, 0.f}),
                                    &Unit(Side::Player, {0.f, 0.f, 2.f})};
    for (int i = 0; i < 10; ++i) {
        // These stand 60 to 78 away, beyond the blast. They are here only for their number, which
        // brings the player's multiplier to 8.
        Unit(Side::Enemy, {60.f + 2.f * i, 0.f, 0.f});
    }
    ASSERT_EQ(game::Grenade::DamageMultiplier(GameModel::PlayerTroops.size(),
                                              GameModel::PlayerTargets.size()),
              8.f);
    float most = 0.f;
    // Damage varies, so one throw could stay under 5 by chance even with a boost; eight throws at
    // two units make that unlikely. Lives are reset before each blast so that the difference is
    // one grenade's damage.
    for (int throwN = 0; throwN < 8; ++throwN) {
        Object& g = *World().Instantiate("Game/GrenadeExplosive", {0.f, 0.f, 0.f});
        g.GetComponent<engine::Rigidbody>()->SetKinematic(true);
        g.GetComponent<game::Grenade>()->IsZombie = true;
        for (Character* c : mine) {
            c->lives = 100.f;
        }
        StepSeconds(1.4);
        for (Character* c : mine) {
            EXPECT_GE(100.f - c->lives, 0.f);
            EXPECT_LE(100.f - c->lives, 5.f);
            most = std::max(most, 100.f - c->lives);
        }
    }
    EXPECT_GT(most, 0.f) << "it does hurt";
}

struct BlastSideCase {
    const char* name;
    bool isArmy, isZombie;
    bool hurtsPlayer, hurtsEnemy, hurtsArmy;
};

class GrenadeSideTest : public ProjectileTest,
                        public ::testing::WithParamInterface<BlastSideCase> {};

// All three units stand 3 from the blast, so distance plays no part and the two flags alone decide
// who is hurt. In each row the thrower's own side is spared and the other two are hit.
TEST_P(GrenadeSideTest, GrenadeHurtsItsThrowersTargets) {
    const BlastSideCase p = GetParam();
    Character& player = Unit(Side::Player, {3.f, 0.f, 0.f});
    Character& enemy = Unit(Side::Enemy, {-3.f, 0.f, 0.f});
    Character& army = Unit(Side::Army, {0.f, 0.f, 3.f});
    Object& g = *World().Instantiate("Game/GrenadeExplosive", {0.f, 0.f, 0.f});
    g.GetComponent<engine::Rigidbody>()->SetKinematic(true);
    g.GetComponent<game::Grenade>()->IsArmy = p.isArmy;
    g.GetComponent<game::Grenade>()->IsZombie = p.isZombie;
    StepSeconds(1.5);
    EXPECT_EQ(player.lives < 100.f, p.hurtsPlayer);
    EXPECT_EQ(enemy.lives < 100.f, p.hurtsEnemy);
    EXPECT_EQ(army.lives < 100.f, p.hurtsArmy);
}

INSTANTIATE_TEST_SUITE_P(Throwers, GrenadeSideTest,
                         ::testing::Values(BlastSideCase{"Player", false, false, false, true, true},
                                           BlastSideCase{"Enemy", false, true, true, false, true},
                                           BlastSideCase{"Army", true, false, true, true, false}),
                         [](const ::testing::TestParamInfo<BlastSideCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(ProjectileTest, GrenadeBouncesAreHeard) {
    Ground();
    Object& board = World().CreateObject("Sounds");
    auto& sounds = board.AddComponent<game::GameSounds>();
    Step();
    ASSERT_EQ(game::GameSounds::Instance.Get(), &sounds);
    World().Instantiate("Game/GrenadeExplosive", {0.f, 1.f, 0.f});
    // Under ordinary gravity 0.3 s of fall covers about 0.44 of the 1 unit of height, and the
    // ground is reached by about 0.45 s. The next look, at 0.7 s, therefore comes after the first
    // bounce.
    StepSeconds(0.3);
    EXPECT_EQ(sounds._lastgrenadeBounceTime, 0.f) << "still falling";
    StepSeconds(0.4);
    EXPECT_GT(sounds._lastgrenadeBounceTime, 0.f);
}

// ---- energy balls ----

TEST_F(ProjectileTest, EnergyBallHomesOnTheNearestTargetAtItsSpeed) {
    // The farther enemy is made first, so taking the first registry entry would pick the wrong
    // one. The player's unit is nearer than both and must still be passed over.
    Character& far = Unit(Side::Enemy, {10.f, 0.f, 0.f});
    Character& near = Unit(Side::Enemy, {5.f, 0.f, 0.f});
    Unit(Side::Player, {1.f, 0.f, 0.f});  // on the ball's own side
    Object& ball = *World().Instantiate("Game/EnergyBall", {0.f, 0.f, 0.f});
    auto* e = ball.GetComponent<game::EnergyBall>();
    Step();
    EXPECT_EQ(e->currentTarget.Get(), &near.GetObject());

    const glm::vec3 from = ball.GetTransform().Position();
    Step(15);
    // The ball flies at a point 2 above the target's position. The first step has already moved it
    // along the line from the origin to that point, so the direction from there is still the same.
    const glm::vec3 aim(5.f, 2.f, 0.f);
    const glm::vec3 moved = ball.GetTransform().Position() - from;
    EXPECT_NEAR(glm::length(moved), 10.f * 15.f / 60.f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(aim)), 1.f, 1e-5f);
    StepSeconds(0.5);
    EXPECT_FALSE(World().Find("EnergyBall"));
    EXPECT_GE(near.lives, 100.f - 14.f);
    EXPECT_LE(near.lives, 100.f - 7.f);
    EXPECT_FLOAT_EQ(far.lives, 100.f);
}

struct BallVictimCase {
    UnitTypes type;
    float minTaken, maxTaken;
};

class EnergyBallVictimTest : public ProjectileTest,
                             public ::testing::WithParamInterface<BallVictimCase> {};

TEST_P(EnergyBallVictimTest, DamageDependsOnTheVictimsKind) {
    const BallVictimCase p = GetParam();
    // An enemy's ball goes for the player's side.
    Character& victim = Unit(Side::Player, {3.f, 0.f, 0.f}, false, false, p.type);
    Unit(Side::Enemy, {1.f, 0.f, 0.f});
    // Damage is rolled per ball, so ten shots sample the range. A ball starts at height 2, level
    // with its aim point, and covers the 3 units in 0.3 s, within the 0.5 s wait.
    for (int shot = 0; shot < 10; ++shot) {
        const float before = victim.lives;
        Object& ball = *World().Instantiate("Game/EnergyBall", {0.f, 2.f, 0.f});
        // Must come before the first step, when the ball picks its target; otherwise it would go
        // for the enemy unit standing at 1.
        ball.GetComponent<game::EnergyBall>()->SetIsEnemy();
        StepSeconds(0.5);
        ASSERT_FALSE(World().Find("EnergyBall"));
        const float taken = before - victim.lives;
        EXPECT_GE(taken, p.minTaken);
        EXPECT_LE(taken, p.maxTaken);
        EXPECT_EQ(taken, std::floor(taken)) << "whole lives";
    }
}

// The knight's 7 to 14 is the plain roll, bots take double, and a skeleton takes nothing at all.
INSTANTIATE_TEST_SUITE_P(Kinds, EnergyBallVictimTest,
                         ::testing::Values(BallVictimCase{UnitTypes::Knight, 7.f, 14.f},
                                           BallVictimCase{UnitTypes::Skeleton, 0.f, 0.f},
                                           BallVictimCase{UnitTypes::Bot, 14.f, 28.f},
                                           BallVictimCase{UnitTypes::BotAlien, 14.f, 28.f}));

TEST_F(ProjectileTest, EnergyBallWithoutTargetLeavesItsTrailToFade) {
    Object& ball = *World().Instantiate("Game/EnergyBall", {0.f, 0.f, 0.f});
    Object* trail = ball.GetTransform().Find("Trail")
                        ? &ball.GetTransform().Find("Trail")->GetObject()
                        : nullptr;
    ASSERT_NE(trail, nullptr);
    // The handle is needed because the trail outlives the ball and is then destroyed itself.
    engine::Ref<Object> trailRef = trail;
    Step(2);
    EXPECT_FALSE(World().Find("EnergyBall"));
    ASSERT_TRUE(trailRef);
    EXPECT_EQ(trailRef->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(trailRef->GetComponent<engine::ParticleEffect>()->EmissionEnabled());
    StepSeconds(5.1);
    EXPECT_FALSE(trailRef);
}

TEST_F(ProjectileTest, EnergyBallEndsWhenItsTargetDiesOrAfterTwentySeconds) {
    Character& target = Unit(Side::Enemy, {8.f, 0.f, 0.f});
    World().Instantiate("Game/EnergyBall", {0.f, 0.f, 0.f});
    Step(5);
    World().Destroy(target.GetObject());
    Step(2);
    EXPECT_FALSE(World().Find("EnergyBall"));

    // A target it can never catch: the ball gives up after 20 s.
    Character& runner = Unit(Side::Enemy, {30.f, 0.f, 0.f});
    World().Instantiate("Game/EnergyBall", {0.f, 0.f, 0.f});
    // The runner gains 0.5 per step, 30 units a second against the ball's 10, so the gap only
    // grows. The ball is looked for after 19 s and again after 21 s, either side of its limit.
    for (int f = 0; f < 19 * 60; ++f) {
        runner.GetTransform().Translate({0.5f, 0.f, 0.f});
        Step();
    }
    EXPECT_TRUE(World().Find("EnergyBall"));
    for (int f = 0; f < 2 * 60; ++f) {
        runner.GetTransform().Translate({0.5f, 0.f, 0.f});
        Step();
    }
    EXPECT_FALSE(World().Find("EnergyBall"));
    EXPECT_FLOAT_EQ(runner.lives, 100.f);
}

TEST_F(ProjectileTest, EmitterSendsABallEveryTwoSecondsForItsSide) {
    auto balls = CountSpawns("Game/EnergyBall");
    Character& caster = Unit(Side::Enemy, {0.f, 0.f, 0.f});
    Object& staff = World().CreateObject("Staff", &caster.GetTransform());
    staff.GetTransform().SetLocalPosition({0.f, 2.f, 0.f});
    // The emitter takes its side from this character, and the ball starts at the staff's height of
    // 2.
    staff.AddComponent<game::ShootEnergyBall>()._character = caster;
    StepSeconds(1.9);
    EXPECT_EQ(balls->count, 0);
    // By 4.1 s in all, balls are due at 2 s and 4 s, and the next one only at 6 s.
    StepSeconds(2.2);
    EXPECT_EQ(balls->count, 2);
    EXPECT_NEAR(balls->at[0].y, 2.f, 1e-4f);

    // The real ball of an enemy's emitter is marked as the enemy's, and goes for the player.
    Unit(Side::Player, {0.f, 0.f, 50.f});
    game::RegisterEffectTemplates();
    StepSeconds(2.0);
    auto all = World().FindObjectsOfType<game::EnergyBall>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]->_isEnemy);
}

// ---- self-destruct ----

TEST_F(ProjectileTest, ExploderBlowsUpNextToItsOpponent) {
    auto blasts = CountSpawns("Test/Blast");
    Character& bomber = Unit(Side::Enemy, {0.f, 0.f, 0.f});
    auto& bomb = bomber.GetObject().AddComponent<game::ExplodeNearEnemy>();
    bomb._character = bomber;
    bomb._explosion = "Test/Blast";
    Character& opponent = Unit(Side::Player, {6.5f, 0.f, 0.f});
    // This unit is within 5.9 from the start, yet no blast comes during the first three steps:
    // only the distance to currentTarget sets the bomb off. Once it goes off, everyone on the
    // other side strictly within 6 loses 25, which leaves out the unit at exactly 6.
    Character& close = Unit(Side::Player, {-5.9f, 0.f, 0.f});
    Character& edge = Unit(Side::Player, {0.f, 0.f, 6.f});
    Character& otherEnemy = Unit(Side::Enemy, {1.f, 0.f, 0.f});
    bomber.currentTarget = opponent;
    engine::Ref<Object> bomberObject = bomber.GetObject();
    Step(3);
    EXPECT_EQ(blasts->count, 0) << "the opponent is 6.5 away";

    opponent.GetTransform().SetPosition({5.9f, 0.f, 0.f});
    Step();
    EXPECT_EQ(blasts->count, 1);
    EXPECT_FLOAT_EQ(opponent.lives, 75.f);
    EXPECT_FLOAT_EQ(close.lives, 75.f);
    EXPECT_FLOAT_EQ(edge.lives, 100.f);
    EXPECT_FLOAT_EQ(otherEnemy.lives, 100.f);
    // The bomber died: out of the registries, its object gone (no death clip).
    EXPECT_FALSE(bomberObject);
    // PlayerTargets held both enemy units; the one left must be the bystander, which also shows
    // that the blast spared the bomber's own side.
    ASSERT_EQ(GameModel::PlayerTargets.size(), 1u);
    EXPECT_EQ(GameModel::PlayerTargets[0].Get(), &otherEnemy.GetObject());
    Step(5);
    EXPECT_EQ(blasts->count, 1);
}

// Enemy and comrade stand at the same distance of 3, so only their side can explain the
// difference. No explosion effect is named here, and the damage must not depend on one being set.
TEST_F(ProjectileTest, PlayersExploderSparesItsComrades) {
    Character& bomber = Unit(Side::Player, {0.f, 0.f, 0.f});
    auto& bomb = bomber.GetObject().AddComponent<game::ExplodeNearEnemy>();
    bomb._character = bomber;
    Character& enemy = Unit(Side::Enemy, {3.f, 0.f, 0.f});
    Character& comrade = Unit(Side::Player, {-3.f, 0.f, 0.f});
    bomber.currentTarget = enemy;
    Step();
    EXPECT_FLOAT_EQ(enemy.lives, 75.f);
    EXPECT_FLOAT_EQ(comrade.lives, 100.f);
}

}  // namespace
