#pragma once
// The unit's retreat: a ranged unit with its opponent too close, or a hurt unit now and then,
// breaks off, runs back at double speed for a moment and attacks again.

#include "units/CharacterPart.h"

namespace game {

class CharacterRetreat : public CharacterPart<CharacterRetreat> {
public:
    int _livesRunAway = 0;  // below these lives a unit may run away (30 % of its start lives)

    // Asked on the attack's decision tick, with the distance to the opponent.
    bool WantsToRetreat(float distance);
    void StartActionRunningToCover();
    void ActionRunningToCover();

protected:
    // Only a Character is made of parts.
    CharacterRetreat() = default;
    ~CharacterRetreat() = default;
};

}  // namespace game
