#pragma once
// Whether the battle's first second is over, for the facing components that keep still until the
// units have been ordered. Without a formation battle controller (the castle battle, a bare scene)
// there is no such wait.

namespace game {

bool BattleFirstSecondPassed();

}  // namespace game
