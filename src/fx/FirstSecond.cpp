#include "fx/FirstSecond.h"

#include "battle/GameController.h"

namespace game {

bool BattleFirstSecondPassed() {
    const GameController* controller = GameController::Instance.Get();
    return !controller || controller->Game1SecPassed();
}

}  // namespace game
