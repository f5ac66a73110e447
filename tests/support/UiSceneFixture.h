#pragma once
// The Game scene's UI on its own, with no battle behind it: a main camera, a fresh in-memory
// preferences store, the player at a chosen level and the UI built from a small troop list. The
// buttons that would reach the battle controller are unbound here. Taps go through the UI toolkit
// at the centre of an element's screen rect, as a player's would.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "content/GameSceneUi.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "model/GameModel.h"

namespace uiscene {

// Seven kinds over the five tabs, unlocking from level 1 to 14.
inline std::vector<content::UnitButtonInfo> SmallTroopList() {
    using content::UnitTab;
    return {
        {0, UnitTab::Melee, 1, "Swordsman"}, {1, UnitTab::Melee, 2, "Spearman"},
        {2, UnitTab::Pistol, 3, "Gunman"},   {3, UnitTab::Projectile, 5, "Archer"},
        {4, UnitTab::Rifle, 10, "Rifleman"}, {5, UnitTab::Misc, 12, "Giant"},
        {6, UnitTab::Misc, 14, "Wizard"},
    };
}

class UiSceneTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        _previousStore = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
        game::GameModel::Gold = 0;
        game::GameModel::PlayerTactic = game::TacticTypes::Defend;
        game::GameModel::LocationInfo = nullptr;
    }
    void TearDown() override {
        World().SetTimeScale(1.f);
        engine::Preferences::SetCurrent(std::move(_previousStore));
    }

    // Builds the UI at this level, and runs its starts unless told not to.
    void Build(int level = 1, std::vector<content::UnitButtonInfo> units = SmallTroopList(),
               bool start = true) {
        game::GameModel::SetLevel(level);
        engine::World& w = World();
        camera = &w.CreateObject("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->AddComponent<engine::Camera>();
        content::GameSceneUiInputs in;
        in.mainCamera = camera;
        in.units = std::move(units);
        ui = content::BuildGameSceneUi(w, in);
        if (start) {
            Step();
        }
    }

    engine::UiSystem& Ui() { return World().GetSystem<engine::UiSystem>(); }

    static glm::vec2 CenterOf(const engine::Object& o) {
        return o.GetComponent<engine::UiRect>()->ScreenRect().Center();
    }
    // A player's tap on the element's centre.
    void TapOn(const engine::Object& o) { h.Tap(CenterOf(o)); }
    void TapOn(const engine::Ref<engine::UiButton>& b) {
        ASSERT_TRUE(b) << "no such button";
        TapOn(b->GetObject());
    }

    // The first object with this name under `root`, active or not.
    static engine::Object* FindUnder(engine::Object& root, const std::string& name) {
        if (root.Name() == name) {
            return &root;
        }
        for (engine::Transform* child : root.GetTransform().Children()) {
            if (engine::Object* found = FindUnder(child->GetObject(), name)) {
                return found;
            }
        }
        return nullptr;
    }
    engine::Object& Named(const std::string& name) {
        engine::Object* o = FindUnder(*ui.canvas, name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    engine::Object* camera = nullptr;
    content::GameSceneUi ui;

private:
    std::unique_ptr<engine::Preferences> _previousStore;
};

}  // namespace uiscene
