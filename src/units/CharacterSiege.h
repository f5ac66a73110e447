#pragma once
// The unit's attacks on the other side's home base: when no opponent unit is in reach (within
// the attack range) and a standing piece of the opponent's base is, or when there is no opponent
// unit at all, the unit goes for the nearest piece (BasePiece) instead. It runs to the piece's
// nearest face, then attacks it like a unit: melee units swing, ranged units shoot at it (the
// shots fly at `castleAttackPosition`), and the drain lowers the piece's `lives` by the same
// multiplier as against a unit (no kind factor: a piece has no kind). An opponent unit coming
// into reach, or the piece falling, sends the unit back to its usual running state. Third-side
// units never attack bases. With no base on the field (the formation battle) none of this runs.

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "units/CharacterPart.h"

namespace game {

class BasePiece;
class Character;

class CharacterSiege : public CharacterPart<CharacterSiege> {
public:
    engine::Ref<BasePiece> _pieceTarget;

    // On a decision tick of the running state, after the opponent was chosen (`target` at
    // `targetDistance`, or none): true when the unit went for a piece instead, in which case it is
    // now attacking it or running at it.
    bool TickTowardsPiece(Character* target, float targetDistance);
    void StartAttackingPiece();
    void ActionAttackingPiece();

protected:
    // Only a Character is made of parts.
    CharacterSiege() = default;
    ~CharacterSiege() = default;

private:
    // Where the unit strikes or aims: the piece's face nearest the unit, at chest height.
    glm::vec3 AimPoint(const BasePiece& piece) const;
};

}  // namespace game
