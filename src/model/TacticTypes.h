#pragma once
// The tactic a side follows. There is deliberately no idle value: idle is only ever an order sent
// through GameModel's idle events, never a state a side stays in.

namespace game {

enum class TacticTypes : int {
    Defend = 0,
    Attack = 1,
};

}  // namespace game
