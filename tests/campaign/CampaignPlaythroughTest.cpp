// A scripted player plays the whole campaign headless, through the screens a player uses: from
// the main menu onto the map, then every location in catalogue order, each battle fought with the
// build buttons and the attack and defend buttons only, back on the map after each victory
// (checking the star, the opened locations and the zone announcements), to the outro after the
// last locations of the last zone.
//
// The player's rule in battle, twice a second: keep four gold miners, otherwise build the
// dearest unit it can pay for (two in the queue at most); attack once its army is at least four
// and outnumbers the opponent's units on its half of the field, defend otherwise. A lost battle
// is fought again, as a player would, a few times at most.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Inertia.h"
#include "campaign/LocationButton.h"
#include "content/CastleField.h"
#include "content/MenuScenes.h"
#include "engine/ui/UiControls.h"
#include "services/NotificationWindow.h"
#include "tutorial/TutorialController.h"

namespace {

using game::GameModel;
using game::LocationMissionRegistry;

constexpr float kBattleFrame = 1.f / 30.f;
constexpr double kBattleLimit = 1500.0;
constexpr int kTries = 4;

class CampaignPlaythrough : public testsupport::GameSceneTest {
protected:
    void Frame(int n = 1) { h.Step(n, kBattleFrame); }
    void Tap(glm::vec2 at) {
        h.Press(at);
        Frame();
        h.Release(at);
        Frame();
    }
    void TapButton(const engine::Ref<engine::UiButton>& b) {
        ASSERT_TRUE(b && b->GetObject().ActiveInHierarchy());
        Tap(CenterOf(b->GetObject()));
    }
    void Seconds(double s) {
        for (double t = 0; t < s; t += kBattleFrame) {
            Frame();
        }
    }
    bool Announcing() {
        const auto& n = MapScene().notification;
        return n && n->IsNotificationShowing();
    }

    void GoToZone(int zone) {
        for (int i = 0; i < 4 && TheMap()._activeZoneIndex != zone; ++i) {
            TapButton(MapScene().nextZoneButton);
            Seconds(0.5);
        }
        ASSERT_EQ(TheMap()._activeZoneIndex, zone);
    }

    // The build buttons of the castle battle, in index order.
    std::vector<engine::Object*> BuildButtons() {
        std::vector<engine::Object*> out;
        if (engine::Object* row = Named("Character buttons")) {
            for (size_t i = 0; i < row->GetTransform().ChildCount(); ++i) {
                out.push_back(&row->GetTransform().GetChild(i)->GetObject());
            }
        }
        return out;
    }

    static int LiveCount(const GameModel::ObjectList& list) {
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const auto& e) { return e.IsAlive(); }));
    }

    // One decision of the player, acted out by taps.
    void Think() {
        game::CharacterManager* production = game::CharacterManager::Instance.Get();
        if (!production) {
            return;
        }
        const std::vector<engine::Object*> buttons = BuildButtons();
        if (production->buildQueue.size() < 2 && !buttons.empty()) {
            const int queuedMiners = static_cast<int>(
                std::count(production->buildQueue.begin(), production->buildQueue.end(), 0));
            const int miners = LiveCount(GameModel::PlayerGoldCollectors) + queuedMiners;
            int choice = -1;
            if (miners < 4) {
                choice = GameModel::Gold >= production->GetUnitPrice(0) ? 0 : -1;
            } else {
                int best = 0;
                for (size_t i = 1; i < buttons.size() && i < production->troops.size(); ++i) {
                    const int cost = production->troops[i].troopCosts;
                    if (cost <= GameModel::Gold && cost > best) {
                        best = cost;
                        choice = static_cast<int>(i);
                    }
                }
            }
            if (choice >= 0 && buttons[size_t(choice)]->ActiveInHierarchy()) {
                Tap(CenterOf(*buttons[size_t(choice)]));
            }
        }
        int army = 0;
        for (const auto& e : GameModel::PlayerTroops) {
            const engine::Object* o = e.Get();
            const bool miner = std::any_of(GameModel::PlayerGoldCollectors.begin(),
                                           GameModel::PlayerGoldCollectors.end(),
                                           [o](const auto& m) { return m.Get() == o; });
            army += (o && !miner) ? 1 : 0;
        }
        int coming = 0;
        for (const auto& e : GameModel::PlayerTargets) {
            const engine::Object* o = e.Get();
            coming += o && o->GetTransform().Position().x < content::castlefield::kMiddleX + 40.f;
        }
        const bool attack = army >= 4 && army > coming;
        const auto& tactic = attack ? CastleScene().attackButton : CastleScene().defendButton;
        const auto wanted = attack ? game::TacticTypes::Attack : game::TacticTypes::Defend;
        if (GameModel::PlayerTactic != wanted && tactic &&
            tactic->GetObject().ActiveInHierarchy()) {
            Tap(CenterOf(tactic->GetObject()));
        }
    }

    // The first battle's guide asks for a swipe to the opponent's base and back before it shows
    // the build buttons: the player does as it says.
    void FollowTheGuide() {
        game::TutorialController* guide = CastleScene().tutorial.Get();
        game::Inertia* view = game::Inertia::Instance.Get();
        if (!guide || !view ||
            guide->_tutorialAction != &game::TutorialController::ActionTutorialSwipeLR) {
            return;
        }
        const bool back = guide->_needToSwipeBack;
        for (int i = 0; i < 8; ++i) {
            if (back ? view->CameraNearPlayerCastle() : view->CameraNearEnemyCastle()) {
                break;
            }
            Swipe({back ? 400.f : 1000.f, 380.f}, {back ? 20.f : -20.f, 0.f}, 30);
        }
        Frame();
    }

    // Fights the battle that just loaded to its outcome; true for a victory.
    bool Fight(const std::string& stem) {
        double t = 0;
        double nextThink = 0;
        while (t < kBattleLimit) {
            Frame();
            t += kBattleFrame;
            FollowTheGuide();
            if (game::Manager::victory) {
                return true;
            }
            if (game::Manager::gameOver) {
                return false;
            }
            if (t >= nextThink) {
                nextThink += 0.5;
                Think();
            }
        }
        ADD_FAILURE() << stem << ": no outcome in " << kBattleLimit << " s";
        return false;
    }

    // From the map: opens the location's panel and starts it.
    void StartFromMap(int zone, int location) {
        GoToZone(zone);
        const engine::Ref<engine::UiButton>& button =
            ShownZone().locationButtons.at(static_cast<size_t>(location));
        ASSERT_TRUE(button->GetObject().ActiveInHierarchy())
            << zone << "_" << location << " should be open by now";
        TapButton(button);
        TapButton(zone < 2 ? MapScene().panelNewStart : MapScene().panelStart);
        Seconds(1.1);
        ASSERT_EQ(World().SceneName(), "Game");
        ASSERT_TRUE(game::Manager::Instance);
    }
};

TEST_F(CampaignPlaythrough, EveryLocationInOrderIsWonThroughTheScreensUpToTheOutro) {
    LocationMissionRegistry::Init();
    GameModel::SetTutorialFinished(false);
    ASSERT_TRUE(World().LoadSceneNow(content::kMainMenuScene));
    Frame();
    TapButton(content::LastMenuScene().campaignButton);
    Frame(2);
    ASSERT_EQ(World().SceneName(), "Map");
    // A new player's map opens on the locked second zone; only 0_0 is open in the first.
    EXPECT_TRUE(MapScene().zoneLockedUI->ActiveInHierarchy());
    GoToZone(0);
    for (size_t i = 1; i < ShownZone().locationButtons.size(); ++i) {
        EXPECT_FALSE(ShownZone().locationButtons[i]->GetObject().ActiveInHierarchy()) << i;
    }

    std::vector<std::string> report;
    for (int zone = 0; zone < LocationMissionRegistry::kZoneCount; ++zone) {
        const int count = LocationMissionRegistry::GetStarsMax(zone);
        for (int location = 0; location < count; ++location) {
            const std::string stem = std::to_string(zone) + "_" + std::to_string(location);
            SCOPED_TRACE(stem);
            const bool last = zone == 3 && location >= 5;
            bool won = false;
            int tries = 0;
            while (!won && tries < kTries) {
                ++tries;
                if (World().SceneName() != "Map") {
                    // After the outro the player comes back through the menu.
                    ASSERT_EQ(World().SceneName(), "MainMenu");
                    TapButton(content::LastMenuScene().campaignButton);
                    Frame(2);
                }
                if (Announcing()) {
                    TapButton(MapScene().notificationOk);
                }
                StartFromMap(zone, location);
                if (HasFatalFailure()) {
                    return;
                }
                won = Fight(stem);
                // The victory panel, the star, then the way on (or back after a defeat).
                Seconds(won ? 1.5 + 4.1 : 3.1);
            }
            report.push_back(stem + ": " + (won ? "won" : "lost") + " in " + std::to_string(tries));
            ASSERT_TRUE(won) << stem << " lost " << kTries << " times";
            EXPECT_TRUE(LocationMissionRegistry::GetLocationInfo(zone, location).IsCompleted());
            if (last) {
                ASSERT_EQ(World().SceneName(), "Outro0");
                Seconds(7.1);
                ASSERT_EQ(World().SceneName(), "Outro1");
                Seconds(9.1);
                continue;
            }
            ASSERT_EQ(World().SceneName(), "Map");
            // Back on the map: the star counted; the fifth star of a zone opens the next, once.
            const bool opensNext = zone < 3 && location == 4;
            EXPECT_EQ(Announcing(), opensNext);
            if (opensNext) {
                EXPECT_EQ(
                    MapScene().notification->_notificationText->Text(),
                    "Unlocked " + LocationMissionRegistry::ZoneNames[size_t(zone + 1)] + " !");
                EXPECT_EQ(TheMap()._activeZoneIndex, zone + 1);
                EXPECT_FALSE(MapScene().zoneLockedUI->ActiveInHierarchy());
                TapButton(MapScene().notificationOk);
                GoToZone(zone);
            }
            EXPECT_EQ(MapScene().stars->Text(),
                      std::to_string(location + 1) + "/" + std::to_string(count));
            // A won location of the picture-button zones shows its star instead of its castle.
            if (const auto* b = ShownZone()
                                    .locationButtons[size_t(location)]
                                    ->GetObject()
                                    .GetComponent<game::LocationButton>()) {
                EXPECT_EQ(b->_squareImage->GetSprite(), b->_starFull);
            }
        }
    }
    for (const std::string& line : report) {
        std::cout << line << '\n';
    }
    EXPECT_EQ(World().SceneName(), "MainMenu");
    for (int zone = 0; zone < LocationMissionRegistry::kZoneCount; ++zone) {
        EXPECT_EQ(LocationMissionRegistry::GetStarsCount(zone),
                  LocationMissionRegistry::GetStarsMax(zone));
    }
    EXPECT_TRUE(GameModel::TutorialFinished()) << "the first location's victory ends the guide";
}

}  // namespace
