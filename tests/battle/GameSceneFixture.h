#pragma once
// The real Game scene of the formation battle, loaded headless at a chosen level on a fresh
// in-memory preferences store, with the content the program registers. The player's actions go
// through the screen: taps on UI buttons at the centre of their screen rects, and taps on grid
// markers at the pixel the main camera shows them at.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "battle/FormationButton.h"
#include "battle/FormationButtonsVisuals.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "content/TroopData.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiRect.h"
#include "model/GameModel.h"
#include "production/CharacterManager.h"
#include "services/AnalyticsIntegration.h"
#include "services/InterstitialIntegration.h"
#include "units/Character.h"

namespace gamescene {

class GameSceneTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        static const bool registered = [] {
            content::RegisterAllContent();
            return true;
        }();
        (void)registered;
        _previousStore = engine::Preferences::SetCurrent(engine::Preferences::InMemory());
        game::GameModel::LocationInfo = nullptr;
        game::InterstitialIntegration::ResetProcessState();
        game::AnalyticsIntegration::ClearLoggedEvents();
    }
    void TearDown() override {
        World().SetTimeScale(1.f);
        engine::Preferences::SetCurrent(std::move(_previousStore));
    }

    // Loads the scene at this level and waits until the grid is built.
    void Load(int level) {
        game::GameModel::SetLevel(level);
        ASSERT_TRUE(World().LoadSceneNow(content::kGameScene));
        StepSeconds(0.3);
        ASSERT_TRUE(game::FormationButtonsVisuals::Instance);
    }

    const content::GameSceneRefs& Scene() const { return content::LastGameScene(); }
    game::GameController& TheController() { return *Scene().controller; }
    game::CharacterManager& Manager() { return *Scene().characterManager; }
    game::FormationButtonsVisuals& TheGrid() { return *Scene().grid; }

    static glm::vec2 CenterOf(const engine::Object& o) {
        return o.GetComponent<engine::UiRect>()->ScreenRect().Center();
    }
    void TapButton(const engine::Ref<engine::UiButton>& b) {
        ASSERT_TRUE(b) << "no such button";
        ASSERT_TRUE(b->GetObject().ActiveInHierarchy()) << b->GetObject().Name() << " is hidden";
        h.Tap(CenterOf(b->GetObject()));
    }

    engine::Object* Marker(int column, int row) {
        for (const auto& b : TheGrid().Buttons) {
            engine::Object* o = b.Get();
            auto* f = o ? o->GetComponent<game::FormationButton>() : nullptr;
            if (f && f->_xIndex == column && f->_yIndex == row) {
                return o;
            }
        }
        return nullptr;
    }
    glm::vec2 ScreenPointOf(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::Main(World())->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A tap where the camera shows the marker's middle.
    void TapMarker(int column, int row) {
        engine::Object* m = Marker(column, row);
        ASSERT_NE(m, nullptr) << column << ", " << row;
        h.Tap(ScreenPointOf(m->GetTransform().Position()));
    }

    // Opens the troop's tab and taps its unit button.
    void SelectTroop(int index) {
        const content::TroopEntry& t =
            content::GetTroopData().troops.at(static_cast<size_t>(index));
        TapButton(Scene().ui.tabButtons[static_cast<size_t>(t.tab)]);
        TapButton(Scene().ui.unitButtons.at(static_cast<size_t>(index)));
    }
    int TroopIndex(const std::string& kind) const {
        const auto& troops = content::GetTroopData().troops;
        for (size_t i = 0; i < troops.size(); ++i) {
            if (troops[i].kind == kind) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no troop " << kind;
        return -1;
    }
    int PriceOf(int index) const {
        return content::GetTroopData().troops.at(static_cast<size_t>(index)).price;
    }

    // Selects the troop and taps `count` free markers, front column first, middle rows first.
    void PlaceUnits(const std::string& kind, int count) {
        SelectTroop(TroopIndex(kind));
        int placed = 0;
        for (int column = 6; column >= -7 && placed < count; --column) {
            for (int row = 0; row >= -7 && placed < count; --row) {
                engine::Object* m = Marker(column, row);
                if (m && m->ActiveSelf()) {
                    TapMarker(column, row);
                    ++placed;
                }
            }
        }
    }
    void PressBattle() { TapButton(Scene().ui.battleButton); }

    // Every live unit of the list dies in its next frame, as a drained one does.
    static void KillAll(const game::GameModel::ObjectList& list) {
        for (const auto& e : list) {
            if (engine::Object* o = e.Get()) {
                if (auto* c = o->GetComponent<game::Character>()) {
                    c->lives = 0.f;
                }
            }
        }
    }
    bool InState(void (game::GameController::*state)()) {
        return game::GameController::Instance && game::GameController::Instance->_action == state;
    }
    bool Shows(const engine::Ref<engine::Object>& panel) {
        return panel && panel->ActiveInHierarchy();
    }
    // The first object of the world with this name, active or not.
    engine::Object* Named(const std::string& name) {
        for (const auto& o : World().Objects()) {
            if (o->Name() == name && !o->IsDestroying()) {
                return o.get();
            }
        }
        return nullptr;
    }

    static int Live(const game::GameModel::ObjectList& list) {
        int n = 0;
        for (const auto& e : list) {
            n += e.IsAlive() ? 1 : 0;
        }
        return n;
    }

private:
    std::unique_ptr<engine::Preferences> _previousStore;
};

}  // namespace gamescene
