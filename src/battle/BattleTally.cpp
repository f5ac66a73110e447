#include "battle/BattleTally.h"

#include "battle/GameController.h"
#include "engine/core/World.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"

namespace game {

namespace {

int CountLive(const GameModel::ObjectList& list) {
    int n = 0;
    for (const auto& r : list) {
        n += r ? 1 : 0;
    }
    return n;
}

}  // namespace

void BattleTally::Count() {
    for (const auto& r : GameModel::PlayerTroops) {
        if (r) {
            _players.insert({r.Id().index, r.Id().generation});
        }
    }
    for (const auto& r : GameModel::PlayerTargets) {
        if (r) {
            _opponents.insert({r.Id().index, r.Id().generation});
        }
    }
    _playersAlive = CountLive(GameModel::PlayerTroops);
    _opponentsAlive = CountLive(GameModel::PlayerTargets);
}

int BattleTally::Lost() const {
    return static_cast<int>(_players.size()) - _playersAlive;
}

int BattleTally::Killed() const {
    return static_cast<int>(_opponents.size()) - _opponentsAlive;
}

std::string BattleTally::Summary(int nextGold) const {
    return "Units lost: " + std::to_string(Lost()) + "    Killed: " + std::to_string(Killed()) +
           "\nGold for the next level: " + std::to_string(nextGold);
}

void BattleTally::OnUpdate() {
    const GameController* controller = GameController::Instance.Get();
    if (!controller || _written) {
        return;
    }
    if (controller->_action == &GameController::ActionGame) {
        Count();
        return;
    }
    const bool won = controller->_action == &GameController::ActionGameWin;
    const bool lost = controller->_action == &GameController::ActionGameOver;
    if (!won && !lost) {
        return;
    }
    Count();
    _written = true;
    // The level has moved on after a victory: this is the gold its formation starts with.
    const int gold = GameModel::StartGold(GameModel::Level()) * GameModel::GoldFakeMultiplier;
    if (engine::UiText* text = (won ? victoryText : defeatText).Get()) {
        text->SetText(Summary(gold));
    }
}

}  // namespace game
