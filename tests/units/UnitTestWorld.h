/*
 * Gives unit tests a common base: static game state is reset around each test, and the arena is
 * built only when a test asks for it. A unit is put together in a fixed order: objects and
 * components, default values, side, the test's own changes, and last the game model's lists. Tests
 * then move time on frame by frame until a condition holds. The world owns what is built here, so
 * a returned unit is valid only until it is destroyed.
 */
#pragma once
// A seeded headless world for the unit tests (with a fresh preferences store), a clean game
// model, the unit arena (ground, nav mesh, sound board, frame-rate meter, unit templates), and a
// small hand-built unit whose every field a test can set.

#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "UnitSides.h"
#include "WorldFixture.h"
#include "content/UnitArena.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/Character.h"
#include "units/HUDFPS.h"
#include "units/archer.h"

namespace unittest {

// What a test may vary about a unit; with nothing set it is a registered melee unit on the
// player's side.
struct UnitSetup {
    game::ArenaSide side = game::ArenaSide::Player;
    glm::vec3 pos{100.f, 0.f, 10.f};
    bool ranged = false;
    // When false, the unit still gets its side's marks but stays out of the game model's lists.
    bool registerUnit = true;
    // Runs after the defaults and the side are set, so it can override either, and before
    // registration.
    std::function<void(game::Character&)> setup;
};

class UnitWorldTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        testsupport::WorldTest::SetUp();
        // These are statics shared by all tests in the process, so values left by one test would
        // otherwise leak into the next.
        game::HUDFPS::fps = 0.f;
        game::Character::EnemyKilled = nullptr;
        game::GameModel::AdditionalEnemyUnits = false;
        game::GameModel::OpponentTactic = game::TacticTypes::Defend;
    }
    void TearDown() override {
        // A callback set by a test may capture that test's locals or fixture, so it must not
        // outlive them.
        game::Character::EnemyKilled = nullptr;
        game::GameModel::AdditionalEnemyUnits = false;
    }

    // Setup does not call this; a test that needs the ground, nav mesh or templates calls it
    // before making units.
    void BuildArena() {
        game::BuildUnitArena(World());
        game::GameModel::MinTroopsCountA = 3;
        game::GameModel::MinTroopsCountB = 2;
    }

    // A unit with short, known clips: Idle and Running loop; Attacking 0.5 s, Reload,
    // CrouchReload, ThrowGrenade and Death 1 s, CrouchShoot 0.5 s. Lives 100, damage 10, range 2.
    game::Character& MakeUnit(const UnitSetup& want = {}) {
        engine::World& w = World();
        game::Character* c = nullptr;
        {
            // The scope closes with this inner block, so the unit is fully wired and customised
            // before it is registered below.
            engine::World::BuildScope build(w);
            engine::Object& root = w.CreateObject("TestUnit");
            root.GetTransform().SetPosition(want.pos);
            auto& agent = root.AddComponent<engine::NavMeshAgent>();
            agent.SetSpeed(4.f);
            agent.SetRadius(0.5f);
            engine::Object& figure = w.CreateObject("Figure", &root.GetTransform());
            auto& clips = figure.AddComponent<engine::ClipPlayer>();
            clips.AddClip(Clip("Idle", 1.f, true));
            clips.AddClip(Clip("Running", 0.6f, true));
            clips.AddClip(Clip("Attacking", 0.5f, false));
            clips.AddClip(Clip("Reload", 1.f, false));
            clips.AddClip(Clip("CrouchReload", 1.f, false));
            clips.AddClip(Clip("CrouchShoot", 0.5f, false));
            clips.AddClip(Clip("ThrowGrenade", 1.f, false));
            clips.AddClip(Clip("Death", 1.f, false));
            auto& body = figure.AddComponent<engine::StickFigureRenderer>();
            body.SetBodyColor({0.2f, 0.6f, 0.2f, 1.f});
            engine::Object& health = w.CreateObject("Health", &root.GetTransform());
            w.CreateObject("Healthbar", &health.GetTransform());
            w.CreateObject("selected object", &root.GetTransform());

            c = &root.AddComponent<game::Character>();
            c->UnitType = game::UnitTypes::Knight;
            c->lives = 100.f;
            c->damage = 10.f;
            c->minAttackDistance = 2.f;
            // The clip player sits on the child figure, not on the root with the character, so the
            // link is made by hand.
            c->_animation = &clips;
            c->_renderers = {engine::Ref<engine::StickFigureRenderer>(&body)};
            if (want.ranged) {
                // Weapon and character have to point at each other. No projectile or spawner is
                // set here, so a test that shoots must supply them.
                auto& weapon = root.AddComponent<game::archer>();
                weapon._character = c;
                weapon._animation = &clips;
                c->_archer = &weapon;
            }
            MarkSide(*c, want.side);
            if (want.setup) {
                want.setup(*c);
            }
        }
        if (want.registerUnit) {
            RegisterOnSide(*c, want.side);
        }
        return *c;
    }

    static std::shared_ptr<const engine::AnimationClip> Clip(const char* name, float length,
                                                             bool loop) {
        return std::make_shared<const engine::AnimationClip>(name, length, loop);
    }

    static float Distance(const engine::Object& a, const glm::vec3& p) {
        return glm::distance(a.GetTransform().Position(), p);
    }

    // Steps until the predicate holds, at most `seconds`; returns the time it took, or -1.
    double StepUntil(const std::function<bool()>& done, double seconds) {
        // Turns seconds into 60 Hz frames, rounded to the nearest: 1.01 s gives 60.6, plus 0.5 is
        // 61.1, cut to 61.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        // The condition is tested only after a step, so success returns at least 1/60 and a result
        // above 0 always means it held. With 0 seconds nothing is stepped and the result is -1.
        for (int f = 1; f <= frames; ++f) {
            Step();
            if (done()) {
                return f / 60.0;
            }
        }
        return -1.0;
    }
};

}  // namespace unittest
