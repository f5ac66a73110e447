// The ranged weapon: launch force and where the projectile lands, the shoot routine's rate of
// fire, muzzle flashes, animation-event shots and grenade throws.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "WeaponTestSupport.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "units/Arrow.h"
#include "units/Grenade.h"
#include "units/ShootArrowAnimationEvent.h"
#include "units/archer.h"

namespace {

using engine::Object;
using game::archer;
using game::Character;
using weapontest::Side;

constexpr float kSpawnerHeight = 1.4f;
constexpr float kArrowRadius = 0.05f;
constexpr float kGravity = 9.81f;

class WeaponTest : public weapontest::WeaponWorldTest {
protected:
    // A ranged unit at `pos` facing +z, with a projectile spawner in its hand and a test arrow.
    archer& Shooter(Side side, const glm::vec3& pos) {
        Character& c = Unit(side, pos);
        shooter = &c;
        Object& root = c.GetObject();
        Object& spawner = World().CreateObject("Spawner", &root.GetTransform());
        spawner.GetTransform().SetLocalPosition({0.f, kSpawnerHeight, 0.f});
        Object& grenadePos = World().CreateObject("GrenadePos", &root.GetTransform());
        grenadePos.GetTransform().SetLocalPosition({0.f, 1.7f, 0.f});
        auto& a = root.AddComponent<archer>();
        a.arrow = "Test/Arrow";
        a.arrowSpawner = spawner;
        a._grenadePos = grenadePos;
        a._character = c;
        c._archer = a;
        return a;
    }

    void RegisterArrow(bool withBody = true) {
        engine::RegisterTemplate("Test/Arrow", [this, withBody](Object& root) {
            launched.push_back(root);
            launchTimes.push_back(World().Time());
            if (withBody) {
                root.AddComponent<engine::Rigidbody>().SetContinuous(true);
                auto& s = root.AddComponent<engine::SphereCollider>();
                s.SetTrigger(true);
                s.SetRadius(kArrowRadius);
            }
            auto& arrow = root.AddComponent<game::Arrow>();
            arrow._hitFx = "Test/Hit";
        });
    }

    Character* shooter = nullptr;
    std::vector<engine::Ref<Object>> launched;
    std::vector<double> launchTimes;
};

struct LaunchCase {
    float distance;
    float aimHeight;  // of the opponent above the shooter
};

class WeaponLaunchTest : public WeaponTest, public ::testing::WithParamInterface<LaunchCase> {};

// The projectile leaves with the launch force for its distance and height, applied over one
// physics step, and then falls where a ballistic flight from the spawner says it lands.
TEST_P(WeaponLaunchTest, ProjectileGetsTheLaunchForceAndLandsWhereBallisticsSays) {
    const LaunchCase p = GetParam();
    Ground();
    RegisterArrow();
    auto hits = CountSpawns("Test/Hit");
    archer& a = Shooter(Side::Player, {0.f, 0.f, 0.f});
    // The opponent stands along +x: the shot turns the shooter towards it first.
    Character& target = Unit(Side::Enemy, {p.distance, p.aimHeight, 0.f});
    shooter->currentTarget = target;
    Step();

    // The shot starts in a frame's update, as the attack state starts it; the force follows in
    // that frame's late update and acts over the projectile's first physics step.
    shooter->IsAttacking = true;
    Step();
    const uint64_t stepsBefore = Physics().StepCount();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_FALSE(a.addArrowForce);
    const float s = std::hypot(p.distance, p.aimHeight);
    EXPECT_NEAR(a.shootingForce, s, 1e-4f);

    // Facing +x, the local force (0, dy*45 + s*12, s*55) points along world (s*55, …, 0).
    const glm::vec3 local = archer::LaunchForce(s, p.aimHeight);
    const glm::vec3 world(local.z, local.y, 0.f);
    engine::Rigidbody* body = launched[0]->GetComponent<engine::Rigidbody>();
    while (Physics().StepCount() == stepsBefore) {
        Step();
    }
    ASSERT_EQ(Physics().StepCount(), stepsBefore + 1);
    const float dt = World().FixedDeltaTime();
    const glm::vec3 v0 = world * dt / body->Mass();
    EXPECT_NEAR(body->Velocity().x, v0.x, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, v0.y - kGravity * dt, 1e-3f);
    EXPECT_NEAR(body->Velocity().z, 0.f, 1e-4f);

    // Free flight from the spawner until the arrow's sphere touches the floor.
    const float y0 = kSpawnerHeight - kArrowRadius;
    const float t = (v0.y + std::sqrt(v0.y * v0.y + 2.f * kGravity * y0)) / kGravity;
    const float landX = v0.x * t;
    StepSeconds(3.0);
    ASSERT_EQ(hits->count, 1) << "the arrow hits the floor once";
    // Within a step's travel: the contact is seen after the step that crosses the floor.
    EXPECT_NEAR(hits->at[0].x, landX, v0.x * dt + 0.05f);
    EXPECT_NEAR(hits->at[0].z, 0.f, 1e-3f);
    EXPECT_FALSE(launched[0]) << "a projectile that hits the floor is gone";
}

INSTANTIATE_TEST_SUITE_P(Distances, WeaponLaunchTest,
                         ::testing::Values(LaunchCase{10.f, 0.f}, LaunchCase{20.f, 0.f},
                                           LaunchCase{12.f, 2.f}, LaunchCase{6.f, -1.f}));

TEST_F(WeaponTest, TenMetresAwayOnLevelGroundTheLaunchIs120UpAnd550Forward) {
    EXPECT_EQ(archer::LaunchForce(10.f, 0.f), glm::vec3(0.f, 120.f, 550.f));
}

TEST_F(WeaponTest, WithoutAnOpponentTheShotAimsAtTheCastlePosition) {
    RegisterArrow();
    archer& a = Shooter(Side::Player, {0.f, 0.f, 0.f});
    shooter->castleAttackPosition = {0.f, 0.f, 30.f};
    Step();
    a.StartRoutine(a.ShootRoutine());
    Step();
    EXPECT_NEAR(a.shootingForce, 30.f, 1e-4f);
}

// The shoot routine's gate: one launch per kArrowInterval at most, and it reopens after each.
TEST_F(WeaponTest, ClipModeShootsAtAFixedRateWhileAttacking) {
    RegisterArrow(false);
    archer& a = Shooter(Side::Player, {0.f, 0.f, 0.f});
    Character& target = Unit(Side::Enemy, {0.f, 0.f, 12.f});
    shooter->currentTarget = target;
    Step();
    shooter->IsAttacking = true;
    for (int f = 0; f < 180; ++f) {
        a.ArcherCanShoot = true;  // every attack clip asks for a shot at once
        Step();
    }
    // 3 s at one shot per 0.45 s, rounded to frames: 6 or 7 shots, never closer than the gate.
    EXPECT_GE(launched.size(), 6u);
    EXPECT_LE(launched.size(), 7u);
    for (size_t i = 1; i < launchTimes.size(); ++i) {
        EXPECT_GE(launchTimes[i] - launchTimes[i - 1], archer::kArrowInterval - 1e-6);
    }
    for (const auto& arrow : launched) {
        if (arrow) {
            EXPECT_EQ(arrow->GetComponent<game::Arrow>()->arrowOwner.Get(), &a.GetObject());
        }
    }
}

TEST_F(WeaponTest, ClipModeGoesIdleWhenForcedToStop) {
    RegisterArrow(false);
    archer& a = Shooter(Side::Player, {0.f, 0.f, 0.f});
    Step();
    shooter->IsAttacking = true;
    Step();
    EXPECT_EQ(a._actionLegacy, &archer::ActionShooting);
    EXPECT_TRUE(a.shooting);
    a.ForceStopShooting();
    EXPECT_EQ(a._actionLegacy, &archer::ActionNotShooting);
    // The unit went to its idle animation state, which clears IsAttacking.
    EXPECT_FALSE(shooter->IsAttacking);
}

TEST_F(WeaponTest, MuzzleFlashesAlternateAndIgnoreChangesWithinTheInterval) {
    archer& a = Shooter(Side::Player, {0.f, 0.f, 0.f});
    Object& flashA = World().CreateObject("FlashA");
    Object& flashB = World().CreateObject("FlashB");
    a._muzzleFlash = flashA;
    a._muzzleFlashB = flashB;
    Step();  // the start switches the first flash off and arms the second
    EXPECT_FALSE(flashA.ActiveSelf());
    EXPECT_TRUE(flashB.ActiveSelf());
    StepSeconds(0.3);

    a.SetShootParticles(false);  // second flash off
    EXPECT_FALSE(flashB.ActiveSelf());
    a.SetShootParticles(true);  // within 0.25 s: ignored
    EXPECT_FALSE(flashA.ActiveSelf());
    StepSeconds(0.3);
    a.SetShootParticles(true);  // first flash on
    EXPECT_TRUE(flashA.ActiveSelf());
    StepSeconds(0.1);
    a.SetShootParticles(false);  // ignored: the flash stays on
    EXPECT_TRUE(flashA.ActiveSelf());
    StepSeconds(0.2);
    a.SetShootParticles(true);  // the second one again
    EXPECT_TRUE(flashB.ActiveSelf());
    EXPECT_TRUE(flashA.ActiveSelf());
}

TEST_F(WeaponTest, AnimationEventShotsSpendAmmunitionAndReloadWhenEmpty) {
    RegisterArrow(false);
    archer& a = Shooter(Side::Enemy, {0.f, 0.f, 0.f});
    auto& relay = a.GetObject().AddComponent<game::ShootArrowAnimationEvent>();
    relay._archer = a;
    Character& target = Unit(Side::Player, {0.f, 0.f, 12.f});
    shooter->currentTarget = target;
    shooter->AmmoMaxCount = 5;
    shooter->AmmoCurrent = 2;
    Step();

    // Not gated: two events in one frame launch two projectiles, launched by an enemy.
    a.GetObject().SendMessage("OnShoot");
    a.GetObject().SendMessage("OnShoot");
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_TRUE(launched[1]->GetComponent<game::Arrow>()->IsZombie);
    EXPECT_EQ(shooter->AmmoCurrent, 0);

    // Empty: the next event reloads instead of launching.
    a.GetObject().SendMessage("OnShoot");
    EXPECT_EQ(launched.size(), 2u);
    EXPECT_EQ(shooter->AmmoCurrent, shooter->AmmoMaxCount);
    EXPECT_EQ(shooter->_action, &Character::ActionReloading);
}

struct ThrowCase {
    const char* name;
    bool targetDies;
    glm::vec3 expectedDirection;
};

class WeaponThrowTest : public WeaponTest, public ::testing::WithParamInterface<ThrowCase> {};

// The grenade flies at the opponent as it stands at release, or where it stood when the throw
// began if it died during the wind-up.
TEST_P(WeaponThrowTest, GrenadeFliesAtTheOpponentOrWhereItStood) {
    const ThrowCase p = GetParam();
    archer& a = Shooter(Side::Army, {0.f, 0.f, 0.f});
    Character& target = Unit(Side::Player, {8.f, 0.f, 0.f});
    shooter->currentTarget = target;
    Step();

    a.StartActionThrowGrenade();
    EXPECT_TRUE(a.shooting);
    EXPECT_EQ(a._oldEnemyPos, glm::vec3(8.f, 0.f, 0.f));
    StepSeconds(0.3);
    target.GetTransform().SetPosition({0.f, 0.f, 8.f});
    if (p.targetDies) {
        World().Destroy(target.GetObject());
    }
    StepSeconds(0.35);  // past the release at 0.6 s
    ASSERT_EQ(CountNamed("GrenadeExplosive"), 1);
    Object* g = World().Find("GrenadeExplosive");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->GetComponent<game::Grenade>()->IsArmy);
    EXPECT_FALSE(g->GetComponent<game::Grenade>()->IsZombie);
    EXPECT_TRUE(a._grenadeThrown);

    const glm::vec3 v = g->GetComponent<engine::Rigidbody>()->Velocity();
    const glm::vec3 flat(v.x, 0.f, v.z);
    ASSERT_GT(glm::length(flat), 0.f);
    EXPECT_NEAR(glm::dot(glm::normalize(flat), p.expectedDirection), 1.f, 1e-4f);
    // A whole-number force from 700 to 899 over one physics step on a 1 kg grenade.
    const float dt = World().FixedDeltaTime();
    EXPECT_GE(glm::length(flat), 700.f * dt * 0.97f);  // a little drag since
    EXPECT_LT(glm::length(flat), 900.f * dt);

    StepSeconds(1.2);
    EXPECT_FALSE(a.shooting) << "the throw routine ends 1 s after the release";
}

INSTANTIATE_TEST_SUITE_P(Targets, WeaponThrowTest,
                         ::testing::Values(ThrowCase{"Alive", false, {0.f, 0.f, 1.f}},
                                           ThrowCase{"DiedDuringWindUp", true, {1.f, 0.f, 0.f}}),
                         [](const ::testing::TestParamInfo<ThrowCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
