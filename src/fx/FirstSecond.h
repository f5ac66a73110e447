#pragma once
// Whether the battle's first second is over, for the facing components that keep still until the
// units have been ordered. The battle scene that has such a wait sets `FirstSecondPassed` (the
// formation battle's controller knows it); without one (the castle battle, a bare scene) there is
// no wait.

namespace game {

struct FirstSecond {
    inline static bool (*FirstSecondPassed)() = nullptr;
};

bool BattleFirstSecondPassed();

}  // namespace game
