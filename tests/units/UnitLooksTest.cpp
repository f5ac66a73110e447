// What the unit templates show of each kind: every projectile's hit leaves its effect, every kind
// carries the accessories its data gives it, and every ragdoll falls in one piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "UnitTestWorld.h"
#include "content/UnitAccessories.h"
#include "content/UnitData.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "engine/sound/SoundSource.h"
#include "units/AddRandomMeleeWeaponTemplates.h"
#include "units/Arrow.h"
#include "units/BloodyMesh.h"
#include "units/EnemyTail.h"
#include "units/EnemyTailMain.h"
#include "units/HealthBarsVisuals.h"
#include "units/RagdollController.h"
#include "units/RandomSprite.h"
#include "units/SetAgentRadiusOnAttack.h"
#include "units/SetRandomMaterial.h"
#include "units/SetRandomSkinnedMesh.h"
#include "units/ShootArrowAnimationEvent.h"
#include "units/SpikesRotateOnAttack.h"
#include "units/archer.h"

namespace {

using game::ArenaSide;
using game::Character;
using game::UnitData;

class UnitLooks : public unittest::UnitWorldTest {
protected:
    void SetUp() override {
        unittest::UnitWorldTest::SetUp();
        BuildArena();
    }
    Character& Spawn(const char* kind, ArenaSide side, const glm::vec3& at) {
        const UnitData* u = game::GetUnitData().Find(std::string_view(kind));
        engine::Object* o = game::SpawnArenaUnit(u->type, side, at);
        Character& c = *o->GetComponent<Character>();
        // These stand where they are put: the spawn watchdog, set when they start, would take
        // them away.
        Step();
        c.CancelInvoke("CheckStartPos");
        return c;
    }
    static engine::Object* Child(engine::Object& o, const char* name) {
        engine::Transform* t = o.GetTransform().Find(name);
        return t ? &t->GetObject() : nullptr;
    }
};

struct HitCase {
    const char* projectile;
    const char* ground;   // effect on the field's floor
    const char* bleeder;  // on a unit that bleeds
    const char* machine;  // on a unit that does not
};

class ProjectileHits : public UnitLooks, public ::testing::WithParamInterface<HitCase> {};

// A shot that lands leaves its mark where it lands: blood only from what bleeds.
TEST_P(ProjectileHits, EachHitSpawnsItsEffect) {
    const HitCase c = GetParam();
    Character& zombie = Spawn("Zombie3", ArenaSide::Enemy, {120, 0, 8});
    Character& robot = Spawn("Bot", ArenaSide::Enemy, {120, 0, 16});
    Step();
    const glm::vec3 side{20.f, 0.f, 0.f};
    const struct {
        glm::vec3 at;
        glm::vec3 velocity;
        glm::vec3 hit;
        const char* effect;
    } shots[] = {{{100.f, 1.f, 12.f}, {0.f, -20.f, 0.f}, {100.f, 0.f, 12.f}, c.ground},
                 {zombie.GetTransform().Position() + glm::vec3(-2.f, 1.f, 0.f), side,
                  zombie.GetTransform().Position() + glm::vec3(-0.5f, 1.f, 0.f), c.bleeder},
                 {robot.GetTransform().Position() + glm::vec3(-2.f, 1.5f, 0.f), side,
                  robot.GetTransform().Position() + glm::vec3(-0.7f, 1.5f, 0.f), c.machine}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.effect);
        EXPECT_EQ(World().Find(shot.effect), nullptr);
        engine::Object* p = World().Instantiate(c.projectile, shot.at);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->GetComponent<game::Arrow>(), nullptr);
        // Flying in from the side, as a shot does.
        auto* body = p->GetComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(shot.velocity);
        Step(10);
        engine::Object* fx = World().Find(shot.effect);
        ASSERT_NE(fx, nullptr) << c.projectile << " left nothing";
        EXPECT_LT(glm::distance(fx->GetTransform().Position(), shot.hit), 1.f);
        StepSeconds(4.5);  // every hit effect goes by itself
        EXPECT_EQ(World().Find(shot.effect), nullptr);
        zombie.lives = robot.lives = 1e4f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ProjectileHits,
    ::testing::Values(HitCase{"Projectiles/Arrow", "ArrowStuck", "HitBlood", "HitSparks"},
                      HitCase{"Projectiles/Bullet", "BulletHit", "HitBlood", "HitSparks"},
                      HitCase{"Projectiles/Rocket", "Explosion", "Explosion", "Explosion"},
                      HitCase{"Projectiles/Beam", "HitLaser", "HitLaser", "HitLaser"},
                      HitCase{"Projectiles/Flame", "HitFlame", "HitFlame", "HitFlame"}),
    [](const ::testing::TestParamInfo<HitCase>& p) {
        return std::string(p.param.projectile).substr(12);
    });

// A blast throws debris and sounds, among the flash, the fire and the smoke.
TEST_F(UnitLooks, ARocketExplodesWithFlashDebrisAndSmoke) {
    engine::Object* p = World().Instantiate("Projectiles/Rocket", {100.f, 0.05f, 12.f});
    ASSERT_NE(p, nullptr);
    Step(3);
    engine::Object* blast = World().Find("Explosion");
    ASSERT_NE(blast, nullptr);
    for (const char* part : {"Flash", "Debris", "Smoke"}) {
        EXPECT_NE(Child(*blast, part), nullptr) << part;
    }
}

std::vector<std::string> AllKinds() {
    std::vector<std::string> kinds;
    for (const auto& u : game::GetUnitData().units) {
        kinds.push_back(u.kind);
    }
    return kinds;
}

class KindAccessories : public UnitLooks, public ::testing::WithParamInterface<std::string> {};

// Whatever a kind's entry gives it is on the unit once it has started, wired to that unit.
TEST_P(KindAccessories, EveryKindCarriesWhatItsDataGivesIt) {
    const UnitData& u = *game::GetUnitData().Find(std::string_view(GetParam()));
    Character& c = Spawn(u.kind.c_str(), ArenaSide::Player, {110, 0, 10});
    Step(2);
    engine::Object& unit = c.GetObject();
    engine::Object* figureObj = Child(unit, "Figure");
    ASSERT_NE(figureObj, nullptr);
    auto* figure = figureObj->GetComponent<engine::StickFigureRenderer>();
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->ResolvedShape(), nullptr) << "shape '" << figure->Shape() << "'";

    // A player's unit carries its segmented bar.
    ASSERT_TRUE(c._healthBarsVisuals);
    EXPECT_EQ(c._healthBarsVisuals->_healthBars.size(), 10u);

    // Body variety where the body has variants; the pick is one of its own.
    if (auto* bodies = c._setRandomSkinnedMesh.Get()) {
        EXPECT_GE(bodies->_meshes.size(), 2u);
        EXPECT_EQ(figure->Shape(), bodies->_meshes.at(static_cast<size_t>(bodies->Index)).shape);
    }

    EXPECT_EQ(figureObj->GetComponent<game::AddRandomMeleeWeaponTemplates>() != nullptr,
              !u.weapons.empty());
    if (!u.weapons.empty()) {
        ASSERT_EQ(c._bloodyMeleeMeshes.size(), 1u) << "the picked weapon joined its unit";
        EXPECT_NE(std::find(u.weapons.begin(), u.weapons.end(), figure->Prop()), u.weapons.end())
            << figure->Prop();
    }
    if (!u.gun.empty()) {
        EXPECT_EQ(figure->Prop(), u.gun);
        EXPECT_EQ(figure->PropMode(), engine::FigurePropMode::InAction);
    }

    engine::Object* spikes = Child(*figureObj, "Spikes");
    EXPECT_EQ(spikes != nullptr, u.spikes);
    if (spikes) {
        auto* spin = spikes->GetComponent<game::SpikesRotateOnAttack>();
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->_character.Get(), &c);
        EXPECT_TRUE(spin->_audioSource) << "blades whirr";
        ASSERT_TRUE(c._setRandomMaterials);
        EXPECT_FALSE(c._setRandomMaterials->_meshRenderers.empty());
    }

    auto tails = World().FindObjectsOfType<game::EnemyTail>();
    EXPECT_EQ(static_cast<int>(tails.size()), u.tail);
    EXPECT_EQ(unit.GetComponent<game::EnemyTailMain>() != nullptr, u.tail > 0);

    EXPECT_EQ(static_cast<bool>(c._randomMeleeWeapon), u.shield);

    EXPECT_EQ(unit.GetComponent<game::SetAgentRadiusOnAttack>() != nullptr, u.attackRadius > 0.f);

    // A ranged unit shoots at its clip's frame, not on the timer.
    if (u.ranged) {
        auto* relay = figureObj->GetComponent<game::ShootArrowAnimationEvent>();
        ASSERT_NE(relay, nullptr);
        EXPECT_EQ(relay->_archer.Get(), c._archer.Get());
        EXPECT_FALSE(c._archer->_activateShootOverride);
    }

    if (u.death == game::DeathKind::Ragdoll) {
        EXPECT_EQ(c._ragdollTemplate, "Ragdolls/" + u.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindAccessories, ::testing::ValuesIn(AllKinds()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// A ranged unit's shot leaves at the frame its firing clip names, through the clip's event: none
// before it, one after it, and the clip's end brings no other.
TEST_F(UnitLooks, ARiflemanShootsAtItsClipsFiringFrame) {
    Character& rifleman = Spawn("Rifleman", ArenaSide::Player, {110, 0, 10});
    Character& target = Spawn("Zombie3", ArenaSide::Enemy, {130, 0, 10});
    target.lives = 1e5f;
    Step();
    rifleman.currentTarget = &target;
    const int full = rifleman.AmmoCurrent;
    engine::ClipPlayer* clips = rifleman._animation.Get();
    ASSERT_NE(clips, nullptr);
    clips->Play("Shoot");
    Step();  // 1/60 s in: the clip's shot is at 0.05 s
    EXPECT_EQ(rifleman.AmmoCurrent, full);
    EXPECT_EQ(World().Find("Bullet"), nullptr);
    StepSeconds(0.1);
    EXPECT_EQ(rifleman.AmmoCurrent, full - 1);
    EXPECT_NE(World().Find("Bullet"), nullptr);
    StepSeconds(0.5);
    EXPECT_EQ(rifleman.AmmoCurrent, full - 1);
}

struct BodyCase {
    const char* kind;
    bool upright;  // stands taller than it lies
};

class RagdollBodies : public UnitLooks, public ::testing::WithParamInterface<BodyCase> {};

// A kind's ragdoll falls where the unit stood, its joints hold, and it ends lying on the ground.
TEST_P(RagdollBodies, FallsInOnePieceAndLiesDown) {
    const UnitData& u = *game::GetUnitData().Find(std::string_view(GetParam().kind));
    engine::Object* o = World().Instantiate("Ragdolls/" + u.kind, {100.f, 0.f, 12.f});
    ASSERT_NE(o, nullptr);
    auto* r = o->GetComponent<game::RagdollController>();
    ASSERT_NE(r, nullptr);
    const size_t joints = o->GetComponentsInChildren<engine::PhysicsJoint>().size();
    EXPECT_EQ(joints + 1, r->_bodies.size()) << "every part hangs from another";
    float top = 0.f;
    for (const auto& b : r->_bodies) {
        top = std::max(top, b->GetTransform().Position().y);
    }
    float worstGap = 0.f;
    float lowest = 1e9f;
    for (int f = 0; f < 360 && !r->Settled(); ++f) {
        Step();
        for (auto* j : o->GetComponentsInChildren<engine::PhysicsJoint>()) {
            worstGap = std::max(worstGap, j->Gap());
        }
        for (const auto& b : r->_bodies) {
            if (b) {  // a settled ragdoll has let its bodies go
                lowest = std::min(lowest, b->GetTransform().Position().y);
            }
        }
    }
    const float size = u.scale * game::kUnitLookScale;
    EXPECT_TRUE(r->Settled()) << "it comes to rest within 6 s";
    EXPECT_LT(worstGap, 0.15f * size) << "the parts stay on";
    EXPECT_GT(lowest, -0.05f * size) << "nothing sinks into the floor";
    if (GetParam().upright) {
        float highest = 0.f;
        for (auto* mesh : o->GetComponentsInChildren<engine::MeshRenderer>()) {
            highest = std::max(highest, mesh->GetTransform().Position().y);
        }
        EXPECT_LT(highest, 0.6f * top) << "it lies down";
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, RagdollBodies,
                         ::testing::Values(BodyCase{"Knight", true}, BodyCase{"Giant", true},
                                           BodyCase{"Bot", true}, BodyCase{"Cavalry", true},
                                           BodyCase{"Spider2L", false}, BodyCase{"Wasp1", false}),
                         [](const ::testing::TestParamInfo<BodyCase>& p) {
                             return std::string(p.param.kind);
                         });

}  // namespace
