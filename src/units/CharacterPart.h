#pragma once
// The base of every part of a unit (CharacterHealth, CharacterMovement, ...). Each part is a base
// class of Character and owns its own fields; Self() reaches the whole unit: its object, its world
// and the other parts' fields and calls. Only a part's .cpp calls Self(), after including
// Character.h.

namespace game {

class Character;

template <class Part>
class CharacterPart {
protected:
    Character& Self() { return static_cast<Character&>(static_cast<Part&>(*this)); }
    const Character& Self() const {
        return static_cast<const Character&>(static_cast<const Part&>(*this));
    }
};

}  // namespace game
