#pragma once
// The unit's close fight and the attacking state every unit shares: the damage drain (while
// attacking, the opponent's `lives` falls every frame by multiplier × frame time × `damage`), the
// balance multiplier, the attack clips in turn, bloodied weapons and the attack sounds.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "units/CharacterPart.h"

namespace game {

enum class UnitTypes : int;
class Character;
class SoundsGroup;
class RandomSprite;
class BloodyMesh;

// Damage factor by the victim's kind; an absent kind means factor 1.
using UnitDamageFactorDictionary = std::map<UnitTypes, float>;

class CharacterMelee : public CharacterPart<CharacterMelee> {
public:
    float damage = 10.f;
    float minAttackDistance = 2.f;  // attack range
    UnitDamageFactorDictionary _unitDamageFactors;
    bool IsAttacking = false;
    std::string ATTACKING = "Attacking";
    std::vector<std::string> _attackingAnimNames;  // each attack picks one as ATTACKING
    int _attackCount = 0;                          // after the first, the weapon shows blood
    engine::Ref<RandomSprite> _randomMeleeWeapon;
    std::vector<engine::Ref<BloodyMesh>> _bloodyMeleeMeshes;
    int _attackSoundsGroupA = -1;
    float _attackSoundsPitch = 1.f;
    engine::Ref<SoundsGroup> _goldMiningSounds;

    // The balance multiplier m of the damage drain against a victim (includes the kind factor).
    float DamageMultiplier(const Character& victim) const;
    // The same against a base piece, which has no kind.
    float DamageMultiplierAgainstPiece() const;

    // Stops running and attacks; a unit with a firearm picks its way of attacking.
    void StartAttacking();
    void ActionAttacking();

    void StartAttackAnimationAction();
    void AttackAnimationAction();
    void NextAttackAnimation();
    void PlayAttackSound();
    void OnSwordAttackSound();
    void OnGoldMinerAttack();

protected:
    // Only a Character is made of parts.
    CharacterMelee() = default;
    ~CharacterMelee() = default;

private:
    // The multiplier for a kind factor.
    float SideMultiplier(float kindFactor) const;
};

}  // namespace game
