#pragma once
// ExplodeNearEnemy: a unit that blows itself up next to its opponent. Every frame, once the owning
// unit's opponent is closer than 6, it creates `_explosion` here, takes 25 lives from every unit of
// the opposing side within 6 and then the unit dies (Character::Death).
//
// Victims: for an enemy unit (the usual bearer) the player's troops; a player's or army exploder
// hurts its own side's target list instead, so an exploder never blows up its own comrades.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Character;

class ExplodeNearEnemy : public engine::Component {
public:
    static constexpr float kTriggerDistance = 6.f;  // also the blast radius
    static constexpr float kDamage = 25.f;

    engine::Ref<Character> _character;
    std::string _explosion;  // blast effect template

    void OnUpdate() override;

private:
    void Explode(Character& owner);
};

}  // namespace game
