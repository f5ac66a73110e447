#pragma once
// Grenade: a thrown explosive (template "Game/GrenadeExplosive"). 1.3 s after it was created it
// creates the blast effect "Game/Explosion3" and deals GrenadeDamage to every unit of its thrower's
// target list within 20, scaled up while the player's army is small (not for the opponent's
// grenades, which hurt that small army); then it is gone. It plays the
// bounce sound on every collision.
//
// Victims: ArmyTargets when IsArmy, ZombieTargets when IsZombie (an enemy's grenade hurts the
// player's side, never its own), PlayerTargets otherwise. The thrower sets the flags right after
// creating it.

#include "engine/core/Component.h"

namespace game {

class Grenade : public engine::Component {
public:
    static constexpr float kFuse = 1.3f;          // seconds from creation to the blast
    static constexpr float kBlastRadius = 20.f;   // victims lie strictly closer than this
    static constexpr float kMaxBaseDamage = 5.f;  // before the small-army multipliers

    float _timer = 0.f;
    bool IsArmy = false;
    bool IsZombie = false;

    // The damage multiplier for P = PlayerTroops and T = PlayerTargets entries (1, 2, 4 or 8).
    static float DamageMultiplier(size_t playerTroops, size_t playerTargets);

    void OnUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Explode();
};

}  // namespace game
