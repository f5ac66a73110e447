#pragma once
// A seeded headless world for the unit tests: a fresh in-memory preferences store, a clean game
// model, and (optionally) the unit arena with its ground, nav mesh and unit templates.

#include <memory>

#include "WorldFixture.h"
#include "content/UnitArena.h"
#include "engine/Preferences.h"
#include "model/GameModel.h"
#include "units/Character.h"
#include "units/HUDFPS.h"

namespace unittest {

class UnitWorldTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        testsupport::WorldTest::SetUp();
        _oldPrefs = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
        game::HUDFPS::fps = 0.f;
        game::Character::EnemyKilled = nullptr;
        game::GameModel::AdditionalEnemyUnits = false;
    }
    void TearDown() override {
        game::Character::EnemyKilled = nullptr;
        engine::Preferences::SetCurrent(std::move(_oldPrefs));
    }

    void BuildArena() { game::BuildUnitArena(World()); }

private:
    std::unique_ptr<engine::Preferences> _oldPrefs;
};

}  // namespace unittest
