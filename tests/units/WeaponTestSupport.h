#pragma once
// A seeded headless world for the weapon, projectile, accessory and ragdoll tests: a fresh
// in-memory preferences store, a fresh game model, the effect and ragdoll templates, a flat
// "Battle ground" floor, and helpers that place units of each side.
//
// Units made here carry a Character that is switched off unless asked otherwise: a victim or a
// shooter whose own decisions would only get in the way. Their fields (lives, currentTarget, …)
// are real and the operations the weapons call on them (GrenadeDamage, Death, StartReloading)
// work as in a battle.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "UnitSides.h"
#include "WorldFixture.h"
#include "content/EffectTemplates.h"
#include "content/Ragdolls.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "model/GameModel.h"
#include "model/PhysicsLayers.h"
#include "model/UnitTypes.h"
#include "units/Character.h"

namespace weapontest {

using Side = game::ArenaSide;

class WeaponWorldTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        testsupport::WorldTest::SetUp();
        game::GameModel::InitGame();
        game::GameModel::AdditionalEnemyUnits = false;
        game::RegisterEffectTemplates();
        game::RegisterRagdollTemplates();
    }
    void TearDown() override {
        // Tests may have put counting stand-ins at effect paths; leave the real ones behind.
        game::RegisterEffectTemplates();
        game::RegisterRagdollTemplates();
    }

    engine::Physics& Physics() { return World().GetSystem<engine::Physics>(); }

    // A static floor with its top at y = 0.
    engine::Object& Ground() {
        engine::Object& g = World().CreateObject("Ground");
        g.SetTag("Battle ground");
        g.SetLayer(game::PhysicsLayers::kGroundLayer);
        g.GetTransform().SetPosition({0.f, -0.5f, 0.f});
        g.AddComponent<engine::BoxCollider>().SetSize({600.f, 1.f, 600.f});
        return g;
    }

    // A unit of a side at pos, tagged and registered as its creator would.
    // With `body`, it has the unit's trigger capsule (2 tall) that projectiles hit.
    game::Character& Unit(Side side, const glm::vec3& pos, bool active = false, bool body = false,
                          game::UnitTypes type = game::UnitTypes::Knight, float lives = 100.f) {
        engine::World::BuildScope scope(World());
        engine::Object& o = World().CreateObject("Unit");
        o.GetTransform().SetPosition(pos);
        if (body) {
            o.SetLayer(game::PhysicsLayers::kUnitLayer);
            auto& capsule = o.AddComponent<engine::CapsuleCollider>();
            capsule.SetTrigger(true);
            capsule.SetRadius(0.5f);
            capsule.SetHeight(2.f);
            capsule.SetCenter({0.f, 1.f, 0.f});
        }
        auto& c = o.AddComponent<game::Character>();
        c.UnitType = type;
        c.lives = lives;
        c.SetEnabled(active);
        unittest::MarkSide(c, side);
        unittest::RegisterOnSide(c, side);
        return c;
    }

    // Counts instantiations of a template path (replacing what is registered there) and keeps
    // where each happened.
    struct Spawns {
        int count = 0;
        std::vector<glm::vec3> at;
    };
    std::shared_ptr<Spawns> CountSpawns(const std::string& path) {
        auto s = std::make_shared<Spawns>();
        engine::RegisterTemplate(path, [s](engine::Object& root) {
            ++s->count;
            s->at.push_back(root.GetTransform().Position());
        });
        return s;
    }
};

}  // namespace weapontest
