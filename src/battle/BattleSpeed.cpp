/*
 * Keeps an index into the speed table and, each frame, brings the world's time scale into line
 * with it. Cycle changes only the index and caption; the scale follows at the next OnUpdate that
 * finds the battle unfrozen.
 */
#include "battle/BattleSpeed.h"

#include "battle/GameController.h"
#include "engine/core/World.h"
#include "engine/ui/UiGraphics.h"

namespace game {

std::string BattleSpeed::Caption(float speed) {
    return std::to_string(static_cast<int>(speed)) + "\u00d7";
}

void BattleSpeed::OnStart() {
    ShowCaption();
}

void BattleSpeed::Cycle() {
    // Wraps at the table's end: index 2 goes to (2 + 1) % 3 = 0.
    _index = (_index + 1) % static_cast<int>(kSpeeds.size());
    ShowCaption();
}

void BattleSpeed::ShowCaption() {
    if (engine::UiText* text = caption.Get()) {
        text->SetText(Caption(Speed()));
    }
}

void BattleSpeed::OnUpdate() {
    engine::World& world = GetWorld();
    const GameController* controller = GameController::Instance.Get();
    const float scale = world.TimeScale();
    // A frozen battle stays frozen.
    if (!controller || scale <= 0.f) {
        return;
    }
    // The controller's current state action serves as the battle's phase; anything but ActionGame
    // runs at 1.
    const bool running = controller->_action == &GameController::ActionGame;
    const float wanted = running ? Speed() : 1.f;
    if (scale != wanted) {
        world.SetTimeScale(wanted);
    }
}

}  // namespace game
