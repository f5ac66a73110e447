/*
 * Watches the controller's current action: during the formation set-up it builds the figures once,
 * and under any other action it destroys its own object.
 */
#include "battle/OpponentPreview.h"

#include "battle/GameController.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void OpponentPreview::OnUpdate() {
    const GameController* controller = GameController::Instance.Get();
    if (!controller) {
        return;
    }
    if (controller->_action != &GameController::ActionSetupFormation) {
        GetWorld().Destroy(GetObject());
        return;
    }
    if (!_built && _build) {
        _built = true;
        _build(GetObject());
    }
}

}  // namespace game
