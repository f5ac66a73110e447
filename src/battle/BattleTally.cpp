/*
 * Figures come from set sizes, not from death events: each frame of the running battle adds newly
 * seen units to a set, and losses are those seen minus those alive. OnUpdate reads the phase from
 * the controller's state action, counts while the battle runs, then counts once more and writes
 * the label when it ends. A unit that appears and dies between two looks is not counted.
 */
#include "battle/BattleTally.h"

#include "battle/GameController.h"
#include "engine/core/World.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"

namespace game {

void SeenUnits::Look(const std::vector<engine::Ref<engine::Object>>& list) {
    // Places added by growth start with an empty id; places beyond a shorter list are forgotten,
    // though their units stay in `_seen`.
    _last.resize(list.size());
    int alive = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::Ref<engine::Object>& r = list[i];
        if (!r) {
            continue;
        }
        ++alive;
        const engine::HandleId id = r.Id();
        if (_last[i] != id) {
            // The set ignores a unit that merely moved to another place. The generation is part of
            // the key, so a new object reusing an old index counts as a new unit.
            _seen.insert({id.index, id.generation});
            _last[i] = id;
        }
    }
    _alive = alive;
}

void BattleTally::Count() {
    _players.Look(GameModel::PlayerTroops);
    _opponents.Look(GameModel::PlayerTargets);
}

int BattleTally::Lost() const {
    // With 12 seen and 9 still alive, 3 are lost.
    return _players.Seen() - _players.Alive();
}

int BattleTally::Killed() const {
    return _opponents.Seen() - _opponents.Alive();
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
    // Takes in deaths since the last running frame, the deciding ones among them.
    Count();
    // Freezes the result: later frames return early, so clearing the lists can't alter the
    // figures.
    _written = true;
    // The level has moved on after a victory: this is the gold its formation starts with.
    const int gold = GameModel::StartGold(GameModel::Level()) * GameModel::GoldFakeMultiplier;
    if (engine::UiText* text = (won ? victoryText : defeatText).Get()) {
        text->SetText(Summary(gold));
    }
}

}  // namespace game
