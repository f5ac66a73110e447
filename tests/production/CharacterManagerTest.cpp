// The player's unit production outside the formation grid: the selection and its subscribers, the
// paid build queue and its releases at the gate, the build progress, and the gold notices.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "content/UnitTemplates.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameEvent.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "production/CharacterBuildSliderProgress.h"
#include "production/CharacterManager.h"
#include "production/PlayerCastleVisuals.h"
#include "tutorial/TutorialController.h"

namespace {

using game::CharacterManager;
using game::GameModel;

// Counts the calls that reach it. It is a component of a world object, so a test can also destroy
// the subscriber while its binding is still in the list.
struct Listener : engine::Component {
    int calls = 0;
    void OnSelect() { ++calls; }
};

// Builds the scene by hand and runs one step, so a test begins after the manager's start, with one
// announcement already counted by the listener.
class Production : public testsupport::WorldTest {
protected:
    static constexpr int kPrice = 30;
    static constexpr float kBuildTime = 2.f;

    void SetUp() override {
        WorldTest::SetUp();
        // SetUp runs before each test, while the templates need registering once per process; the
        // static initialiser runs its lambda on the first pass and is skipped afterwards.
        static const bool registered = [] {
            game::RegisterUnitTemplates();
            return true;
        }();
        (void)registered;
        GameModel::InitGame();
        game::UnitsRegistry::Init();

        engine::World& w = World();
        // Nothing hands the two notice objects to the manager, yet it shows and hides them in the
        // tests below, so leave their names as they are.
        warning = &w.CreateObject("gold warning");
        added = &w.CreateObject("added gold text");
        added->AddComponent<engine::UiText>();
        added->SetActive(false);
        gate = &w.CreateObject("Gate");
        gate->GetTransform().SetPosition({-700.f, 0.f, 12.f});
        auto& castle = w.CreateObject("Castle").AddComponent<game::PlayerCastleVisuals>();
        castle.GatePosPlayer = gate;

        manager = &w.CreateObject("CharacterManager").AddComponent<CharacterManager>();
        // The ten troops differ in price alone, from 30 at index 0 to 39 at index 9. Whatever else
        // varies between them in a test must therefore come from the index.
        for (int i = 0; i < 10; ++i) {
            game::Troop t;
            t.deployableTroops = "Units/MeleeA";
            t.troopCosts = kPrice + i;
            t.UnitType = game::UnitTypes::MeleeA;
            t.buildTime = kBuildTime;
            manager->troops.push_back(t);
        }
        listener = &w.CreateObject("Listener").AddComponent<Listener>();
        // The binding has to be in place before the step below, because the manager announces
        // troop 0 in its start and the tests count that call.
        manager->UnitSelectAction.Add(game::GameEvent::Bind(*listener, &Listener::OnSelect));
        Step();
    }
    engine::Object* warning = nullptr;
    engine::Object* added = nullptr;
    engine::Object* gate = nullptr;
    CharacterManager* manager = nullptr;
    Listener* listener = nullptr;
};

TEST_F(Production, StartAnnouncesTheFirstTroopAndPutsThePlayerOnDefence) {
    EXPECT_EQ(CharacterManager::Instance.Get(), manager);
    EXPECT_EQ(manager->SelectedUnit(), 0);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_FALSE(warning->ActiveSelf());
    EXPECT_EQ(GameModel::PlayerTactic, game::TacticTypes::Defend);
    EXPECT_EQ(manager->CharactersRoot()->Name(), "Characters");
}

TEST_F(Production, SelectionIsAnnouncedToSubscribersUntilTheyLeave) {
    manager->OnSelectUnit(4);
    EXPECT_EQ(manager->SelectedUnit(), 4);
    EXPECT_EQ(manager->GetUnitPrice(4), kPrice + 4);
    EXPECT_EQ(manager->GetUnitPrice(99), 0);
    EXPECT_EQ(listener->calls, 2);

    auto& second = World().CreateObject("Second").AddComponent<Listener>();
    manager->UnitSelectAction.Add(game::GameEvent::Bind(second, &Listener::OnSelect));
    // Remove gets a newly built binding, so bindings must match by target and method rather than
    // by identity.
    manager->UnitSelectAction.Remove(game::GameEvent::Bind(*listener, &Listener::OnSelect));
    manager->OnUnitSelectInvoke();
    EXPECT_EQ(listener->calls, 2);
    EXPECT_EQ(second.calls, 1);

    // The second listener goes without unsubscribing. Its entry stays in the list, which is why
    // the count below is still 1: two added, one removed.
    World().Destroy(second.GetObject());
    Step();
    manager->OnSelectUnit(1);  // a destroyed subscriber is skipped
    EXPECT_EQ(manager->UnitSelectAction.Count(), 1u);
}

TEST_F(Production, QueuedUnitsArePaidAtOnceAndComeOutOfTheGateOneAfterAnother) {
    // 65 gold pays for two units and leaves 5: 65 to 35 at the first request, 35 to 5 at the
    // second.
    GameModel::Gold = 2 * kPrice + 5;
    manager->OnSelectUnit(0);
    manager->AddCharacterToBuildQueue(0);
    EXPECT_EQ(GameModel::Gold, kPrice + 5);
    EXPECT_EQ(manager->buildQueue, std::vector<int>{0});
    // The manager keeps its current state as a pointer to a member function, so comparing the
    // pointer tells whether it is building or idle.
    EXPECT_EQ(manager->_characterBuildAction, &CharacterManager::ActionBuildCharacter);
    EXPECT_FLOAT_EQ(manager->CurrentBuildProgress(), 0.f);

    StepSeconds(1.0);
    EXPECT_NEAR(manager->CurrentBuildProgress(), 0.5f, 0.02f);
    // Queuing while one is being built only appends.
    manager->AddCharacterToBuildQueue(0);
    EXPECT_EQ(GameModel::Gold, 5);
    EXPECT_EQ(manager->buildQueue, (std::vector<int>{0, 0}));
    EXPECT_NEAR(manager->CurrentBuildProgress(), 0.5f, 0.02f);
    EXPECT_TRUE(GameModel::PlayerTroops.empty());

    // 2.05 s have now passed for a build of 2 s. The spare 0.05 s brings the next unit to about
    // 0.025, within the limit of 0.05 checked below.
    StepSeconds(1.05);
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    engine::Object& unit = *GameModel::PlayerTroops.front();
    EXPECT_EQ(unit.GetTransform().Parent(), &manager->CharactersRoot()->GetTransform());
    EXPECT_NEAR(glm::distance(unit.GetTransform().Position(), gate->GetTransform().Position()), 0.f,
                0.5f);
    EXPECT_FLOAT_EQ(unit.GetTransform().LocalScale().x, 2.f);
    EXPECT_TRUE(GameModel::PlayerHumanTroops.empty());  // produced units count as neither
    EXPECT_EQ(manager->buildQueue, std::vector<int>{0});
    EXPECT_LT(manager->CurrentBuildProgress(), 0.05f);  // the next one began

    StepSeconds(2.05);
    EXPECT_EQ(GameModel::PlayerTroops.size(), 2u);
    EXPECT_TRUE(manager->buildQueue.empty());
    EXPECT_EQ(manager->_characterBuildAction, &CharacterManager::ActionNoBuild);
}

TEST_F(Production, TroopNineComesOutSmaller) {
    GameModel::Gold = 1000;
    manager->OnSelectUnit(9);
    manager->AddCharacterToBuildQueue(9);
    StepSeconds(kBuildTime + 0.1);
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    // Template and type are those of troop 0, whose unit comes out at scale 2, so the smaller size
    // hangs on index 9.
    EXPECT_FLOAT_EQ(GameModel::PlayerTroops.front()->GetTransform().LocalScale().x, 1.7f);
}

TEST_F(Production, ShortGoldQueuesNothingAndWarns) {
    GameModel::Gold = kPrice - 1;
    manager->OnSelectUnit(0);
    manager->AddCharacterToBuildQueue(0);
    EXPECT_EQ(GameModel::Gold, kPrice - 1);
    EXPECT_TRUE(manager->buildQueue.empty());
    EXPECT_TRUE(warning->ActiveSelf());
    StepSeconds(2.05);
    EXPECT_FALSE(warning->ActiveSelf());
}

TEST_F(Production, AddedGoldCountsAtOnceAndShowsItsNoticeBriefly) {
    GameModel::Gold = 10;
    manager->AddGold(7, true);
    EXPECT_EQ(GameModel::Gold, 17);
    EXPECT_EQ(manager->amountAdded, 7);
    EXPECT_TRUE(added->ActiveSelf());
    EXPECT_EQ(added->GetComponent<engine::UiText>()->Text(), "+7");
    // The checks at 0.65 s and 0.75 s bracket the moment at which the notice disappears.
    StepSeconds(0.65);
    EXPECT_TRUE(added->ActiveSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(added->ActiveSelf());

    manager->AddGold(3, false);
    EXPECT_EQ(GameModel::Gold, 20);
    EXPECT_FALSE(added->ActiveSelf());
}

TEST_F(Production, BuildSliderFollowsTheProgress) {
    engine::Object& sliderObject = World().CreateObject("Slider");
    auto& slider = sliderObject.AddComponent<engine::UiSlider>();
    sliderObject.AddComponent<game::CharacterBuildSliderProgress>()._slider = &slider;
    GameModel::Gold = 1000;
    manager->OnSelectUnit(2);
    manager->AddCharacterToBuildQueue(2);
    // Progress is elapsed time over build time: 0.5 s of 2 s gives 0.25, and 1.5 s gives 0.75.
    StepSeconds(0.5);
    EXPECT_NEAR(slider.Value(), 0.25f, 0.02f);
    StepSeconds(1.0);
    EXPECT_NEAR(slider.Value(), 0.75f, 0.02f);
}

}  // namespace

namespace {

bool Over() {
    return true;
}

TEST_F(Production, OnceTheBattleIsOverNothingIsPlacedOrReleased) {
    GameModel::Gold = 1000;
    manager->OnSelectUnit(0);
    manager->AddCharacterToBuildQueue(0);
    // Set after the unit was queued and paid, so what is tested is the refusal at the gate, not at
    // the request.
    CharacterManager::BattleIsOver = &Over;
    StepSeconds(kBuildTime + 0.5);
    EXPECT_TRUE(GameModel::PlayerTroops.empty()) << "no release";
    engine::Object& marker = World().CreateObject("Marker");
    manager->SpawnCharacter(marker.GetTransform());
    EXPECT_TRUE(GameModel::PlayerTroops.empty()) << "no placement";
    EXPECT_TRUE(marker.ActiveSelf());
    // The hook is static and would outlive this test's world; left set, it would stop releases in
    // later tests of the same process.
    CharacterManager::BattleIsOver = nullptr;
}

TEST_F(Production, TheFirstBattleCountsMinerAndSoldierRequestsPaidOrNot) {
    struct Case {
        int level;
        int locationIndex;
        int miners, soldiers;
    };
    // The counting needs level 0 and location 0 together; either one alone gives no count.
    for (const Case& c : {Case{0, 0, 2, 1}, Case{1, 0, 0, 0}, Case{0, 2, 0, 0}}) {
        GameModel::SetLevel(c.level);
        GameModel::CurrentLocationIndex = c.locationIndex;
        game::TutorialController::TrainedGoldMiners = 0;
        game::TutorialController::TrainedSoldiers = 0;
        GameModel::Gold = 0;  // none of these is paid
        // As the troops share one type, the counters must go by index: the two requests for 0 are
        // the two miners, and of 1 and 5 just one counts as a soldier.
        for (int index : {0, 1, 0, 5}) {
            manager->OnSelectUnit(index);
            manager->AddCharacterToBuildQueue(index);
        }
        EXPECT_EQ(game::TutorialController::TrainedGoldMiners, c.miners) << c.level;
        EXPECT_EQ(game::TutorialController::TrainedSoldiers, c.soldiers) << c.level;
        EXPECT_TRUE(manager->buildQueue.empty());
    }
    GameModel::CurrentLocationIndex = 0;
}

}  // namespace
